// The whole run is looked at before any tool runs, so that no row writes a file that another
// row writes or reads: a list must never destroy an image without a word.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "platform/same_file.h"

namespace vz {

struct RunJob;
struct RunPlan;

// Why a row is refused.
inline constexpr const char* kOutputIsInput = "la salida es el mismo archivo que la entrada";
inline constexpr const char* kOutputIsOtherInput = "la salida es la entrada de otra fila";
inline constexpr const char* kSameOutput = "otra fila escribe el mismo archivo";

// How the check learns which file a path names.
class FileKeys {
  public:
    virtual ~FileKeys() = default;
    virtual FileKey keyOf(const std::string& path) const = 0;
};

// The file system's own answers, for one look at a run: each folder is worked out once.
class SystemFileKeys final : public FileKeys {
  public:
    FileKey keyOf(const std::string& path) const override { return maker_.keyOf(path); }

  private:
    mutable FileKeyMaker maker_;
};

struct PlanCheck {
    // For each row, why it is refused; empty when it may run.
    std::vector<std::string> refusals;
    // The outputs of the rows that may run that are there already, in row order.
    std::vector<std::string> existingOutputs;
};

// A row is refused when its output is its own input, another row's input, or the output of
// an earlier row; outputs are told apart without regard to letter case on every system.
PlanCheck checkPlan(const RunPlan& plan, const FileKeys& files);

// The temporary ISO of a conversion takes a name that is neither a file nor, in any letter
// case, a name any row of the run reads or writes.
class TemporaryNames {
  public:
    TemporaryNames(const RunPlan& plan, const FileKeys& files);
    // Beside the output in a single run, "temp.iso" in the input's folder in a list run;
    // "-1", "-2" ... added while that name is taken.
    std::string pathFor(const RunJob& job) const;

  private:
    bool taken(const std::string& path) const;

    const FileKeys& files_;
    bool listRun_;
    std::unordered_set<std::string> runNames_;
};

}  // namespace vz
