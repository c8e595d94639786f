/*
 * Checks all of a run's rows against each other before any tool runs, and picks temporary ISO
 * names that no row uses. checkPlan first takes a FileKey for every input and output and indexes
 * the inputs in Readers. It then walks the rows in order and refuses an output that is its own
 * input, another row's input, or an earlier row's output. It also collects the existing outputs of
 * the rows that may run. TemporaryNames gathers the case-folded name of every source and output
 * once, and pathFor numbers a name until it is free.
 */
#include "jobs/plan_check.h"

#include <algorithm>
#include <unordered_map>

#include "jobs/job_runner.h"
#include "platform/paths.h"

namespace vz {
namespace {

// The rows that read a file, by its name and by its identity: a run of many rows is checked
// in one pass, not row against row.
class Readers {
  public:
    void add(const FileKey& key, std::size_t row) {
        // Keys with an empty name are not indexed, so paths that name nothing never clash.
        if (key.name.empty())
            return;
        byName_.emplace(key.name, row);
        if (!key.identity.empty())
            byIdentity_.emplace(key.identity, row);
    }
    // Whether a row other than `row` reads the file; the same relation as sameFile.
    bool anotherReads(const FileKey& key, std::size_t row) const {
        if (key.name.empty())
            return false;
        // A row counts when it matches by name or by identity; an empty identity never matches.
        return anotherIn(byName_, key.name, row) ||
               (!key.identity.empty() && anotherIn(byIdentity_, key.identity, row));
    }

  private:
    using Rows = std::unordered_multimap<std::string, std::size_t>;
    static bool anotherIn(const Rows& rows, const std::string& key, std::size_t row) {
        auto [first, last] = rows.equal_range(key);
        // A row's own entries are ignored, so only a different row reading the file counts.
        return std::any_of(first, last, [row](const auto& entry) { return entry.second != row; });
    }

    Rows byName_;
    Rows byIdentity_;
};

}  // namespace

PlanCheck checkPlan(const RunPlan& plan, const FileKeys& files) {
    const std::size_t count = plan.jobs.size();
    std::vector<FileKey> inputs;
    std::vector<FileKey> outputs;
    Readers readers;
    // All inputs are indexed before any output is checked, so a later row's input still refuses an
    // earlier row's output.
    for (std::size_t row = 0; row < count; ++row) {
        inputs.push_back(files.keyOf(plan.jobs[row].source));
        outputs.push_back(files.keyOf(plan.jobs[row].output));
        readers.add(inputs.back(), row);
    }
    PlanCheck check;
    std::unordered_set<std::string> writtenNames;
    std::unordered_set<std::string> writtenIdentities;
    for (std::size_t row = 0; row < count; ++row) {
        const FileKey& output = outputs[row];
        std::string refusal;
        if (sameFile(inputs[row], output)) {
            refusal = kOutputIsInput;
        } else if (readers.anotherReads(output, row)) {
            refusal = kOutputIsOtherInput;
        } else if (writtenNames.contains(caselessName(output)) ||
                   writtenIdentities.contains(output.identity)) {
            refusal = kSameOutput;
        }
        // An output is recorded even when its row is refused, so a third row writing the same file
        // is refused too.
        if (!output.name.empty()) {
            writtenNames.insert(caselessName(output));
            if (!output.identity.empty())
                writtenIdentities.insert(output.identity);
        }
        // A non-empty identity is taken to mean the file is already there, as taken() also
        // assumes.
        if (refusal.empty() && !output.identity.empty())
            check.existingOutputs.push_back(plan.jobs[row].output);
        check.refusals.push_back(std::move(refusal));
    }
    return check;
}

TemporaryNames::TemporaryNames(const RunPlan& plan, const FileKeys& files)
    : files_(files), listRun_(plan.listRun) {
    for (const RunJob& job : plan.jobs) {
        for (const std::string* path : {&job.source, &job.output}) {
            if (!path->empty())
                runNames_.insert(caselessName(files.keyOf(*path)));
        }
    }
}

std::string TemporaryNames::pathFor(const RunJob& job) const {
    const std::string wanted =
        listRun_ ? folderPart(job.source) + "temp.iso" : changeExtension(job.output, ".iso");
    std::string candidate = wanted;
    // Each try asks the file system again; "temp.iso" is tried first, then "temp-1.iso", then
    // "temp-2.iso", and so on.
    for (int n = 1; taken(candidate); ++n)
        candidate = changeExtension(wanted, "") + "-" + std::to_string(n) + ".iso";
    return candidate;
}

bool TemporaryNames::taken(const std::string& path) const {
    FileKey key = files_.keyOf(path);
    // A name is taken when it exists on disk or when any row names it, in any letter case.
    return !key.identity.empty() || runNames_.contains(caselessName(key));
}

}  // namespace vz
