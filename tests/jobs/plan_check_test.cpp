// The whole plan checked before anything runs, on plans alone: which rows are refused, which
// outputs the question names, and which name a temporary ISO takes.
#include "jobs/plan_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "jobs/job_runner.h"

namespace vz {
namespace {

// Names made whole without a file system ("." and "..", doubled separators); a file is there
// when the test gives its normal name an identity, and two names of one identity are links.
class FakeFiles final : public FileKeys {
  public:
    // Each key must be a name already in the form keyOf produces (forward slashes, no "." or ".."
    // parts), or keyOf will never find it.
    explicit FakeFiles(std::map<std::string, std::string> identities)
        : identities_(std::move(identities)) {}
    // An empty path gives the default key, so empty cells name no file. Any other path gives its
    // normalised name with the identity from the table, or an empty identity when the name is
    // absent. For example, "/d/otra/../carpeta/./x.cso" becomes "/d/carpeta/x.cso". Letter case is
    // kept as written, so "Juego.cso" and "juego.CSO" get different names here.
    FileKey keyOf(const std::string& path) const override {
        if (path.empty())
            return {};
        // lexically_normal folds "." and "name/.." and doubled separators without touching the
        // disk. generic_string gives forward slashes, matching the table keys.
        std::string name = std::filesystem::path(path).lexically_normal().generic_string();
        auto found = identities_.find(name);
        return {name, found == identities_.end() ? "" : found->second};
    }

  private:
    std::map<std::string, std::string> identities_;
};

using Rows = std::vector<std::pair<std::string, std::string>>;

// Every job gets the CSO traits and the given mode. Each row's two cells become the job's input
// and output, and its third member is left empty. listRun follows the row count, and the
// temporary-name cases below show how one row and several rows are named differently.
RunPlan planOf(const Rows& rows, Mode mode = Mode::Comprimir) {
    RunPlan plan;
    plan.format = &traitsOf(Format::Cso);
    plan.mode = mode;
    plan.listRun = rows.size() > 1;
    for (const auto& [input, output] : rows)
        plan.jobs.push_back({input, output, {}});
    return plan;
}

// Holds one expected refusal per row, in row order. existingOutputs lists the outputs the check
// reports as already present, spelled as their row spells them.
struct PlanCase {
    const char* name;
    Rows rows;
    std::map<std::string, std::string> files;  // normal name -> identity
    std::vector<std::string> refusals;
    std::vector<std::string> existingOutputs;
};

// A default string is the expected refusal of a row that may run. The three below are the refusal
// texts the check gives.
const std::string ok;
const std::string own = kOutputIsInput;
const std::string read = kOutputIsOtherInput;
const std::string written = kSameOutput;

// The first row to claim an output keeps it and every later row with that output is refused. An
// output that is any row's input, earlier or later, present on disk or not, is refused wherever it
// stands.
TEST(PlanCheck, RefusesEveryRowThatWouldDestroyAnotherRowsFile) {
    const std::map<std::string, std::string> inputs = {
        {"/d/a.iso", "1"}, {"/d/b.iso", "2"}, {"/d/a.cso", "3"}, {"/d/b.cso", "4"}};
    // std::map::insert skips keys already present, so a case's own entries win over the shared
    // input identities.
    auto with = [&](std::map<std::string, std::string> more) {
        more.insert(inputs.begin(), inputs.end());
        return more;
    };
    // Outputs match across spellings, across letter case and through a shared identity. An output
    // matches an input by case only when the table gives that spelling an identity, as a
    // case-folding disk would. The existing output of a refused row is not listed: in the last
    // case only row one's "/d/x.cso" appears.
    const std::vector<PlanCase> cases = {
        {"distinct_outputs",
         {{"/d/a.iso", "/d/x.cso"}, {"/d/b.iso", "/d/y.cso"}},
         inputs,
         {ok, ok},
         {}},
        {"same_output",
         {{"/d/a.iso", "/d/x.cso"}, {"/d/b.iso", "/d/x.cso"}},
         inputs,
         {ok, written},
         {}},
        {"same_output_in_descomprimir",
         {{"/d/a.cso", "/d/x.iso"}, {"/d/b.cso", "/d/x.iso"}},
         inputs,
         {ok, written},
         {}},
        {"same_output_spelled_another_way",
         {{"/d/a.iso", "/d/carpeta/x.cso"}, {"/d/b.iso", "/d/otra/../carpeta/./x.cso"}},
         inputs,
         {ok, written},
         {}},
        {"same_output_in_another_letter_case",
         {{"/d/a.iso", "/d/Juego.cso"}, {"/d/b.iso", "/d/juego.CSO"}},
         inputs,
         {ok, written},
         {}},
        {"same_output_through_a_link",
         {{"/d/a.iso", "/d/x.cso"}, {"/d/b.iso", "/d/enlace.cso"}},
         with({{"/d/x.cso", "9"}, {"/d/enlace.cso", "9"}}),
         {ok, written},
         {"/d/x.cso"}},
        {"every_later_row_with_that_output",
         {{"/d/a.iso", "/d/x.cso"}, {"/d/b.iso", "/d/x.cso"}, {"/d/c.iso", "/d/x.cso"}},
         inputs,
         {ok, written, written},
         {}},
        {"output_is_a_later_input",
         {{"/d/a.iso", "/d/b.iso"}, {"/d/b.iso", "/d/y.cso"}},
         inputs,
         {read, ok},
         {}},
        {"output_is_an_earlier_input",
         {{"/d/a.iso", "/d/x.cso"}, {"/d/b.iso", "/d/a.iso"}},
         inputs,
         {ok, read},
         {}},
        {"output_is_a_later_input_not_there_yet",
         {{"/d/a.iso", "/d/nuevo.iso"}, {"/d/nuevo.iso", "/d/y.cso"}},
         inputs,
         {read, ok},
         {}},
        {"output_is_an_input_through_a_link",
         {{"/d/a.iso", "/d/enlace.iso"}, {"/d/b.iso", "/d/y.cso"}},
         with({{"/d/enlace.iso", "2"}}),
         {read, ok},
         {}},
        // Input names keep the file system's own rule: another case is another file where
        // the system says so, and the same one where it finds that file under the name.
        {"output_differs_from_an_input_by_case_on_a_case_sensitive_disk",
         {{"/d/a.iso", "/d/B.ISO"}, {"/d/b.iso", "/d/y.cso"}},
         inputs,
         {ok, ok},
         {}},
        {"output_is_an_input_by_case_on_fat",
         {{"/d/a.iso", "/d/B.ISO"}, {"/d/b.iso", "/d/y.cso"}},
         with({{"/d/B.ISO", "2"}}),
         {read, ok},
         {}},
        {"output_is_its_own_input", {{"/d/a.cso", "/d/./a.cso"}}, inputs, {own}, {}},
        {"same_input_twice_into_two_outputs",
         {{"/d/a.iso", "/d/x.cso"}, {"/d/a.iso", "/d/y.cso"}},
         inputs,
         {ok, ok},
         {}},
        {"empty_cells_name_no_file", {{"", ""}, {"", ""}}, inputs, {ok, ok}, {}},
        {"existing_outputs_of_the_rows_that_run",
         {{"/d/a.iso", "/d/x.cso"}, {"/d/b.iso", "/d/y.cso"}, {"/d/a.cso", "/d/b.iso"}},
         with({{"/d/x.cso", "7"}}),
         {ok, ok, read},
         {"/d/x.cso"}},
        {"an_existing_output_of_a_refused_row_is_not_asked_about",
         {{"/d/a.iso", "/d/x.cso"}, {"/d/b.iso", "/d/X.CSO"}},
         with({{"/d/x.cso", "7"}}),
         {ok, written},
         {"/d/x.cso"}},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case uses planOf's default mode, including the one named after descomprimir. The
        // FakeFiles object lives only for this call.
        PlanCheck check = checkPlan(planOf(c.rows), FakeFiles(c.files));
        // Both vectors compare whole and in order, so a missing or extra entry fails the case.
        EXPECT_EQ(check.refusals, c.refusals);
        EXPECT_EQ(check.existingOutputs, c.existingOutputs);
    }
}

// The temporary ISO avoids every row's input and output, in any letter case, and any file already
// present, adding -1, -2 and so on until a name is free. A single run takes the output's name with
// .iso; a list run takes temp.iso in the inputs' folder. In the last case temp.iso is row two's
// input and temp-1.iso is row three's output, so the name is temp-2.iso even though neither exists
// yet.
TEST(PlanCheck, TheTemporaryIsoTakesNoNameOfTheRun) {
    struct Case {
        const char* name;
        Rows rows;
        std::map<std::string, std::string> files;
        std::string temporary;  // of the first row
    };
    const std::vector<Case> cases = {
        {"single_run_beside_the_output", {{"/d/a.cso", "/d/a.dax"}}, {}, "/d/a.iso"},
        {"single_run_output_named_iso", {{"/d/a.cso", "/d/a.iso"}}, {}, "/d/a-1.iso"},
        {"single_run_a_file_is_there",
         {{"/d/a.cso", "/d/a.dax"}},
         {{"/d/a.iso", "5"}, {"/d/a-1.iso", "6"}},
         "/d/a-2.iso"},
        {"list_run_in_the_inputs_folder",
         {{"/d/a.cso", "/e/a.dax"}, {"/d/b.cso", "/e/b.dax"}},
         {},
         "/d/temp.iso"},
        {"list_run_another_rows_output_in_another_case",
         {{"/d/a.cso", "/e/a.dax"}, {"/d/b.cso", "/d/TEMP.ISO"}},
         {},
         "/d/temp-1.iso"},
        {"list_run_another_rows_input_not_there_yet",
         {{"/d/a.cso", "/e/a.dax"}, {"/d/temp.iso", "/e/b.dax"}, {"/d/x.cso", "/d/temp-1.iso"}},
         {},
         "/d/temp-2.iso"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Conversion is the mode whose first step writes the ISO that the second step reads, as
        // the runner tests show.
        RunPlan plan = planOf(c.rows, Mode::Conversion);
        FakeFiles files(c.files);
        // Only the first row's name is checked, but TemporaryNames is built from the whole plan so
        // that every other row's names are avoided.
        EXPECT_EQ(TemporaryNames(plan, files).pathFor(plan.jobs[0]), c.temporary);
    }
}

}  // namespace
}  // namespace vz
