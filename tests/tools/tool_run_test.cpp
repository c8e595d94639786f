// Both tools as the window will run them, on either system: progress lines through
// VORTEL_PROGRESS=lines, and a cancel in the middle that leaves no file behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cancel.h"
#include "running_tool.h"
#include "support/tool_support.h"

namespace vz::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Asks the tools to report progress as lines on standard output, the form parseProgress reads.
const Environment kLines = {{"VORTEL_PROGRESS", "lines"}};

// "@x" stands for the file x in the folder.
std::vector<std::string> inFolder(const fs::path& folder, const std::vector<std::string>& words) {
    // Words that start with '@' become paths in the folder, and the rest pass through unchanged.
    // For example, {"9", "@a.iso"} becomes {"9", folder/a.iso}.
    std::vector<std::string> arguments;
    for (const auto& word : words)
        arguments.push_back(word[0] == '@' ? (folder / word.substr(1)).string() : word);
    return arguments;
}

// Runs the tool to its end; its exit code.
int runToEnd(const std::string& tool, const std::vector<std::string>& arguments) {
    // Runs with no extra environment, for building the inputs the later cases need.
    RunningTool running(toolPath(tool), arguments, {});
    return running.wait();
}

// Standard output of one run, split into parsed progress lines and every other line, plus the exit
// code and standard error.
struct ToolOutput {
    int exitCode;
    std::vector<ProgressLine> progress;
    std::vector<std::string> otherLines;  // in order, after the progress lines
    // Set once any progress line follows a non-progress line, so summaries and failure lines can
    // be checked to come last.
    bool progressAfterOtherLines = false;
    std::string errors;
};

// Standard output is read to its end before the exit code and standard error are taken.
ToolOutput runWithLines(const std::string& tool, const std::vector<std::string>& arguments) {
    RunningTool running(toolPath(tool), arguments, kLines);
    ToolOutput run;
    while (auto line = running.nextLine()) {
        if (auto progress = parseProgress(*line)) {
            run.progress.push_back(*progress);
            // The OR keeps the flag true once any earlier other line exists.
            run.progressAfterOtherLines = run.progressAfterOtherLines || !run.otherLines.empty();
        } else {
            run.otherLines.push_back(*line);
        }
    }
    run.exitCode = running.wait();
    run.errors = running.errors();
    return run;
}

struct LinesCase {
    const char* name;
    const char* tool;
    std::vector<std::string> arguments;
    std::vector<const char*> inputs;  // the sum of their sizes is the total
    // A null summary means the run must print no line besides progress, as in the --quiet cases.
    const char* summary;  // in the first line after the progress lines; nothing: no such lines
};

class ProgressThroughTheTools : public testing::TestWithParam<LinesCase> {
  protected:
    // Built once for all cases. juego.iso is 16 MiB of zeros with 3 MiB of text copied in at byte
    // 5 << 20 = 5242880. ciso level 1 and daxcr -l1 then make juego.cso and juego.dax from it. The
    // folder stays until TearDownTestSuite deletes it.
    static void SetUpTestSuite() {
        folder = new TempDir;
        // Many batches that go fast: what the pace of the lines has to hold back.
        Bytes iso(16 << 20, 0);
        Bytes text = textBytes(3 << 20, 51);
        std::copy(text.begin(), text.end(), iso.begin() + (5 << 20));
        writeFile(*folder / "juego.iso", iso);
        ASSERT_EQ(runToEnd("ciso", inFolder(folder->path(), {"1", "@juego.iso", "@juego.cso"})), 0);
        ASSERT_EQ(runToEnd("daxcr", inFolder(folder->path(), {"-l1", "@juego.iso", "@juego.dax"})),
                  0);
    }
    static void TearDownTestSuite() { delete folder; }
    static TempDir* folder;
};
TempDir* ProgressThroughTheTools::folder = nullptr;

TEST_P(ProgressThroughTheTools, LinesAreWellFormedGoForwardAndEndAtTheTotal) {
    const LinesCase& c = GetParam();
    ToolOutput run = runWithLines(c.tool, inFolder(folder->path(), c.arguments));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    // The expected total is the sum of the input sizes. For ciso_compare that is size(juego.cso) +
    // 16777216.
    std::uint64_t total = 0;
    for (const char* input : c.inputs)
        total += fs::file_size(*folder / input);
    // Fewer than two lines could not show both a start at 0 and an end at the total.
    ASSERT_GE(run.progress.size(), 2u);
    EXPECT_EQ(run.progress.front().done, 0u);
    for (std::size_t i = 0; i < run.progress.size(); ++i) {
        EXPECT_EQ(run.progress[i].total, total) << i;
        if (i > 0) {
            // Done may repeat a value but never go back.
            EXPECT_GE(run.progress[i].done, run.progress[i - 1].done) << i;
        }
    }
    EXPECT_EQ(run.progress.back().done, total);
    // If the line before the last had already reached the total, the total would be reported
    // twice.
    EXPECT_LT(run.progress[run.progress.size() - 2].done, total) << "the total is said once";
    // One line per batch would be 64 here; ten a second lets only a few through.
    EXPECT_LE(run.progress.size(), 16u);
    EXPECT_FALSE(run.progressAfterOtherLines);
    // A quiet run prints no other line, and any other run prints at least its summary.
    EXPECT_EQ(run.otherLines.empty(), !c.summary);
    if (c.summary && !run.otherLines.empty()) {
        EXPECT_NE(run.otherLines[0].find(c.summary), std::string::npos) << run.otherLines[0];
    }
    // Each case's outputs are removed so the next case sees only the three shared images; removing
    // a name that is not there just returns false.
    for (const char* output : {"out.cso", "out.iso", "out.dax"}) {
        fs::remove(*folder / output);
    }
}

// The compare summary's 16777216 is 16 << 20, the size of juego.iso.
INSTANTIATE_TEST_SUITE_P(
    Table, ProgressThroughTheTools,
    testing::Values(
        LinesCase{"ciso_compress", "ciso", {"1", "@juego.iso", "@out.cso"}, {"juego.iso"}, " -> "},
        LinesCase{"ciso_quiet_still_shows_progress",
                  "ciso",
                  {"--quiet", "1", "@juego.iso", "@out.cso"},
                  {"juego.iso"},
                  nullptr},
        LinesCase{
            "ciso_decompress", "ciso", {"0", "@juego.cso", "@out.iso"}, {"juego.cso"}, " -> "},
        LinesCase{"daxcr_compress_with_log",
                  "daxcr",
                  {"-l1", "-a", "@juego.iso", "@out.dax", "@out.txt"},
                  {"juego.iso"},
                  " -> "},
        LinesCase{"daxcr_decompress_quiet",
                  "daxcr",
                  {"--quiet", "-d", "@juego.dax", "@out.iso"},
                  {"juego.dax"},
                  nullptr},
        LinesCase{"ciso_compare",
                  "ciso",
                  {"--compare", "@juego.cso", "@juego.iso"},
                  {"juego.cso", "juego.iso"},
                  " hold the same image, 16777216 bytes"},
        LinesCase{"daxcr_info", "daxcr", {"--info", "@juego.dax"}, {"juego.dax"}, "file: "}),
    [](const testing::TestParamInfo<LinesCase>& param) { return std::string(param.param.name); });

// A program learns of the partial last sector from one line of its own, not from standard
// error, and the output is written as for any image.
TEST(WarningOfAnOddSize, IsOneLineAmongTheProgressLinesBeforeTheSummary) {
    TempDir dir;
    // 2048 * 30 + 5 = 61445 bytes, which leaves a last sector of 5 bytes, the size the warning
    // quotes.
    writeFile(dir / "impar.iso", textBytes(2048 * 30 + 5, 54));
    ToolOutput run = runWithLines("ciso", inFolder(dir.path(), {"9", "@impar.iso", "@impar.cso"}));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    // otherLines[0] must be the warning and otherLines[1] the summary.
    ASSERT_GE(run.otherLines.size(), 2u);
    EXPECT_EQ(run.otherLines[0],
              "warning partial-sector " + (dir / "impar.iso").string() +
                  ": 61445 bytes, not a multiple of 2048: the last partial sector is not read by "
                  "PPSSPP nor PRO's menu nor the Python converter of the custom firmwares");
    EXPECT_NE(run.otherLines[1].find(" -> "), std::string::npos) << "the summary";
    // The odd size still lets progress reach its total.
    EXPECT_EQ(run.progress.back().done, run.progress.back().total);
    EXPECT_TRUE(fs::exists(dir / "impar.cso"));
}

// A 600-sector image is compressed. Then the bytes from 3000 to 1000 before the end of the CSO are
// overwritten with 0xff, so decompressing it fails partway.
TEST(ProgressOfAFailedRun, NeverReachesTheTotalAndEndsWithTheErrorAndItsKind) {
    TempDir dir;
    Bytes iso = textBytes(2048 * 600, 52);
    writeFile(dir / "juego.iso", iso);
    ASSERT_EQ(runToEnd("ciso", inFolder(dir.path(), {"9", "@juego.iso", "@a.cso"})), 0);
    Bytes cso = readFile(dir / "a.cso");
    std::fill(cso.end() - 3000, cso.end() - 1000, 0xff);  // garbage in the last blocks
    writeFile(dir / "a.cso", cso);
    ToolOutput run = runWithLines("ciso", inFolder(dir.path(), {"0", "@a.cso", "@b.iso"}));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.errors.rfind("ciso: " + (dir / "a.cso").string() + ": corrupt CSO image", 0), 0u)
        << run.errors;
    // Exactly one newline means exactly one error line.
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1);
    ASSERT_FALSE(run.progress.empty());
    EXPECT_LT(run.progress.back().done, run.progress.back().total);
    EXPECT_EQ(run.otherLines,
              std::vector<std::string>{"failure damaged " + (dir / "a.cso").string()});
    // The partial b.iso must be gone, leaving only the two files written before the run.
    EXPECT_EQ(folderEntries(dir.path()), (std::vector<std::string>{"a.cso", "juego.iso"}));
}

struct FailureCase {
    const char* name;
    const char* tool;
    std::vector<std::string> arguments;
    int exitCode;
    // For example "not-iso CSO". The expected line is "failure " followed by this kind, then a
    // space and the file when file is set.
    const char* kind;  // with the format where the kind names one
    const char* file;  // as in the arguments; nothing: the failure names none
};

class FailureOfATool : public testing::TestWithParam<FailureCase> {};

TEST_P(FailureOfATool, EndsWithTheEnglishLineAndALineNamingItsKind) {
    const FailureCase& c = GetParam();
    TempDir dir;
    // The folder holds juego.iso, juego.cso, otro.iso and the empty folder carpeta, which serves
    // as a non-file input or output.
    writeFile(dir / "juego.iso", textBytes(2048 * 40, 55));
    ASSERT_EQ(runToEnd("ciso", inFolder(dir.path(), {"9", "@juego.iso", "@juego.cso"})), 0);
    writeFile(dir / "otro.iso", textBytes(2048 * 40, 56));
    fs::create_directory(dir / "carpeta");
    std::vector<std::string> entries = folderEntries(dir.path());
    ToolOutput run = runWithLines(c.tool, inFolder(dir.path(), c.arguments));
    EXPECT_EQ(run.exitCode, c.exitCode) << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_EQ(run.errors.rfind(std::string(c.tool) + ": ", 0), 0u) << run.errors;
    // For missing_input the expected line is "failure cannot-open <dir>/falta.iso".
    std::string expected = std::string("failure ") + c.kind;
    if (c.file)
        expected += " " + inFolder(dir.path(), {c.file})[0];
    EXPECT_EQ(run.otherLines, std::vector<std::string>{expected}) << run.errors;
    // A failing run must neither create nor remove any entry.
    EXPECT_EQ(folderEntries(dir.path()), entries);
}

// The exit codes in this table: 1 for usage and same-file, 2 for input problems, 3 for output
// problems, 4 when images differ.
INSTANTIATE_TEST_SUITE_P(
    Table, FailureOfATool,
    testing::Values(
        FailureCase{
            "not_an_iso", "daxcr", {"@juego.cso", "@a.dax"}, 2, "not-iso CSO", "@juego.cso"},
        FailureCase{"already_compressed",
                    "ciso",
                    {"9", "@juego.cso", "@a.cso"},
                    2,
                    "already-compressed CSO",
                    "@juego.cso"},
        FailureCase{"not_the_format_to_read",
                    "ciso",
                    {"0", "@juego.iso", "@a.iso"},
                    2,
                    "wrong-format CSO",
                    "@juego.iso"},
        FailureCase{
            "missing_input", "daxcr", {"@falta.iso", "@a.dax"}, 2, "cannot-open", "@falta.iso"},
        FailureCase{
            "input_is_a_folder", "ciso", {"9", "@carpeta", "@a.cso"}, 2, "not-a-file", "@carpeta"},
        FailureCase{"output_in_a_missing_folder",
                    "ciso",
                    {"9", "@juego.iso", "@falta/a.cso"},
                    3,
                    "cannot-create",
                    "@falta/a.cso"},
        FailureCase{
            "output_is_a_folder", "daxcr", {"@juego.iso", "@carpeta"}, 3, "not-a-file", "@carpeta"},
        FailureCase{"output_is_the_input",
                    "ciso",
                    {"0", "@juego.cso", "@juego.cso"},
                    1,
                    "same-file",
                    "@juego.cso"},
        FailureCase{"images_differ",
                    "daxcr",
                    {"--compare", "@juego.cso", "@otro.iso"},
                    4,
                    "differ",
                    nullptr},
        FailureCase{"bad_usage", "ciso", {"x", "@juego.iso", "@a.cso"}, 1, "usage", nullptr}),
    [](const testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.name); });

// The window gives a tool no console: its standard input is the null device, which is no
// person to press Enter, so " -w" of a single DAX job must not wait or ask.
TEST(WaitForEnter, IsNotAskedWithoutAConsole) {
    TempDir dir;
    writeFile(dir / "juego.iso", textBytes(2048 * 40, 54));
    ToolOutput run =
        runWithLines("daxcr", inFolder(dir.path(), {"-w", "-l1", "@juego.iso", "@juego.dax"}));
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // Any line asking to press Enter would show the run waited for input.
    for (const std::string& line : run.otherLines)
        EXPECT_EQ(line.find("Pulse Intro"), std::string::npos) << line;
    EXPECT_EQ(run.errors, "");
}

struct CancelCase {
    const char* name;
    const char* tool;
    std::vector<std::string> arguments;
    // A run that writes is cancelled once some input is handled, so that its outputs are open;
    // one that only reads, as soon as it starts.
    bool writes = true;
};

// Shares one 48 MiB text image and its DAX between the cases. The grande.cso, grande.txt and
// decompressed outputs must never remain.
class CancelledTool : public testing::TestWithParam<CancelCase> {
  protected:
    static void SetUpTestSuite() {
        folder = new TempDir;
        // Large enough to still be running when the signal comes.
        writeFile(*folder / "grande.iso", textBytes(48 << 20, 53));
        ASSERT_EQ(
            runToEnd("daxcr", inFolder(folder->path(), {"-l1", "@grande.iso", "@grande.dax"})), 0);
    }
    static void TearDownTestSuite() { delete folder; }
    static TempDir* folder;
};
TempDir* CancelledTool::folder = nullptr;

TEST_P(CancelledTool, InTheMiddleLeavesNoFileSaysCancelledAndEndsWith143) {
    const CancelCase& c = GetParam();
    RunningTool running(toolPath(c.tool), inFolder(folder->path(), c.arguments), kLines);
    // Once some input is handled the outputs are open and being written.
    for (;;) {
        auto line = running.nextLine();
        ASSERT_TRUE(line) << "ended before it could be cancelled";
        auto progress = parseProgress(*line);
        ASSERT_TRUE(progress) << *line;
        ASSERT_LT(progress->done, progress->total) << "finished before the signal";
        if (progress->done > 0 || !c.writes)
            break;
    }
    // After the cancel, the remaining output is drained, and only non-progress lines are kept.
    running.cancel();
    std::vector<std::string> rest;
    while (auto line = running.nextLine()) {
        if (!parseProgress(*line))
            rest.push_back(*line);
    }
    // kCancelledExit is the code the test's name gives as 143.
    EXPECT_EQ(running.wait(), cli::kCancelledExit);
    EXPECT_EQ(running.errors(), std::string(c.tool) + ": cancelled\n");
    EXPECT_EQ(rest, std::vector<std::string>{"failure cancelled"});
    // Only the two shared files remain: no partial .cso, .dax log or .txt.
    EXPECT_EQ(folderEntries(folder->path()),
              (std::vector<std::string>{"grande.dax", "grande.iso"}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CancelledTool,
    testing::Values(
        CancelCase{"ciso", "ciso", {"--threads", "1", "9", "@grande.iso", "@grande.cso"}},
        CancelCase{"daxcr_with_log",
                   "daxcr",
                   {"--threads", "1", "-l9", "-a", "@grande.iso", "@grande.dax", "@grande.txt"}},
        CancelCase{"ciso_compare",
                   "ciso",
                   {"--threads", "1", "--compare", "@grande.dax", "@grande.iso"},
                   false}),
    [](const testing::TestParamInfo<CancelCase>& param) { return std::string(param.param.name); });

// A tool the window started stops as on a cancel once the window has ended, even when it
// ended before the tool could look.
TEST(ParentOfATool, ThatHasEndedCancelsTheRunBeforeAnythingIsWritten) {
    // The VORTEL_PARENT value, with the exit code and standard error it must produce.
    struct Case {
        std::string parent;
        int exitCode;
        std::string errors;
    };
    // An ended parent cancels with the cancel code. A value that is not a whole non-negative
    // number, such as "12x" or "-5", is a usage error with code 1.
    for (const Case& c : {Case{endedProcessId(), cli::kCancelledExit, "ciso: cancelled\n"},
                          Case{"12x", 1, "ciso: VORTEL_PARENT: not a process id: '12x'\n"},
                          Case{"-5", 1, "ciso: VORTEL_PARENT: not a process id: '-5'\n"}}) {
        TempDir dir;
        writeFile(dir / "juego.iso", textBytes(4 << 20, 54));
        RunningTool running(toolPath("ciso"),
                            inFolder(dir.path(), {"9", "@juego.iso", "@juego.cso"}),
                            {{"VORTEL_PROGRESS", "lines"}, {"VORTEL_PARENT", c.parent}});
        EXPECT_EQ(running.wait(), c.exitCode) << c.parent;
        EXPECT_EQ(running.errors(), c.errors);
        // In all three cases juego.cso is never left, so the check on VORTEL_PARENT comes before
        // any output stays.
        EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"juego.iso"});
    }
}

}  // namespace
}  // namespace vz::test
