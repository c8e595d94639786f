/*
 * Checks splitWindowsArguments against a table of command lines, each paired with the argument
 * list the C runtime would give for it, and names each instance after its row.
 */
#include "cli/arguments.h"

#include <gtest/gtest.h>

namespace vz::cli {
namespace {

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> arguments;
};

class WindowsArguments : public testing::TestWithParam<SplitCase> {};

TEST_P(WindowsArguments, SplitAsTheCRuntimeDoes) {
    EXPECT_EQ(splitWindowsArguments(GetParam().text), GetParam().arguments);
}

// Rows cover quoted paths holding backslashes, an empty quoted argument, an even run of
// backslashes before a closing quote that halves and still closes it, a backslash-escaped quote,
// plain backslashes kept as they are, a doubled quote inside quotes giving one quote, and blanks
// only giving no arguments.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowsArguments,
    testing::Values(SplitCase{"window_line",
                              " 6 \"D:\\PSP\\juego.iso\" \"D:\\PSP\\juego.cso\" ",
                              {"6", "D:\\PSP\\juego.iso", "D:\\PSP\\juego.cso"}},
                    SplitCase{"empty_log", " -l0 \"a b\" \"c\" \"\"", {"-l0", "a b", "c", ""}},
                    SplitCase{"no_final_blank", " -d \"in\" \"out\"", {"-d", "in", "out"}},
                    SplitCase{"trailing_backslashes", " \"C:\\a b\\\\\" x", {"C:\\a b\\", "x"}},
                    SplitCase{"escaped_quote", " a\\\"b", {"a\"b"}},
                    SplitCase{"literal_backslashes", " C:\\x\\y", {"C:\\x\\y"}},
                    SplitCase{"doubled_quote_inside", " \"a\"\"b\"", {"a\"b"}},
                    SplitCase{"nothing", "   ", {}}),
    [](const testing::TestParamInfo<SplitCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vz::cli
