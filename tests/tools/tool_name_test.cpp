// A tool calls itself by the name it was started by: installed as the link vortel-ciso, its
// usage, version and every message say vortel-ciso, never ciso.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/tool_support.h"

namespace vz::test {
namespace {

namespace fs = std::filesystem;

struct NameCase {
    const char* name;
    const char* tool;
    std::vector<std::string> arguments;  // "@x" is the file x in the test folder
    int exitCode;
    std::vector<std::string> said;  // "@" as in the arguments
};

// Every "@" becomes the folder's path and a separator.
std::string inFolder(const fs::path& folder, std::string text) {
    const std::string prefix = (folder / "").string();
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at)) {
        text.replace(at, 1, prefix);
        at += prefix.size();
    }
    return text;
}

std::size_t occurrences(const std::string& text, const std::string& word) {
    std::size_t count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

class StartedByALink : public testing::TestWithParam<NameCase> {};

TEST_P(StartedByALink, SaysTheLinksName) {
    const NameCase& c = GetParam();
    TempDir dir;
    writeFile(dir / "juego.iso", textBytes(2048 * 20, 3));
    const std::string link = std::string("vortel-") + c.tool;
    fs::create_symlink(fs::path(VZ_TOOLS_DIR) / c.tool, dir / link);
    std::vector<std::string> arguments;
    for (const std::string& word : c.arguments)
        arguments.push_back(inFolder(dir.path(), word));
    RunResult result = runProgram((dir / link).string(), arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
    for (const std::string& text : c.said) {
        EXPECT_NE(result.output.find(inFolder(dir.path(), text)), std::string::npos)
            << result.output;
    }
    // The folder's own path may hold neither name.
    EXPECT_EQ(occurrences(result.output, c.tool), occurrences(result.output, link))
        << result.output;
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartedByALink,
    testing::Values(
        NameCase{
            "ciso_without_files",
            "ciso",
            {},
            1,
            {"vortel-ciso: expected LEVEL IN OUT\n", "usage: vortel-ciso [--zso] [--threads N]",
             "\n       vortel-ciso --info IMAGE\n"}},
        NameCase{"ciso_help", "ciso", {"--help"}, 0, {"usage: vortel-ciso "}},
        NameCase{"ciso_version", "ciso", {"--version"}, 0, {"vortel-ciso (Vortel Zaduvuv) "}},
        NameCase{"ciso_missing_input",
                 "ciso",
                 {"9", "@falta.iso", "@falta.cso"},
                 2,
                 {"vortel-ciso: @falta.iso: cannot open"}},
        NameCase{
            "ciso_bad_level", "ciso", {"x", "@juego.iso", "@a.cso"}, 1, {"vortel-ciso: LEVEL"}},
        NameCase{"daxcr_help", "daxcr", {"-h"}, 0, {"usage: vortel-daxcr [-w]"}},
        NameCase{"daxcr_bad_option", "daxcr", {"-x"}, 1, {"vortel-daxcr: unknown option -x"}},
        NameCase{"daxcr_compare",
                 "daxcr",
                 {"--compare", "@juego.iso", "@falta.iso"},
                 2,
                 {"vortel-daxcr: @falta.iso: cannot open"}},
        // Not an ISO 9660 image: the warning that -v finds no files names the tool too.
        NameCase{"daxcr_warning",
                 "daxcr",
                 {"-v", "@juego.iso", "@a.dax"},
                 0,
                 {"vortel-daxcr: @juego.iso: not an ISO 9660 image", "-v and -s are ignored"}}),
    [](const testing::TestParamInfo<NameCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vz::test
