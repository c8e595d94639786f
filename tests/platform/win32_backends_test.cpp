// The Win32 backends for real: processes, HKEY_CLASSES_ROOT, files on Windows paths, and the
// two tools started the way the window starts them.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>

#include "jobs/command_lines.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "shell/principal.h"
#include "support/scripted_host.h"
#include "support/tool_support.h"

namespace vz {
namespace {

namespace fs = std::filesystem;

// Takes the running test executable's path and goes up two folders to reach bin\kvt, where the
// built tools are expected.
fs::path toolsFolder() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    return fs::path(path).parent_path().parent_path() / "bin" / "kvt";
}

// A program folder with blanks in its name, holding copies of the real tools.
class ToolsInFolderWithBlanks : public testing::Test {
  protected:
    // Copies both tools into "Mis Programas\Conversor\kvt" under the temporary folder, so every
    // command line must cope with a blank in the program path. folder keeps a trailing backslash.
    ToolsInFolderWithBlanks() {
        fs::create_directories(program / "kvt");
        for (const char* tool : {"ciso.exe", "daxcr.exe"}) {
            fs::copy_file(toolsFolder() / tool, program / "kvt" / tool);
        }
        folder = program.string() + "\\";
    }
    bool exists(const std::string& path) {
        return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    // temp is declared before program, so it is constructed first and program can be built from
    // it.
    test::TempDir temp;
    fs::path program = temp / "Mis Programas" / "Conversor";
    std::string folder;
};

TEST_F(ToolsInFolderWithBlanks, CreateProcessStartsTheToolByItsPathAndReturnsItsCode) {
    CommandLine usage = cisoMainLine(folder, {.csoLevel = " 12", .input = "a", .output = "b"});
    // The line must begin with the bare folder text, unquoted, even though the folder holds a
    // blank.
    EXPECT_EQ(usage.text.substr(0, folder.size()), folder) << "the folder is not quoted";
    // The tool's own exit code, 1 for this line, must come back unchanged through runAndWait.
    EXPECT_EQ(runAndWait(usage), 1);
    CommandLine missing = usage;
    missing.program = folder + "kvt\\nada.exe";
    // A program that does not exist gives -1 instead of an exit code.
    EXPECT_EQ(runAndWait(missing), -1);
}

TEST_F(ToolsInFolderWithBlanks, TheToolsOutputComesThroughThePipeLineByLine) {
    // The exit callback fulfils the promise, so get() blocks until the process has ended; lines is
    // read only after that.
    std::promise<int> ended;
    std::vector<std::string> lines;
    auto tool =
        startToolProcess(cisoMainLine(folder, {.csoLevel = " 12", .input = "a", .output = "b"}),
                         {.line = [&](const std::string& line) { lines.push_back(line); },
                          .exit = [&](int code) { ended.set_value(code); }});
    EXPECT_EQ(ended.get_future().get(), 1);
    ASSERT_FALSE(lines.empty());
    // rfind from position 0 checks that the first line begins with "ciso: ".
    EXPECT_EQ(lines.front().rfind("ciso: ", 0), 0u) << lines.front();
}

TEST_F(ToolsInFolderWithBlanks, RoundTripsThroughBothToolsWithAnsiFileNames) {
    // "canción" in the ANSI code page of Western Windows.
    std::string iso = (temp.path() / "canci").string() + "\xF3n.iso";
    std::vector<std::uint8_t> image = test::textBytes(2048 * 300 + 17, 7);
    // The image is written through the A-suffixed API so its name goes through the ANSI code page,
    // as the tools' paths do.
    HANDLE file = CreateFileA(iso.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD put = 0;
    WriteFile(file, image.data(), static_cast<DWORD>(image.size()), &put, nullptr);
    CloseHandle(file);

    std::string cso = iso.substr(0, iso.size() - 4) + ".cso";
    std::string dax = iso.substr(0, iso.size() - 4) + ".dax";
    std::string back1 = iso + ".1", back2 = iso + ".2";
    // Each tool compresses the image and then unpacks it to a file of its own; both unpacked
    // copies must equal the original bytes.
    EXPECT_EQ(runAndWait(cisoMainLine(folder, {.csoLevel = " 9", .input = iso, .output = cso})), 0);
    EXPECT_EQ(runAndWait(cisoUnpackLine(folder, cso, back1)), 0);
    MainLine compress;
    compress.options = daxOptionPieces("9", true, "8192", false, false);
    compress.input = iso;
    compress.output = dax;
    compress.log = "";
    EXPECT_EQ(runAndWait(daxMainLine(folder, compress)), 0);
    EXPECT_EQ(runAndWait(daxUnpackLine(folder, dax, back2)), 0);
    for (const std::string& back : {back1, back2}) {
        ASSERT_TRUE(exists(back)) << back;
        std::ifstream in(back, std::ios::binary);
        std::vector<std::uint8_t> read((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(read, image);
    }
}

TEST(Win32Registry, CreatesWritesReadsAndDeletesTrees) {
    Registry& registry = win32ClassesRoot();
    // The process id in the key name keeps concurrent runs from touching one another's keys.
    std::string root = "VortelZaduvuvTest" + std::to_string(GetCurrentProcessId());
    ASSERT_TRUE(registry.createKey(root + "\\Shell\\Convert\\Command"));
    registry.writeDefault(root + "\\Shell\\Convert", "&Comprimir con Vortel");
    EXPECT_EQ(registry.readDefault(root + "\\Shell\\Convert"), "&Comprimir con Vortel");
    // A key created without a default value reads back as empty.
    EXPECT_EQ(registry.readDefault(root), "");
    // In the user's part, which needs no administrator.
    HKEY user;
    // Opening the same name under HKEY_CURRENT_USER\Software\Classes shows the writes through the
    // classes root landed in the per-user part.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, ("Software\\Classes\\" + root).c_str(), 0, KEY_READ,
                            &user),
              ERROR_SUCCESS);
    RegCloseKey(user);
    EXPECT_TRUE(registry.deleteTree(root));
    EXPECT_FALSE(registry.keyExists(root + "\\Shell"));
    // Deleting a tree that is already gone returns false, and writing to it throws Error instead
    // of recreating the key.
    EXPECT_FALSE(registry.deleteTree(root));
    EXPECT_THROW(registry.writeDefault(root, "x"), Error);
}

// The fake system, but with the real HKEY_CLASSES_ROOT.
class RealRegistrySystem : public test::FakeSystem {
  public:
    Registry& classesRoot() override { return win32ClassesRoot(); }
};

TEST(Win32Registry, TheAssociationToggleRegistersAndRemovesForReal) {
    test::ScriptedHost host;
    RealRegistrySystem system;
    system.executable = "C:\\Mis Programas\\Vortel\\Vortel.exe";
    TPrincipal form(host, system);
    Registry& registry = win32ClassesRoot();
    // Clears these extension keys so the first click registers rather than unregisters.
    for (const char* key : {".dax", ".iso", ".lvt", ".cso"})
        registry.deleteTree(key);
    // The first click registers: .iso points at the Vortel.Zaduvuv class, whose command quotes
    // both the executable and %1. The second click removes the classes again.
    form.Menucontextual1.click();
    EXPECT_EQ(registry.readDefault(".iso"), "Vortel.Zaduvuv");
    EXPECT_EQ(registry.readDefault("Vortel.Zaduvuv\\Shell\\Convert\\Command"),
              "\"C:\\Mis Programas\\Vortel\\Vortel.exe\" \"%1\"");
    EXPECT_EQ(registry.readDefault("Vortel.DesZaduvuv"), "Imagen CISO");
    form.Menucontextual1.click();
    EXPECT_EQ(registry.readDefault(".iso"), "");
    EXPECT_FALSE(registry.keyExists("Vortel.Zaduvuv"));
    EXPECT_FALSE(registry.keyExists("Vortel.Listado"));
}

TEST(Win32Files, SettingsFileOnAWindowsPath) {
    test::TempDir temp;
    std::string path = temp.path().string() + "\\vortelcfg.ini";
    ASSERT_EQ(path[1], ':') << "a drive letter";
    writeProfileString(path, "CONFIGURACION", "UsoNC", "1");
    writeProfileString(path, "XTRAS", "SonidoFin", "C:\\P\\xtras\\convfin.wav");
    // Section and key match in any case: this write replaces UsoNC in place and keeps the spelling
    // already in the file.
    writeProfileString(path, "configuracion", "usonc", "0");
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}),
              "[CONFIGURACION]\r\nUsoNC=0\r\n[XTRAS]\r\nSonidoFin=C:\\P\\xtras\\convfin.wav\r\n");
    EXPECT_EQ(readProfileString(path, "xtras", "SONIDOFIN", ""), "C:\\P\\xtras\\convfin.wav");
    EXPECT_THROW(writeProfileString(temp.path().string() + "\\no\\x.ini", "A", "b", "c"),
                 ProfileWriteError);
}

TEST(Win32Files, TheProgramFolderEndsInABackslash) {
    test::ScriptedHost host;
    System& system = realSystem();
    TPrincipal form(host, system);
    std::string executable = system.executablePath();
    EXPECT_EQ(executable.substr(executable.size() - 4), ".exe");
    EXPECT_TRUE(system.fileExists(executable));
    EXPECT_NE(system.userConfigFolder().find("\\Vortel Zaduvuv\\"), std::string::npos);
}

}  // namespace
}  // namespace vz
