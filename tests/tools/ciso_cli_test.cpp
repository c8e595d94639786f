// The ciso program as the window runs it: exit codes, messages, and the user's files.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/tool_support.h"

namespace vz::test {
namespace {

namespace fs = std::filesystem;

// Full path of the built ciso program, joined at compile time from the VZ_TOOLS_DIR macro and the
// program name.
const std::string kCiso = VZ_TOOLS_DIR "/ciso";

// Each test gets a fresh TempDir holding juego.iso. The fixture keeps that file's bytes in iso so
// that later checks can confirm the input was never changed.
class CisoCli : public testing::Test {
  protected:
    CisoCli() {
        // 2048 * 40 + 300 = 82220 bytes: forty whole sectors and a partial one. That is the size
        // named in the partial-sector warning below.
        iso = textBytes(2048 * 40 + 300, 21);
        writeFile(dir / "juego.iso", iso);
    }
    RunResult ciso(const std::vector<std::string>& arguments) {
        return runProgram(kCiso, arguments);
    }
    // Full path of a file in the test folder, as a string ready to pass on the program's command
    // line.
    std::string at(const char* name) const { return (dir / name).string(); }

    TempDir dir;
    std::vector<std::uint8_t> iso;
};

// Level 6 compresses and level 0 decompresses. The final folder listing shows that neither run
// left a temporary or extra file.
TEST_F(CisoCli, CompressesAndDecompressesWithTheWindowsLines) {
    RunResult packed = ciso({"6", at("juego.iso"), at("juego.cso")});
    ASSERT_EQ(packed.exitCode, 0) << packed.output;
    EXPECT_NE(packed.output.find("juego.cso"), std::string::npos) << "summary names the output";
    RunResult unpacked = ciso({"0", at("juego.cso"), at("vuelta.iso")});
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.output;
    EXPECT_EQ(readFile(dir / "vuelta.iso"), iso);
    EXPECT_EQ(folderEntries(dir.path()),
              (std::vector<std::string>{"juego.cso", "juego.iso", "vuelta.iso"}));
}

// Copies the program into a folder whose path contains a blank and runs it from there, with an
// output name that also has a blank. owner_all makes the copy readable, writable and executable by
// its owner.
TEST_F(CisoCli, RunsFromAProgramFolderWithBlanks) {
    fs::path folder = dir / "Mis Programas" / "kvt";
    fs::create_directories(folder);
    fs::copy_file(kCiso, folder / "ciso");
    fs::permissions(folder / "ciso", fs::perms::owner_all);
    RunResult packed = runProgram((folder / "ciso").string(),
                                  {"9", at("juego.iso"), (dir / "con blanco.cso").string()});
    ASSERT_EQ(packed.exitCode, 0) << packed.output;
    EXPECT_TRUE(fs::exists(dir / "con blanco.cso"));
}

// The fixture's image ends 300 bytes into its last sector.
TEST_F(CisoCli, WarnsOfAPartialLastSectorAndStillCompresses) {
    // The whole expected warning line. rfind from 0 matches it only at the very start of the
    // output, and 82220 is the fixture's size.
    const std::string warning =
        "ciso: warning: " + at("juego.iso") +
        ": 82220 bytes, not a multiple of 2048: the last partial sector is not read by PPSSPP "
        "nor PRO's menu nor the Python converter of the custom firmwares\n";
    RunResult packed = ciso({"9", at("juego.iso"), at("juego.cso")});
    ASSERT_EQ(packed.exitCode, 0) << packed.output;
    EXPECT_EQ(packed.output.rfind(warning, 0), 0u) << packed.output;
    EXPECT_EQ(readFile(dir / "juego.iso"), iso);

    // --quiet must print nothing, yet write a file byte for byte equal to the one from the run
    // that printed the warning.
    RunResult quiet = ciso({"--quiet", "9", at("juego.iso"), at("callado.cso")});
    EXPECT_EQ(quiet.exitCode, 0) << quiet.output;
    EXPECT_EQ(quiet.output, "");
    EXPECT_EQ(readFile(dir / "callado.cso"), readFile(dir / "juego.cso"));

    // Decompressing that CSO prints no warning. Cutting the image to exactly 40 sectors below, a
    // multiple of 2048, removes the warning on compression too.
    RunResult unpacked = ciso({"0", at("juego.cso"), at("vuelta.iso")});
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.output;
    EXPECT_EQ(unpacked.output.find("warning"), std::string::npos) << unpacked.output;

    writeFile(dir / "entero.iso", std::vector<std::uint8_t>(iso.begin(), iso.begin() + 2048 * 40));
    RunResult whole = ciso({"9", at("entero.iso"), at("entero.cso")});
    ASSERT_EQ(whole.exitCode, 0) << whole.output;
    EXPECT_EQ(whole.output.find("warning"), std::string::npos) << whole.output;
}

// One row of the bad-call table: the arguments, the exit code the call must give, and a fragment
// its output must contain.
struct BadCall {
    const char* name;
    std::vector<std::string> arguments;  // "@x" stands for the file x in the test folder
    int exitCode;
    const char* message;
};

class CisoBadCall : public CisoCli, public testing::WithParamInterface<BadCall> {};

// Rows use exit 1 for malformed calls, 2 for an input that cannot be opened or read, and 3 for an
// output that cannot be created. Every row must leave only the untouched juego.iso in the folder.
TEST_P(CisoBadCall, FailsWithItsCodeAndLeavesNoOutput) {
    std::vector<std::string> arguments;
    for (const auto& argument : GetParam().arguments) {
        // An argument with an "@" prefix is replaced by the full path of the named file, so
        // "@./juego.iso" becomes the folder path followed by ./juego.iso.
        arguments.push_back(argument.rfind("@", 0) == 0 ? at(argument.c_str() + 1) : argument);
    }
    RunResult result = ciso(arguments);
    EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.output;
    EXPECT_NE(result.output.find(GetParam().message), std::string::npos) << result.output;
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"juego.iso"});
    EXPECT_EQ(readFile(dir / "juego.iso"), iso);
}

// The two same_file rows show that the check compares the files named and not the spelling of the
// paths, since ./juego.iso is the same file as juego.iso.
INSTANTIATE_TEST_SUITE_P(
    Table, CisoBadCall,
    testing::Values(
        BadCall{"no_arguments", {}, 1, "expected LEVEL IN OUT"},
        BadCall{"level_not_a_digit", {"x", "@juego.iso", "@out.cso"}, 1, "LEVEL must be"},
        BadCall{"level_over_nine", {"12", "@juego.iso", "@out.cso"}, 1, "not '12'"},
        BadCall{"extra_argument", {"9", "@juego.iso", "@out.cso", "@more"}, 1, "expected"},
        BadCall{"unknown_option", {"--fast", "9", "@juego.iso", "@out.cso"}, 1, "unknown option"},
        BadCall{"bad_threads", {"--threads", "0", "9", "@juego.iso", "@out.cso"}, 1, "--threads"},
        BadCall{"missing_input", {"9", "@nada.iso", "@out.cso"}, 2, "nada.iso: cannot open"},
        BadCall{"input_not_a_cso", {"0", "@juego.iso", "@out.iso"}, 2, "not a CSO image"},
        BadCall{"zso_with_info", {"--zso", "--info", "@juego.iso"}, 1, "--zso does not go with"},
        BadCall{"zso_level_over_nine", {"--zso", "10", "@juego.iso", "@out.zso"}, 1, "not '10'"},
        BadCall{"same_file", {"9", "@juego.iso", "@juego.iso"}, 1, "same file"},
        BadCall{"same_file_other_spelling", {"9", "@juego.iso", "@./juego.iso"}, 1, "same file"},
        BadCall{"output_folder_missing",
                {"9", "@juego.iso", "@no/such/out.cso"},
                3,
                "out.cso: cannot create"}),
    [](const testing::TestParamInfo<BadCall>& param) { return std::string(param.param.name); });

TEST_F(CisoCli, RefusesALinkToTheInputAndKeepsAnExistingOutputOnFailure) {
    fs::create_symlink(dir / "juego.iso", dir / "enlace.iso");
    EXPECT_EQ(ciso({"9", at("juego.iso"), at("enlace.iso")}).exitCode, 1);
    EXPECT_EQ(readFile(dir / "juego.iso"), iso);

    writeFile(dir / "viejo.iso", {1, 2, 3});
    writeFile(dir / "roto.cso", {'C', 'I', 'S', 'O', 0, 0, 0, 0});
    EXPECT_EQ(ciso({"0", at("roto.cso"), at("viejo.iso")}).exitCode, 2);
    EXPECT_EQ(readFile(dir / "viejo.iso"), (std::vector<std::uint8_t>{1, 2, 3}));
}

// juego.cso starts as three junk bytes. The round trip back to the original image proves that the
// successful run replaced it.
TEST_F(CisoCli, ReplacesAnExistingOutputOnlyOnSuccess) {
    writeFile(dir / "juego.cso", {9, 9, 9});
    ASSERT_EQ(ciso({"9", at("juego.iso"), at("juego.cso")}).exitCode, 0);
    ASSERT_EQ(ciso({"0", at("juego.cso"), at("vuelta.iso")}).exitCode, 0);
    EXPECT_EQ(readFile(dir / "vuelta.iso"), iso);
}

TEST_F(CisoCli, AnInterruptedRunLeavesNoFileBehind) {
    // Large enough to still be running when the signal comes.
    fs::resize_file(dir / "juego.iso", 0);
    // One thread on a 64 MiB image keeps the compression still running when the signal comes 300
    // ms later. juego.iso is first emptied so its bytes take no space.
    writeFile(dir / "grande.iso", textBytes(64 << 20, 22));
    std::string program = kCiso;
    std::string in = at("grande.iso");
    std::string out = at("grande.cso");
    // The child replaces itself with ciso through execl. If the exec fails it leaves with 127,
    // which the WIFSIGNALED check below then reports.
    pid_t pid = fork();
    if (pid == 0) {
        execl(program.c_str(), program.c_str(), "--threads", "1", "9", in.c_str(), out.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent sleeps, sends SIGTERM and waits. The run must die by the signal, and the folder
    // must hold only the two inputs, so no partial grande.cso may remain.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "finished before the signal; make the image larger";
    EXPECT_EQ(folderEntries(dir.path()), (std::vector<std::string>{"grande.iso", "juego.iso"}));
}

// Builds a small PSP-style directory tree of text and random files into a real ISO image with
// makeIsoImage. It then round-trips that image at levels 1 and 9, reusing the same output names on
// each pass.
TEST_F(CisoCli, RoundTripsARealIsoFileSystem) {
    fs::path tree = dir / "arbol";
    fs::create_directories(tree / "PSP_GAME" / "USRDIR");
    writeFile(tree / "PSP_GAME" / "PARAM.SFO", textBytes(700, 23));
    writeFile(tree / "PSP_GAME" / "USRDIR" / "DATA.BIN", textBytes(300000, 24));
    writeFile(tree / "PSP_GAME" / "USRDIR" / "MOVIE.PMF", randomBytes(200000, 25));
    makeIsoImage(tree, dir / "disco.iso");
    for (const char* level : {"1", "9"}) {
        ASSERT_EQ(ciso({level, at("disco.iso"), at("disco.cso")}).exitCode, 0);
        ASSERT_EQ(ciso({"0", at("disco.cso"), at("disco2.iso")}).exitCode, 0);
        EXPECT_EQ(readFile(dir / "disco2.iso"), readFile(dir / "disco.iso")) << level;
    }
}

// The same round trip with --zso at levels 1, 5 and 9, with an extra file of codeBytes. Each
// output starts with the ZISO signature, and the plain level-0 call reads it back without being
// given --zso.
TEST_F(CisoCli, ZsoRoundTripsARealIsoFileSystemAtEveryLevel) {
    fs::path tree = dir / "arbol";
    fs::create_directories(tree / "PSP_GAME" / "USRDIR");
    writeFile(tree / "PSP_GAME" / "PARAM.SFO", textBytes(700, 26));
    writeFile(tree / "PSP_GAME" / "USRDIR" / "BOOT.BIN", codeBytes(400000, 27));
    writeFile(tree / "PSP_GAME" / "USRDIR" / "DATA.BIN", textBytes(300000, 28));
    writeFile(tree / "PSP_GAME" / "USRDIR" / "MOVIE.PMF", randomBytes(200000, 29));
    makeIsoImage(tree, dir / "disco.iso");
    for (const char* level : {"1", "5", "9"}) {
        ASSERT_EQ(ciso({"--zso", level, at("disco.iso"), at("disco.zso")}).exitCode, 0);
        const auto zso = readFile(dir / "disco.zso");
        EXPECT_TRUE(std::equal(zso.begin(), zso.begin() + 4, "ZISO")) << level;
        ASSERT_EQ(ciso({"0", at("disco.zso"), at("disco2.iso")}).exitCode, 0);
        EXPECT_EQ(readFile(dir / "disco2.iso"), readFile(dir / "disco.iso")) << level;
    }
}

// What is written is what the command line asks for, never guessed from a name.
TEST_F(CisoCli, TheFormatFollowsTheOptionNotTheOutputsName) {
    // A ZSO is written to a .cso name and a CSO to a .zso name. Each output's first four bytes
    // show the format the options asked for, and each still decompresses to the fixture image.
    ASSERT_EQ(ciso({"--zso", "9", at("juego.iso"), at("zso.cso")}).exitCode, 0);
    ASSERT_EQ(ciso({"9", at("juego.iso"), at("cso.zso")}).exitCode, 0);
    const auto zso = readFile(dir / "zso.cso");
    const auto cso = readFile(dir / "cso.zso");
    EXPECT_TRUE(std::equal(zso.begin(), zso.begin() + 4, "ZISO"));
    EXPECT_TRUE(std::equal(cso.begin(), cso.begin() + 4, "CISO"));
    for (const char* name : {"zso.cso", "cso.zso"}) {
        ASSERT_EQ(ciso({"0", at(name), at("vuelta.iso")}).exitCode, 0) << name;
        EXPECT_EQ(readFile(dir / "vuelta.iso"), iso) << name;
    }
}

}  // namespace
}  // namespace vz::test
