// Options end where the files begin: a file named like an option is a file once LEVEL (ciso)
// or the first file (daxcr) has come, or after "--"; the help and the version take no files.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/tool_support.h"

namespace vz::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct NameCase {
    const char* name;
    const char* tool;
    std::vector<std::string> arguments;  // relative to the test folder
    int exitCode;
    const char* message;
    std::vector<std::string> written;  // the files the run adds to the folder
};

class OptionLikeNames : public testing::TestWithParam<NameCase> {};

TEST_P(OptionLikeNames, AreFilesOnceTheFilesBegin) {
    const NameCase& c = GetParam();
    TempDir dir;
    const Bytes iso = textBytes(2048 * 12 + 5, 81);
    for (const char* name : {"-h", "--help", "juego.iso"})
        writeFile(dir / name, iso);
    std::vector<std::string> entries = folderEntries(dir.path());
    // Run from the folder, so that the names are the relative ones the window may pass.
    std::vector<std::string> arguments = {"-c", "cd \"$0\" && exec \"$@\"", dir.path().string(),
                                          std::string(VZ_TOOLS_DIR "/") + c.tool};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    RunResult result = runProgram("/bin/sh", arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    entries.insert(entries.end(), c.written.begin(), c.written.end());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(folderEntries(dir.path()), entries);
    for (const char* name : {"-h", "--help", "juego.iso"})
        EXPECT_EQ(readFile(dir / name), iso) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, OptionLikeNames,
    testing::Values(
        NameCase{
            "ciso_input_named_dash_h", "ciso", {"9", "-h", "a.cso"}, 0, "-h -> a.cso", {"a.cso"}},
        NameCase{"ciso_input_named_help",
                 "ciso",
                 {"9", "--help", "a.cso"},
                 0,
                 "--help -> a.cso",
                 {"a.cso"}},
        NameCase{"ciso_end_of_options",
                 "ciso",
                 {"--quiet", "--", "0", "-h", "a.iso"},
                 2,
                 "-h: not a CSO image",
                 {}},
        NameCase{"ciso_option_after_the_files",
                 "ciso",
                 {"9", "juego.iso", "a.cso", "--quiet"},
                 1,
                 "expected LEVEL IN OUT",
                 {}},
        NameCase{"ciso_help_with_files",
                 "ciso",
                 {"--help", "9", "juego.iso", "a.cso"},
                 1,
                 "--help takes no files",
                 {}},
        NameCase{"ciso_help_alone", "ciso", {"-h"}, 0, "usage: ciso", {}},
        NameCase{"ciso_version", "ciso", {"--version"}, 0, "ciso (Vortel Zaduvuv) ", {}},
        NameCase{"ciso_compare_takes_any_names",
                 "ciso",
                 {"--compare", "-h", "--help"},
                 0,
                 "-h and --help hold the same image",
                 {}},
        NameCase{"daxcr_help_before_a_file", "daxcr", {"-h", "a.dax"}, 1, "-h takes no files", {}},
        NameCase{"daxcr_end_of_options",
                 "daxcr",
                 {"-l9", "--", "-h", "a.dax"},
                 0,
                 "-h -> a.dax",
                 {"a.dax"}},
        NameCase{"daxcr_log_named_like_an_option",
                 "daxcr",
                 {"juego.iso", "a.dax", "-w"},
                 0,
                 "juego.iso -> a.dax",
                 {"-w", "a.dax"}},
        NameCase{"daxcr_version_with_a_file",
                 "daxcr",
                 {"--version", "juego.iso"},
                 1,
                 "--version takes no files",
                 {}},
        NameCase{"daxcr_info_with_a_conversion_option",
                 "daxcr",
                 {"-d", "--info", "juego.iso"},
                 1,
                 "-d does not go with",
                 {}},
        // "-" is neither standard input nor standard output, nor a file of that name.
        NameCase{"ciso_input_dash", "ciso", {"9", "-", "a.cso"}, 1, "'-' is not a file name", {}},
        NameCase{"ciso_output_dash_after_end_of_options",
                 "ciso",
                 {"--", "0", "juego.iso", "-"},
                 1,
                 "'-' is not a file name",
                 {}},
        NameCase{"ciso_output_named_dash_by_its_path",
                 "ciso",
                 {"9", "juego.iso", "./-"},
                 0,
                 "juego.iso -> ./-",
                 {"-"}},
        NameCase{"daxcr_log_dash",
                 "daxcr",
                 {"juego.iso", "a.dax", "-"},
                 1,
                 "'-' is not a file name",
                 {}},
        NameCase{"daxcr_compare_dash",
                 "daxcr",
                 {"--compare", "juego.iso", "-"},
                 1,
                 "'-' is not a file name",
                 {}},
        NameCase{"ciso_info_dash", "ciso", {"--info", "-"}, 1, "'-' is not a file name", {}},
        NameCase{"daxcr_compare_needs_two_files",
                 "daxcr",
                 {"--compare", "juego.iso"},
                 1,
                 "--compare takes two files",
                 {}}),
    [](const testing::TestParamInfo<NameCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vz::test
