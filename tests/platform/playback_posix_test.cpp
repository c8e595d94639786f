// The sound players tried in turn, as stand-in scripts that note that they ran.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

#include "platform/playback.h"
#include "support/tool_support.h"

namespace vz {
namespace {

namespace fs = std::filesystem;

// One row. players lists the script names tried in order, and an empty name stands for an empty
// program path. ran is the text the scripts append to the shared "ran" file, each name followed by
// a blank.
struct PlayersCase {
    const char* name;
    std::vector<std::string> players;  // script names; "falta" is none
    bool played;
    std::string ran;  // the scripts that ran, in order
};

class Players : public testing::TestWithParam<PlayersCase> {
  protected:
    // Writes four shell scripts into the temporary folder; each appends its own name to "ran" and
    // then ends with its own line: exit 0, exit 3, or killing itself with SIGTERM. Mode 0755 makes
    // them executable, and "falta" gets no file at all, so it never runs.
    Players() {
        for (auto [name, end] : {std::pair{"suena", "exit 0"},
                                 {"falla", "exit 3"},
                                 {"muere", "kill -TERM $$"},
                                 {"otro", "exit 0"}}) {
            fs::path script = dir / name;
            std::ofstream(script) << "#!/bin/sh\nprintf '" << name << " ' >>'"
                                  << (dir / "ran").string() << "'\n"
                                  << end << "\n";
            chmod(script.c_str(), 0755);
        }
    }
    test::TempDir dir;
};

TEST_P(Players, EachIsTriedUntilOneEndsWell) {
    std::vector<std::vector<std::string>> commands;
    for (const std::string& name : GetParam().players)
        commands.push_back({name.empty() ? "" : (dir / name).string(), "sonido.wav"});
    EXPECT_EQ(playWithFirstThatWorks(commands), GetParam().played);
    // When no script ran the file does not exist, the stream reads nothing, and the result
    // compares equal to an empty string.
    std::ifstream ran(dir / "ran");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(ran)), {}), GetParam().ran);
}

// The rows fix the stopping rule: the first script ending with status 0 ends the search, so "otro"
// never runs after "suena". A nonzero exit and a death by signal both count as failure and move
// on.
INSTANTIATE_TEST_SUITE_P(
    Table, Players,
    testing::Values(PlayersCase{"first_plays", {"suena", "otro"}, true, "suena "},
                    PlayersCase{"missing_and_failing_ones_are_passed",
                                {"falta", "", "falla", "suena", "otro"},
                                true,
                                "falla suena "},
                    PlayersCase{
                        "one_killed_counts_as_failed", {"muere", "suena"}, true, "muere suena "},
                    PlayersCase{"all_fail", {"falla", "muere"}, false, "falla muere "},
                    PlayersCase{"none_found", {"falta"}, false, ""},
                    PlayersCase{"none_at_all", {}, false, ""}),
    [](const testing::TestParamInfo<PlayersCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vz
