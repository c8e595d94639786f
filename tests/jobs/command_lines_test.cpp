/*
 * Checks that the command-line builders produce a CommandLine whose display text, argument list
 * and program path agree with hand-written expectations. A table of LineCase rows feeds one
 * parameterized test: each row builds a line through daxMainLine, cisoMainLine, cisoUnpackLine,
 * daxUnpackLine or compareLine and states the exact text and arguments expected. The helpers
 * daxLine and decompressLine fill a MainLine with fixed paths, so rows differ only in flags, level
 * pieces and log. A separate test checks the individual pieces that daxOptionPieces returns.
 */
#include "jobs/command_lines.h"

#include <gtest/gtest.h>

namespace vz {
namespace {

#ifdef _WIN32
// The folder name holds a blank. The expected texts still start with the program path unquoted,
// while every file argument after it is quoted.
const std::string kFolder = "C:\\Mis Programas\\Conversor\\";
// The tool paths are kFolder plus the kvt subfolder, with the .exe suffix only on Windows, so the
// same table serves both platforms.
const std::string kDaxcr = kFolder + "kvt\\daxcr.exe";
const std::string kCiso = kFolder + "kvt\\ciso.exe";
#else
const std::string kFolder = "/opt/Mis Programas/Conversor/";
const std::string kDaxcr = kFolder + "kvt/daxcr";
const std::string kCiso = kFolder + "kvt/ciso";
#endif

// name becomes the gtest case name through the lambda at the end of the instantiation. line is the
// builder's result, and text and arguments are what it must hold.
struct LineCase {
    const char* name;
    CommandLine line;
    std::string text;
    std::vector<std::string> arguments;
};

class WorkedExamples : public testing::TestWithParam<LineCase> {};

TEST_P(WorkedExamples, TextAndArgumentsAgree) {
    const LineCase& c = GetParam();
    EXPECT_EQ(c.line.text, c.text);
    EXPECT_EQ(c.line.arguments, c.arguments);
    // The text must begin with the program path, so the first program.size() characters of the
    // expected text are compared with it.
    EXPECT_EQ(c.line.program, c.text.substr(0, c.line.program.size()));
}

// Every line built here goes from juego.iso to juego.dax. An absent log adds no argument, while an
// empty log string still adds a quoted "" argument, as the dax_all_options_empty_log row shows.
MainLine daxLine(bool wait, bool decompress, DaxOptionPieces options,
                 std::optional<std::string> log = {}) {
    MainLine line;
    line.wait = wait;
    line.decompress = decompress;
    line.options = std::move(options);
    line.input = "D:\\PSP\\juego.iso";
    line.output = "D:\\PSP\\juego.dax";
    line.log = std::move(log);
    return line;
}

// Starts from daxLine with wait and decompress set and no options, then swaps the paths so the job
// reads the DAX and writes the ISO. The expected text then carries only -w and -d.
MainLine decompressLine() {
    MainLine line = daxLine(true, true, {});
    line.input = "D:\\PSP\\juego.dax";
    line.output = "D:\\PSP\\juego.iso";
    return line;
}

// Worked rules from the rows: a CSO level of "0" becomes 6 and an empty level becomes 9, while
// decompressing writes 0 even with "7" given. An empty DAX level becomes -l0, and a frame flag
// with an empty size gives a bare -a. Main lines end with a trailing blank after the last quoted
// path when no log follows, but the unpack and compare lines do not.
INSTANTIATE_TEST_SUITE_P(
    Table, WorkedExamples,
    testing::Values(
        LineCase{"dax_compress_single_with_log",
                 daxMainLine(kFolder, daxLine(true, false, daxOptionPieces("9", true, "8192", false, false),
                                              "D:\\PSP\\juego.txt")),
                 kDaxcr + " -w -l9 -a8192 \"D:\\PSP\\juego.iso\" \"D:\\PSP\\juego.dax\" \"D:\\PSP\\juego.txt\"",
                 {"-w", "-l9", "-a8192", "D:\\PSP\\juego.iso", "D:\\PSP\\juego.dax", "D:\\PSP\\juego.txt"}},
        LineCase{"dax_compress_list_with_log",
                 daxMainLine(kFolder, daxLine(false, false, daxOptionPieces("9", true, "8192", false, false),
                                              "D:\\PSP\\juego.txt")),
                 kDaxcr + " -l9 -a8192 \"D:\\PSP\\juego.iso\" \"D:\\PSP\\juego.dax\" \"D:\\PSP\\juego.txt\"",
                 {"-l9", "-a8192", "D:\\PSP\\juego.iso", "D:\\PSP\\juego.dax", "D:\\PSP\\juego.txt"}},
        LineCase{"dax_decompress_single", daxMainLine(kFolder, decompressLine()),
                 kDaxcr + " -w -d \"D:\\PSP\\juego.dax\" \"D:\\PSP\\juego.iso\" ",
                 {"-w", "-d", "D:\\PSP\\juego.dax", "D:\\PSP\\juego.iso"}},
        LineCase{"dax_all_options_empty_log",
                 daxMainLine(kFolder, daxLine(false, false, daxOptionPieces("", true, "", true, true), "")),
                 kDaxcr + " -l0 -a -v -s \"D:\\PSP\\juego.iso\" \"D:\\PSP\\juego.dax\" \"\"",
                 {"-l0", "-a", "-v", "-s", "D:\\PSP\\juego.iso", "D:\\PSP\\juego.dax", ""}},
        LineCase{"cso_compress_level_zero_means_six",
                 cisoMainLine(kFolder, {.csoLevel = csoLevelPiece(false, "0"), .input = "D:\\PSP\\juego.iso", .output = "D:\\PSP\\juego.cso"}),
                 kCiso + " 6 \"D:\\PSP\\juego.iso\" \"D:\\PSP\\juego.cso\" ",
                 {"6", "D:\\PSP\\juego.iso", "D:\\PSP\\juego.cso"}},
        LineCase{"cso_compress_empty_level_means_nine",
                 cisoMainLine(kFolder, {.csoLevel = csoLevelPiece(false, ""), .input = "a", .output = "b"}),
                 kCiso + " 9 \"a\" \"b\" ", {"9", "a", "b"}},
        LineCase{"zso_compress_asks_for_zso",
                 cisoMainLine(kFolder, {.formatPiece = " --zso", .csoLevel = csoLevelPiece(false, ""), .input = "a", .output = "b"}),
                 kCiso + " --zso 9 \"a\" \"b\" ", {"--zso", "9", "a", "b"}},
        LineCase{"cso_decompress_is_zero",
                 cisoMainLine(kFolder, {.csoLevel = csoLevelPiece(true, "7"), .input = "a", .output = "b"}),
                 kCiso + " 0 \"a\" \"b\" ", {"0", "a", "b"}},
        LineCase{"conversion_to_dax_first_step",
                 cisoUnpackLine(kFolder, "D:\\PSP\\juego.cso", "D:\\PSP\\juego.iso"),
                 kCiso + " 0 \"D:\\PSP\\juego.cso\" \"D:\\PSP\\juego.iso\" ",
                 {"0", "D:\\PSP\\juego.cso", "D:\\PSP\\juego.iso"}},
        LineCase{"conversion_to_dax_second_step",
                 [] {
                     // With the frame flag false, no -a appears even though "8192" is passed, and
                     // the empty level still yields -l0.
                     MainLine line = daxLine(false, false, daxOptionPieces("", false, "8192", false, false));
                     return daxMainLine(kFolder, line);
                 }(),
                 kDaxcr + " -l0 \"D:\\PSP\\juego.iso\" \"D:\\PSP\\juego.dax\" ",
                 {"-l0", "D:\\PSP\\juego.iso", "D:\\PSP\\juego.dax"}},
        LineCase{"conversion_to_cso_first_step_has_no_final_blank",
                 daxUnpackLine(kFolder, "D:\\PSP\\juego.dax", "D:\\PSP\\temp.iso"),
                 kDaxcr + " -d \"D:\\PSP\\juego.dax\" \"D:\\PSP\\temp.iso\"",
                 {"-d", "D:\\PSP\\juego.dax", "D:\\PSP\\temp.iso"}},
        LineCase{"compare_before_deleting_the_input",
                 compareLine(kFolder, "D:\\PSP\\juego.cso", "D:\\PSP\\juego.iso"),
                 kCiso + " --compare \"D:\\PSP\\juego.cso\" \"D:\\PSP\\juego.iso\"",
                 {"--compare", "D:\\PSP\\juego.cso", "D:\\PSP\\juego.iso"}},
        LineCase{"conversion_to_cso_second_step",
                 cisoMainLine(kFolder, {.csoLevel = csoLevelPiece(false, "5"), .input = "D:\\PSP\\temp.iso", .output = "D:\\PSP\\juego.cso"}),
                 kCiso + " 5 \"D:\\PSP\\temp.iso\" \"D:\\PSP\\juego.cso\" ",
                 {"5", "D:\\PSP\\temp.iso", "D:\\PSP\\juego.cso"}}),
    [](const testing::TestParamInfo<LineCase>& param) { return std::string(param.param.name); });

// Each piece starts with its own leading blank so the pieces can be joined as they are. The third
// flag maps to -v and the fourth to -s, and a level of "12" is passed through unchanged.
TEST(OpcionesPieces, LevelFrameVideoAudio) {
    DaxOptionPieces pieces = daxOptionPieces("0", false, "4096", false, true);
    EXPECT_EQ(pieces.level, " -l0");
    EXPECT_EQ(pieces.frame, "");
    EXPECT_EQ(pieces.video, "");
    EXPECT_EQ(pieces.audio, " -s");
    EXPECT_EQ(daxOptionPieces("12", true, "4096", true, false).level, " -l12");
    EXPECT_EQ(daxOptionPieces("12", true, "4096", true, false).frame, " -a4096");
}

}  // namespace
}  // namespace vz
