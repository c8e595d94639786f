// The program of the build tree as it starts from a command line: the answers that need no
// window, and a start without a display.
#include <gtest/gtest.h>

#include "support/tool_support.h"

namespace vz {
namespace {

// The program with nothing that names a display, or with the given variables.
test::RunResult run(const std::vector<std::string>& arguments,
                    const std::vector<std::string>& variables = {}) {
    std::vector<std::string> command{"-u", "DISPLAY",        "-u", "WAYLAND_DISPLAY",
                                     "-u", "QT_QPA_PLATFORM"};
    command.insert(command.end(), variables.begin(), variables.end());
    command.push_back(VZ_PROGRAM_DIR "/vortel");
    command.insert(command.end(), arguments.begin(), arguments.end());
    return test::runProgram("/usr/bin/env", command);
}

TEST(ProgramStart, HelpAndVersionNeedNoDisplay) {
    for (const char* help : {"--help", "-h"}) {
        test::RunResult result = run({help});
        EXPECT_EQ(result.exitCode, 0) << help;
        EXPECT_EQ(result.output.rfind("Uso: vortel [ARCHIVO]\n", 0), 0u) << result.output;
        EXPECT_NE(result.output.find("--version"), std::string::npos);
    }
    test::RunResult version = run({"--version", "juego.iso"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, "vortel (Vortel Zaduvuv) 2.5\n");
}

TEST(ProgramStart, WithoutADisplayItSaysSoInOneLine) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"juego.iso"}, {"juego.iso", "--help"}}) {
        test::RunResult result = run(arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.output,
                  "vortel: no hay pantalla en la que abrir la ventana (DISPLAY y WAYLAND_DISPLAY "
                  "están vacías)\n");
    }
}

TEST(ProgramStart, ADisplayThatCannotBeOpenedEndsWithItsName) {
    // No X server listens on a display this high.
    test::RunResult result = run({}, {"DISPLAY=:4094"});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_TRUE(result.output.ends_with(
        "\nvortel: no se puede abrir la ventana en la pantalla \":4094\"\n"))
        << result.output;
}

}  // namespace
}  // namespace vz
