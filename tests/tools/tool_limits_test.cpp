// Both tools when the machine cannot give them what a run needs: a clear line, code 3, and
// nothing left behind.
#include <gtest/gtest.h>

#include "support/sanitizers.h"
#include "support/tool_support.h"

namespace vz::test {
namespace {

// One run under a shrunken address space: the test's name, the tool's file name under
// VZ_TOOLS_DIR, and its arguments after "--threads 999".
struct LimitedRun {
    const char* name;
    const char* tool;
    std::vector<std::string> arguments;  // "@x": the file x in the test folder
};

class ToolWithoutThreads : public testing::TestWithParam<LimitedRun> {};

TEST_P(ToolWithoutThreads, EndsWithCodeThreeAndLeavesNoFile) {
    if (kUnderAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer reserves far more address space than ulimit -v leaves";
    // Both images are made first with no limit, so the decompress cases have their inputs.
    TempDir dir;
    writeFile(dir / "juego.iso", textBytes(8192 * 40 + 5, 41));
    ASSERT_EQ(runProgram(VZ_TOOLS_DIR "/ciso",
                         {"9", (dir / "juego.iso").string(), (dir / "juego.cso").string()})
                  .exitCode,
              0);
    ASSERT_EQ(runProgram(VZ_TOOLS_DIR "/daxcr",
                         {(dir / "juego.iso").string(), (dir / "juego.dax").string()})
                  .exitCode,
              0);
    // The listing is taken once the inputs exist, so the limited run must add nothing at all, not
    // even a partial output.
    const auto before = folderEntries(dir.path());
    // Far more thread stacks than the address space allows.
    std::vector<std::string> arguments = {"-c", "ulimit -v 300000 && exec \"$0\" \"$@\"",
                                          std::string(VZ_TOOLS_DIR "/") + GetParam().tool,
                                          "--threads", "999"};
    // sh receives the tool's path as $0 and the rest as $@, so exec puts the tool itself under
    // "ulimit -v" (counted in KiB). Each "@name" becomes a path in dir, e.g. "@out.cso" becomes
    // dir/out.cso.
    for (const auto& argument : GetParam().arguments)
        arguments.push_back(argument[0] == '@' ? (dir / argument.substr(1)).string() : argument);
    RunResult result = runProgram("/bin/sh", arguments);
    EXPECT_EQ(result.exitCode, 3) << result.output;
    EXPECT_NE(result.output.find(std::string(GetParam().tool) +
                                 ": could not finish (cannot start a thread"),
              std::string::npos)
        << result.output;
    // An exit with code 3 still must not leave out.cso, out.iso, out.dax or out.txt behind.
    EXPECT_EQ(folderEntries(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ToolWithoutThreads,
    testing::Values(LimitedRun{"ciso_compress", "ciso", {"9", "@juego.iso", "@out.cso"}},
                    LimitedRun{"ciso_decompress", "ciso", {"0", "@juego.cso", "@out.iso"}},
                    LimitedRun{
                        "daxcr_compress", "daxcr", {"-a", "@juego.iso", "@out.dax", "@out.txt"}},
                    LimitedRun{"daxcr_decompress", "daxcr", {"-d", "@juego.dax", "@out.iso"}}),
    [](const testing::TestParamInfo<LimitedRun>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vz::test
