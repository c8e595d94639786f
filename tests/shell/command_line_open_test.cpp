/*
 * Runs TPrincipal::create on one command-line argument, built inside a temporary folder, and
 * checks how the form sets up the job from it. Each OpenCase row gives the file to create: a file,
 * a folder, nothing, or an empty argument. It also says which settings the config file beside the
 * executable stores, and gives a check that runs on the form afterwards. The fixture writes that
 * config before any test body runs, so the settings are on disk when create is called. A second
 * test checks that the not-found warning is posted during create and only appears once the host
 * runs its posted work.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/principal.h"
#include "support/scripted_host.h"
#include "support/tool_support.h"

namespace vz {
namespace {

// One table row. The name doubles as the gtest case name, so it may hold only letters, digits and
// underscores.
struct OpenCase {
    const char* name;
    std::string file;  // created in the test folder; "" for an empty argument
    // When true, the config gets a FormatoCSO=1 line under the section header.
    bool storedCso;
    // Receives the form after create and the full path that was passed, or "" for the
    // empty-argument row.
    std::function<void(TPrincipal&, const std::string& path)> check;
    // Kept last with a default so only the rows that need UsarZSO=1 have to spell it out; the line
    // is written after the FormatoCSO one.
    bool storedZso = false;
};

class CommandLineOpen : public testing::TestWithParam<OpenCase> {
  protected:
    CommandLineOpen() {
        // The members are already built when this body runs, so the executable path and config are
        // set after the form exists but before the test calls create.
        system.executable = (dir / "vortel").string();
        // The section header is written even when both flags are off, giving a config with no
        // keys; each set flag adds its own CRLF-ended line.
        std::ofstream(dir / "vortelcfg.ini") << "[CONFIGURACION]\r\n"
                                             << (GetParam().storedCso ? "FormatoCSO=1\r\n" : "")
                                             << (GetParam().storedZso ? "UsarZSO=1\r\n" : "");
    }
    // Declared first, so it is built before, and destroyed after, the form that reads its files.
    test::TempDir dir;
    test::ScriptedHost host;
    test::FakeSystem system;
    // Initialised after host and system because members are built in declaration order.
    TPrincipal form{host, system};
};

TEST_P(CommandLineOpen, PreparesTheJob) {
    std::string path;
    // An empty file name leaves path empty, so create receives "".
    if (!GetParam().file.empty()) {
        path = (dir / GetParam().file).string();
        // These two names become directories. "carpeta.iso" checks that a folder named like an
        // image is not opened, and "isos" checks that a folder of images is opened.
        if (GetParam().file == "carpeta.iso" || GetParam().file == "isos") {
            std::filesystem::create_directory(path);
        } else if (GetParam().file != "falta.iso") {
            // Every other file gets the same four lines. For the .LVT row they are read in pairs,
            // giving two grid rows whose second row holds b.dax.
            std::ofstream(path, std::ios::binary) << "a.iso\r\na.dax\r\nb.iso\r\nb.dax\r\n";
        }
    }
    // Created in b, a order, with one .cso among them, so the check can see sorting and that only
    // .iso names are taken.
    if (GetParam().file == "isos") {
        for (const char* name : {"b.iso", "a.iso", "a.cso"})
            std::ofstream(dir / "isos" / name) << "x";
    }
    form.create(path);
    // None of the rows, including the ignored ones, may report an error through the host.
    EXPECT_TRUE(host.errors.empty());
    GetParam().check(form, path);
}

// Shared check for arguments that open nothing: no input path, Comprimir still selected, and batch
// mode off.
void untouched(TPrincipal& f, const std::string&) {
    EXPECT_EQ(f.editiso.text(), "");
    EXPECT_TRUE(f.mcom.checked());
    EXPECT_FALSE(f.usarlotes.checked());
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineOpen,
    testing::Values(OpenCase{"dax", "juego.dax", false,
                             [](TPrincipal& f, const std::string& p) {
                                 // A .dax opens in mdes with DAX chosen. Output and ini replace
                                 // the last four characters, so ".../juego.dax" gives
                                 // ".../juego.iso" and ".../juego.ini", and no log path is set.
                                 EXPECT_TRUE(f.mdes.checked());
                                 EXPECT_TRUE(f.formatodax.checked());
                                 EXPECT_EQ(f.Label1.caption(), "Entrada (Archivo DAX):");
                                 EXPECT_EQ(f.editiso.text(), p);
                                 EXPECT_EQ(f.editdax.text(), p.substr(0, p.size() - 4) + ".iso");
                                 EXPECT_EQ(f.editini.text(), p.substr(0, p.size() - 4) + ".ini");
                                 EXPECT_EQ(f.editlog.text(), "");
                             }},
                    OpenCase{"dax_any_case_from_cso", "juego.Dax", true,
                             [](TPrincipal& f, const std::string& p) {
                                 // The extension is matched in any case, and a stored CSO format
                                 // gives way to DAX.
                                 EXPECT_TRUE(f.formatodax.checked());
                                 EXPECT_TRUE(f.mdes.checked());
                                 EXPECT_EQ(f.editiso.text(), p);
                             }},
                    OpenCase{"iso_with_cso_stored", "juego.iso", true,
                             [](TPrincipal& f, const std::string& p) {
                                 // An .iso keeps the stored format and stays in Comprimir. For
                                 // ".../juego.iso" the row expects ".../juego.dax",
                                 // ".../juego.txt" and ".../juego.ini".
                                 EXPECT_TRUE(f.formatocso.checked());
                                 EXPECT_TRUE(f.mcom.checked());
                                 std::string base = p.substr(0, p.size() - 4);
                                 EXPECT_EQ(f.editdax.text(), base + ".dax");
                                 EXPECT_EQ(f.editlog.text(), base + ".txt");
                                 EXPECT_EQ(f.editini.text(), base + ".ini");
                             }},
                    OpenCase{"list", "trabajos.LVT", false,
                             [](TPrincipal& f, const std::string&) {
                                 // The upper-case .LVT fills the batch grid from the file's line
                                 // pairs and opens the batch panel.
                                 EXPECT_TRUE(f.usarlotes.checked());
                                 EXPECT_FALSE(f.PaneLotes.collapsed());
                                 EXPECT_EQ(f.suiStringGrid1.rowCount(), 2);
                                 EXPECT_EQ(f.suiStringGrid1.cell(1, 1), "b.dax");
                             }},
                    OpenCase{"cso", "juego.cso", false,
                             [](TPrincipal& f, const std::string& p) {
                                 EXPECT_TRUE(f.formatocso.checked());
                                 EXPECT_TRUE(f.mdes.checked());
                                 EXPECT_EQ(f.Label1.caption(), "Entrada (Archivo CSO):");
                                 EXPECT_EQ(f.editdax.text(), p.substr(0, p.size() - 4) + ".iso");
                             }},
                    OpenCase{"zso_chooses_zso", "juego.zso", false,
                             [](TPrincipal& f, const std::string& p) {
                                 // A .zso sets both usarZso and formatocso, and the captions
                                 // switch to the ZSO wording.
                                 EXPECT_TRUE(f.usarZso.checked());
                                 EXPECT_TRUE(f.formatocso.checked());
                                 EXPECT_EQ(f.formatocso.caption(), "*.ZSO");
                                 EXPECT_TRUE(f.mdes.checked());
                                 EXPECT_EQ(f.Label1.caption(), "Entrada (Archivo ZSO):");
                                 EXPECT_EQ(f.BorrarIsoFin.caption(), "Borrar .ZSO");
                                 EXPECT_EQ(f.editiso.text(), p);
                                 EXPECT_EQ(f.editdax.text(), p.substr(0, p.size() - 4) + ".iso");
                             }},
                    OpenCase{"zso_any_case_from_cso", "juego.ZSO", true,
                             [](TPrincipal& f, const std::string&) {
                                 EXPECT_TRUE(f.usarZso.checked());
                                 EXPECT_TRUE(f.mdes.checked());
                                 EXPECT_EQ(f.Label1.caption(), "Entrada (Archivo ZSO):");
                             }},
                    OpenCase{"cso_chooses_cso_over_a_stored_zso", "juego.cso", true,
                             [](TPrincipal& f, const std::string&) {
                                 // An explicit .cso clears a stored UsarZSO, so the format box
                                 // caption returns to "*.CSO".
                                 EXPECT_FALSE(f.usarZso.checked());
                                 EXPECT_EQ(f.formatocso.caption(), "*.CSO");
                                 EXPECT_TRUE(f.mdes.checked());
                                 EXPECT_EQ(f.Label1.caption(), "Entrada (Archivo CSO):");
                             },
                             true},
                    OpenCase{"dax_keeps_a_stored_zso", "juego.dax", false,
                             [](TPrincipal& f, const std::string&) {
                                 // A .dax does not clear a stored UsarZSO, so the conversion
                                 // caption reads ZSO.
                                 EXPECT_TRUE(f.usarZso.checked());
                                 EXPECT_TRUE(f.mdes.checked());
                                 EXPECT_EQ(f.mtrans.caption(), ".ZSO -> .DAX");
                             },
                             true},
                    OpenCase{"folder_of_images", "isos", true,
                             [](TPrincipal& f, const std::string& p) {
                                 // Builds the expected full path of a file inside the opened
                                 // folder.
                                 auto in = [&](const char* name) {
                                     return (std::filesystem::path(p) / name).string();
                                 };
                                 // Only the two .iso files become rows, sorted by name. Each is
                                 // paired with a .cso output because the row stores FormatoCSO;
                                 // a.cso is not listed as an input.
                                 EXPECT_EQ(test::gridRows(f.suiStringGrid1),
                                           (test::Rows{{in("a.iso"), in("a.cso")},
                                                       {in("b.iso"), in("b.cso")}}));
                                 EXPECT_TRUE(f.usarlotes.checked());
                                 EXPECT_FALSE(f.PaneLotes.collapsed());
                             }},
                    OpenCase{"unknown_extension", "notas.txt", false, untouched},
                    OpenCase{"folder", "carpeta.iso", false, untouched},
                    OpenCase{"missing_file", "falta.iso", false, untouched},
                    OpenCase{"empty_argument", "", false, untouched}),
    [](const testing::TestParamInfo<OpenCase>& param) { return std::string(param.param.name); });

// The missing file sits in a folder with a space in its name that is never created. The argument
// must appear unchanged in the warning text.
TEST(CommandLineOpenMessage, AFileThatIsNotThereIsSaidOnceTheWindowIsUp) {
    test::TempDir dir;
    test::ScriptedHost host;
    test::FakeSystem system;
    system.executable = (dir / "vortel").string();
    // An empty config, so the form starts from its defaults.
    std::ofstream(dir / "vortelcfg.ini") << "";
    // Exists, so the .txt case covers an unknown extension rather than a missing file.
    std::ofstream(dir / "notas.txt") << "";
    struct Case {
        std::string argument;
        std::size_t messages;
    };
    for (const Case& c : {Case{(dir / "Mis Juegos" / "falta.iso").string(), 1}, Case{"", 0},
                          Case{(dir / "notas.txt").string(), 0}}) {
        // The host is shared by all cases, so its recorded messages are cleared per case.
        host.messages.clear();
        TPrincipal form{host, system};
        form.create(c.argument);
        // create itself must show nothing; the warning waits for the window.
        EXPECT_TRUE(host.messages.empty()) << "not before the window shows";
        // Runs the work create posted, which is where the warning is raised.
        host.runPosted();
        ASSERT_EQ(host.messages.size(), c.messages) << c.argument;
        if (c.messages == 0)
            continue;
        EXPECT_EQ(host.messages[0].caption, "Abrir Archivo");
        // Fixed text, a newline, then the argument exactly as given.
        EXPECT_EQ(host.messages[0].text, "No se encuentra el archivo:\n" + c.argument);
        EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);
        // The path that was not found is not kept as the input.
        EXPECT_EQ(form.editiso.text(), "");
    }
}

}  // namespace
}  // namespace vz
