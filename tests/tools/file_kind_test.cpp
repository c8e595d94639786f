// What the tools do with paths that are not plain files: an input that is a folder, a FIFO or
// a device is refused before it is read, without waiting on a FIFO; an output replaces only a
// regular file, and keeps that file's permissions.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/tool_support.h"

namespace vz::test {
namespace {

namespace fs = std::filesystem;

// A tool that waited on the FIFO is ended by then, with 124.
const std::string kTimeLimitSeconds = "20";

// Runs a tool under timeout with a 20-second limit, so a tool that blocks on a FIFO ends with 124
// and fails the code check instead of hanging the suite.
RunResult runLimited(const std::string& tool, const std::vector<std::string>& arguments) {
    std::vector<std::string> limited = {kTimeLimitSeconds, VZ_TOOLS_DIR "/" + tool};
    limited.insert(limited.end(), arguments.begin(), arguments.end());
    return runProgram("/usr/bin/timeout", limited);
}

// make creates the input inside the test folder and returns its path; message is what the output
// must show after that path and ': '.
struct InputKind {
    const char* name;
    std::function<std::string(const fs::path& folder)> make;  // the input's path
    const char* message;
};

// The tool calls that open an input: arguments before it; the output follows it.
const std::vector<std::pair<const char*, std::vector<std::string>>> kCalls = {
    {"ciso", {"9"}}, {"ciso", {"0"}}, {"daxcr", {}}, {"daxcr", {"-d"}}};

class NotARegularFile : public testing::TestWithParam<InputKind> {};

// Each input kind goes through all four calls in kCalls; every call must exit 2, name the input,
// and leave the folder as it was, so no 'salida' may appear.
TEST_P(NotARegularFile, IsRefusedWithCodeTwoWithoutWaiting) {
    const InputKind& kind = GetParam();
    TempDir dir;
    const std::string input = kind.make(dir.path());
    // Taken after make, so the listing already holds the folder or FIFO under test.
    const auto before = folderEntries(dir.path());
    for (const auto& [tool, first] : kCalls) {
        std::vector<std::string> arguments = first;
        arguments.push_back(input);
        arguments.push_back((dir / "salida").string());
        RunResult result = runLimited(tool, arguments);
        EXPECT_EQ(result.exitCode, 2) << tool << "\n" << result.output;
        EXPECT_NE(result.output.find(input + ": " + kind.message), std::string::npos)
            << result.output;
        EXPECT_EQ(folderEntries(dir.path()), before) << tool;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, NotARegularFile,
    testing::Values(InputKind{"folder",
                              [](const fs::path& folder) {
                                  fs::create_directory(folder / "carpeta");
                                  return (folder / "carpeta").string();
                              },
                              "not a regular file (a folder)"},
                    InputKind{"fifo",
                              [](const fs::path& folder) {
                                  // Nothing ever opens the other end, so a tool that opened this
                                  // FIFO for reading would block until the time limit.
                                  EXPECT_EQ(mkfifo((folder / "tuberia").c_str(), 0600), 0);
                                  return (folder / "tuberia").string();
                              },
                              "not a regular file (a FIFO)"},
                    InputKind{"device", [](const fs::path&) { return std::string("/dev/zero"); },
                              "not a regular file (a device)"}),
    [](const testing::TestParamInfo<InputKind>& param) { return std::string(param.param.name); });

// Under each of three modes, each tool replaces a 3-byte file; the output must be rewritten yet
// keep the mode it had.
TEST(ReplacedOutput, KeepsThePermissionsOfTheFileItReplaces) {
    TempDir dir;
    writeFile(dir / "juego.iso", textBytes(2048 * 10, 71));
    for (fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                           fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                           fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read}) {
        for (const char* tool : {"ciso", "daxcr"}) {
            const fs::path output = dir / (std::string("salida.") + tool);
            // The old file exists with its mode set before the tool runs, so the mode seen
            // afterwards can only have been carried over.
            writeFile(output, {1, 2, 3});
            fs::permissions(output, mode);
            std::vector<std::string> arguments = {(dir / "juego.iso").string(), output.string()};
            // ciso takes its level first; daxcr takes only the two paths.
            if (std::string(tool) == "ciso")
                arguments.insert(arguments.begin(), "9");
            ASSERT_EQ(runLimited(tool, arguments).exitCode, 0) << tool;
            // More than 3 bytes shows the old contents were replaced, not left in place.
            EXPECT_GT(fs::file_size(output), 3u) << tool;
            EXPECT_EQ(fs::status(output).permissions(), mode) << tool;
        }
    }
}

// A FIFO named as ciso's output is refused with code 3, stays a FIFO, and no other file appears
// beside it.
TEST(ReplacedOutput, OnlyARegularFileIsReplaced) {
    TempDir dir;
    writeFile(dir / "juego.iso", textBytes(2048 * 10, 72));
    // With no reader, opening it for writing would block, which runLimited turns into exit code
    // 124.
    ASSERT_EQ(mkfifo((dir / "tuberia").c_str(), 0600), 0);
    RunResult result =
        runLimited("ciso", {"9", (dir / "juego.iso").string(), (dir / "tuberia").string()});
    EXPECT_EQ(result.exitCode, 3) << result.output;
    EXPECT_NE(result.output.find("tuberia: not a regular file (a FIFO)"), std::string::npos)
        << result.output;
    EXPECT_TRUE(fs::is_fifo(dir / "tuberia"));
    EXPECT_EQ(folderEntries(dir.path()), (std::vector<std::string>{"juego.iso", "tuberia"}));
}

}  // namespace
}  // namespace vz::test
