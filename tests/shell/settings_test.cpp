/*
 * Exercises how TPrincipal loads, saves and resets its settings file in a temporary folder used as
 * the program folder, with a scripted host answering dialogs and a fake system for the platform.
 * Tests create the form, change controls and close it to trigger the save, then read the file back
 * as raw bytes to check the exact CRLF layout and key order. Parameterized tables map stored
 * values to control states on load and check that each dialog's last folder survives a restart and
 * is cleared by reset. A second TPrincipal sharing the same host and system plays the restarted
 * program.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "forms/dispatch.h"
#include "shell/principal.h"
#include "support/scripted_host.h"
#include "support/tool_support.h"

namespace vz {
namespace {

class SettingsTest : public testing::Test {
  protected:
    // The constructor body runs after form is already built, so the form must read the executable
    // path only during create. Pointing it into dir makes the program folder, and with it the
    // settings file, resolve to the temp folder.
    SettingsTest() { system.executable = (dir / "vortel").string(); }
    std::string settings() const { return (dir / "vortelcfg.ini").string(); }
    void writeSettings(const std::string& text) {
        // The temporary stream writes and closes at the end of the statement. Binary mode keeps
        // the CRLF bytes unchanged on Windows.
        std::ofstream(settings(), std::ios::binary) << text;
    }
    std::string readSettings() const {
        std::ifstream in(settings(), std::ios::binary);
        // The extra parentheses stop the declaration from being read as a function declaration;
        // the braces supply the end iterator.
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    std::string sound() const { return (dir / "xtras" / "convfin.wav").string(); }

    test::TempDir dir;
    test::ScriptedHost host;
    test::FakeSystem system;
    TPrincipal form{host, system};
};

// The exact bytes of a full save: CONFIGURACION keys in this order, then XTRAS. The SonidoFin
// value is appended per test because it depends on the temp folder.
constexpr const char* kFullFile =
    "[CONFIGURACION]\r\nNivelCompresion=0\r\nUsoNC=1\r\nNCvideos=0\r\nNCaudio=0\r\nFrameNC=8192\r\n"
    "VerResumen=1\r\nMenuContextual=1\r\nExtensionDAX=1\r\nExtensionISODAX=0\r\nBorrarIso=0\r\n"
    "ApagaWin=0\r\nFormatoDAX=1\r\nFormatoCSO=0\r\nUsarZSO=0\r\n[XTRAS]\r\nReproSoundFin=0\r\n"
    "SonidoFin=";

// With no file, create treats the start as a first run. It registers the associations, which the
// fake counts as five shell notifications, and it checks the context-menu mark. Closing then
// writes every key.
TEST_F(SettingsTest, FirstRunRegistersAndTheCloseWritesAFullFile) {
    form.create("");
    EXPECT_TRUE(form.Menucontextual1.checked());
    EXPECT_EQ(system.shellNotifications, 5);
    EXPECT_EQ(form.endSoundPath(), sound());
    form.close();
    EXPECT_EQ(readSettings(), std::string(kFullFile) + sound() + "\r\n");
}

TEST_F(SettingsTest, AnEmptyFileGivesEveryDefaultAndRegistersNothing) {
    // A file that exists but is empty triggers no registration, so registration depends on the
    // file being absent, not on its contents. A missing SonidoFin key still yields the default
    // sound path.
    writeSettings("");
    form.create("");
    EXPECT_EQ(system.shellNotifications, 0);
    EXPECT_TRUE(form.Menucontextual1.checked());
    EXPECT_TRUE(form.formatodax.checked());
    EXPECT_EQ(form.suiComboBox1.text(), "0");
    EXPECT_EQ(form.editframe.text(), "8192");
    EXPECT_EQ(form.endSoundPath(), sound());
}

// name becomes the gtest parameter name, so it must be unique and use only letters, digits and
// underscores.
struct LoadCase {
    const char* name;
    std::string file;
    std::function<void(TPrincipal&)> check;
};

// Combines the settings fixture with a LoadCase parameter for each instance.
class Loading : public SettingsTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(Loading, AppliesTheStoredValues) {
    writeSettings(GetParam().file);
    form.create("");
    GetParam().check(form);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Loading,
    testing::Values(
        LoadCase{"both_formats_off", "[CONFIGURACION]\r\nFormatoDAX=0\r\nFormatoCSO=0\r\n",
                 [](TPrincipal& f) {
                     // With both formats off, neither box is checked and the output label keeps
                     // its DAX caption.
                     EXPECT_FALSE(f.formatodax.checked());
                     EXPECT_FALSE(f.formatocso.checked());
                     EXPECT_EQ(f.Label2.caption(), "Salida (Archivo DAX):");
                 }},
        LoadCase{"both_formats_on", "[CONFIGURACION]\r\nFormatoDAX=1\r\nFormatoCSO=1\r\n",
                 [](TPrincipal& f) {
                     // With both formats on, CSO wins, DAX is unchecked and the label follows CSO.
                     EXPECT_TRUE(f.formatocso.checked());
                     EXPECT_FALSE(f.formatodax.checked());
                     EXPECT_EQ(f.Label2.caption(), "Salida (Archivo CSO):");
                 }},
        LoadCase{"level_twelve", "[CONFIGURACION]\r\nNivelCompresion=12\r\n",
                 [](TPrincipal& f) { EXPECT_EQ(f.suiComboBox1.text(), "12"); }},
        LoadCase{"level_hex", "[CONFIGURACION]\r\nNivelCompresion=$A\r\n",
                 [](TPrincipal& f) { EXPECT_EQ(f.suiComboBox1.text(), "10"); }},
        LoadCase{"frame_abc", "[CONFIGURACION]\r\nFrameNC=abc\r\n",
                 [](TPrincipal& f) { EXPECT_EQ(f.editframe.text(), "8192"); }},
        LoadCase{"boolean_words", "[CONFIGURACION]\r\nUsoNC=true\r\nNCvideos=2\r\nNCaudio=0x1\r\n",
                 [](TPrincipal& f) {
                     // UsoNC's default is already checked, so "true" proves nothing on its own.
                     // NCvideos and NCaudio default to unchecked, so the decimal 2 and the hex 0x1
                     // are what check them: any non-zero number counts.
                     EXPECT_TRUE(f.areasNC.checked());
                     EXPECT_TRUE(f.areasNCvideos.checked());
                     EXPECT_TRUE(f.areasNCaudio.checked());
                 }},
        LoadCase{"word_true_is_the_default",
                 "[CONFIGURACION]\r\nVerResumen=true\r\nBorrarIso=true\r\n",
                 [](TPrincipal& f) {
                     // "true" leaves each box at its default: checked for VerResumen, unchecked
                     // for BorrarIso. The word is not read as a boolean here.
                     EXPECT_TRUE(f.pausaresumen.checked());
                     EXPECT_FALSE(f.BorrarIsoFin.checked());
                 }},
        LoadCase{"both_dax_marks", "[CONFIGURACION]\r\nExtensionDAX=1\r\nExtensionISODAX=1\r\n",
                 [](TPrincipal& f) {
                     // Load does not make the two extension marks exclusive; both stay checked.
                     EXPECT_TRUE(f.DAX1.checked());
                     EXPECT_TRUE(f.ISODAX1.checked());
                 }},
        LoadCase{"empty_sound", "[XTRAS]\r\nSonidoFin=\r\n",
                 [](TPrincipal& f) { EXPECT_EQ(f.endSoundPath(), ""); }},
        LoadCase{
            "old_sound_kept", "[XTRAS]\r\nSonidoFin=/old/place/xtras/convfin.wav\r\n",
            [](TPrincipal& f) { EXPECT_EQ(f.endSoundPath(), "/old/place/xtras/convfin.wav"); }},
        LoadCase{"cso_then_nc_chain",
                 "[CONFIGURACION]\r\nFormatoCSO=1\r\nUsoNC=0\r\nNCvideos=1\r\n",
                 [](TPrincipal& f) {
                     // CSO output forces NC areas on and locks the box, overriding UsoNC=0. The
                     // frame label and field stay enabled, and the mode stays compress.
                     EXPECT_TRUE(f.formatocso.checked());
                     EXPECT_TRUE(f.mcom.checked());
                     EXPECT_TRUE(f.areasNC.checked());
                     EXPECT_FALSE(f.areasNC.enabled());
                     EXPECT_TRUE(f.Label5.enabled());
                     EXPECT_TRUE(f.editframe.enabled());
                 }},
        LoadCase{"zso_with_cso", "[CONFIGURACION]\r\nFormatoCSO=1\r\nUsarZSO=1\r\n",
                 [](TPrincipal& f) {
                     // With ZSO chosen, the CSO box and the labels take ZSO captions. The
                     // conversion caption reads DAX to ZSO when CSO is checked and ZSO to DAX
                     // otherwise, as the next two cases show.
                     EXPECT_TRUE(f.usarZso.checked());
                     EXPECT_TRUE(f.formatocso.checked());
                     EXPECT_EQ(f.formatocso.caption(), "*.ZSO");
                     EXPECT_EQ(f.Label2.caption(), "Salida (Archivo ZSO):");
                     EXPECT_EQ(f.mtrans.caption(), ".DAX -> .ZSO");
                 }},
        LoadCase{"zso_with_dax", "[CONFIGURACION]\r\nUsarZSO=1\r\n",
                 [](TPrincipal& f) {
                     EXPECT_TRUE(f.formatodax.checked());
                     EXPECT_EQ(f.formatocso.caption(), "*.ZSO");
                     EXPECT_EQ(f.Label2.caption(), "Salida (Archivo DAX):");
                     EXPECT_EQ(f.mtrans.caption(), ".ZSO -> .DAX");
                 }},
        LoadCase{"zso_with_both_formats_off",
                 "[CONFIGURACION]\r\nFormatoDAX=0\r\nFormatoCSO=0\r\nUsarZSO=1\r\n",
                 [](TPrincipal& f) {
                     EXPECT_FALSE(f.formatocso.checked());
                     EXPECT_EQ(f.formatocso.caption(), "*.ZSO");
                     EXPECT_EQ(f.Label2.caption(), "Salida (Archivo DAX):");
                     EXPECT_EQ(f.mtrans.caption(), ".ZSO -> .DAX");
                 }},
        LoadCase{"zso_then_nc_chain",
                 "[CONFIGURACION]\r\nFormatoCSO=1\r\nUsoNC=0\r\nNCvideos=1\r\nUsarZSO=1\r\n",
                 [](TPrincipal& f) {
                     EXPECT_EQ(f.Label2.caption(), "Salida (Archivo ZSO):");
                     EXPECT_FALSE(f.areasNC.enabled());
                     EXPECT_TRUE(f.Label5.enabled());
                     EXPECT_TRUE(f.editframe.enabled());
                 }},
        LoadCase{"menu_mark_only", "[CONFIGURACION]\r\nMenuContextual=0\r\n",
                 [](TPrincipal& f) { EXPECT_FALSE(f.Menucontextual1.checked()); }}),
    [](const testing::TestParamInfo<LoadCase>& param) { return std::string(param.param.name); });

// Known and unknown keys already in the file keep their place at the top of their section, and the
// written keys follow them. rfind(..., 0) == 0 checks that the saved text starts with the expected
// bytes.
TEST_F(SettingsTest, SaveKeepsRutaUsbAndUnknownKeys) {
    writeSettings(
        "[CONFIGURACION]\r\nRutaUSB=/media/psp/daxziso.ini\r\nOtra=x\r\n[MIA]\r\nk=v\r\n");
    form.create("");
    form.suiComboBox1.setText("7");
    form.close();
    std::string saved = readSettings();
    EXPECT_EQ(
        saved.rfind(
            "[CONFIGURACION]\r\nRutaUSB=/media/psp/daxziso.ini\r\nOtra=x\r\nNivelCompresion=7\r\n",
            0),
        0u)
        << saved;
    // An unknown section stays in place ahead of the XTRAS section.
    EXPECT_NE(saved.find("[MIA]\r\nk=v\r\n[XTRAS]\r\n"), std::string::npos) << saved;
}

TEST_F(SettingsTest, AnEmptiedLevelStopsTheSaveAndTheWindowStaysOpen) {
    writeSettings("[CONFIGURACION]\r\nUsoNC=1\r\n");
    form.create("");
    form.setVisible(true);
    // The NC box is unchecked, so UsoNC=0 is written before the emptied frame field is reached.
    form.areasNC.setChecked(false);
    form.editframe.setText("");
    // dispatch returns false when the close raises an error. The error reaches the host and the
    // close is abandoned.
    EXPECT_FALSE(dispatch(host, [&] { form.close(); }));
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], "'' is not a valid integer value");
    EXPECT_FALSE(form.closed());
    std::string saved = readSettings();
    // The save writes keys to the file one at a time, so those before the bad value are already on
    // disk and the rest are missing.
    EXPECT_NE(saved.find("UsoNC=0"), std::string::npos) << "keys before it are written";
    EXPECT_EQ(saved.find("FrameNC"), std::string::npos) << "the save stops there";
}

TEST_F(SettingsTest, AnUnwritableFileIsReportedAndTheWindowStillCloses) {
    form.create("");
    // A directory at the settings path makes the write fail.
    std::filesystem::create_directory(settings());  // a folder where the file should be
    form.close();
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], "Unable to write to " + settings());
    // Unlike an invalid value, a failed write is reported but does not stop the close.
    EXPECT_TRUE(form.closed());
}

TEST_F(SettingsTest, AnInstalledCopyKeepsItsSettingsInTheUsersFolder) {
    // When the program folder can't be written, settings go to system.configFolder. Plain
    // concatenation requires that folder to end with a separator.
    system.programFolderWritable = false;
    form.create("");
    form.close();
    EXPECT_FALSE(std::filesystem::exists(settings()));
    EXPECT_TRUE(std::filesystem::exists(system.configFolder + "vortelcfg.ini"));
    EXPECT_EQ(form.settingsPath(), system.configFolder + "vortelcfg.ini");
}

TEST_F(SettingsTest, AnInstalledCopyNeverWritesItsFolderEvenWhenItCould) {
    // An installed copy uses the user's folder even when the program folder is writable. The reset
    // later deletes that same file.
    system.installed = true;  // run by root, to whom the program folder is writable
    form.create("");
    form.close();
    EXPECT_FALSE(std::filesystem::exists(settings()));
    EXPECT_TRUE(std::filesystem::exists(system.configFolder + "vortelcfg.ini"));
    form.Restablecervalorespordefecto1.click();
    EXPECT_FALSE(std::filesystem::exists(system.configFolder + "vortelcfg.ini"))
        << "the reset deletes the file the copy uses";
}

TEST_F(SettingsTest, ResetInDescomprimirReturnsToComprimirAndEmptiesThePaths) {
    writeSettings("[CONFIGURACION]\r\nRutaUSB=x\r\n");
    form.create("");
    // Switches to decompress mode, whose reset behaviour differs from compress mode, as the last
    // test shows.
    form.mdes.click();
    form.editiso.setText("a.dax");
    form.suiComboBox1.setText("9");
    form.areasNCvideos.setChecked(true);
    form.ISODAX1.click();
    form.setEndSoundPath("/otro.wav");
    form.Restablecervalorespordefecto1.click();
    EXPECT_TRUE(form.mcom.checked());
    EXPECT_EQ(form.editiso.text(), "");
    EXPECT_EQ(form.suiComboBox1.text(), "0");
    EXPECT_FALSE(form.areasNCvideos.checked());
    EXPECT_TRUE(form.areasNC.enabled());
    EXPECT_TRUE(form.DAX1.checked());
    EXPECT_EQ(form.endSoundPath(), sound());
    // Reset deletes the settings file. The save on close then rewrites it without RutaUSB, unlike
    // an ordinary save, which keeps that key.
    EXPECT_FALSE(std::filesystem::exists(settings()));
    form.close();
    EXPECT_EQ(readSettings().find("RutaUSB"), std::string::npos);
}

// purpose names both the subfolder and the test instance. dialog is the name the host records for
// the dialog that should open.
struct FolderCase {
    const char* purpose;
    const char* dialog;
    std::function<void(TPrincipal&)> use;
};

class RememberedFolders : public SettingsTest, public testing::WithParamInterface<FolderCase> {};

// A dialog opens, after a restart, in the folder of the file last chosen for its purpose,
// and the options' own load and save keep that folder.
TEST_P(RememberedFolders, SurviveASaveAndALoad) {
    const FolderCase& c = GetParam();
    // Each purpose gets its own subfolder, so a case can't pass by reading another dialog's
    // folder.
    std::filesystem::create_directory(dir / c.purpose);
    const std::string chosen = (dir / c.purpose / "elegido.ini").string();
    std::ofstream(chosen) << "";
    form.create("");
    // The host returns this file from the next dialog it is asked to show.
    host.fileAnswers.push_back(chosen);
    c.use(form);
    form.close();

    // A second form on the same host and system reads the file the first one wrote, just as a
    // restart would.
    TPrincipal again(host, system);
    again.create("");
    c.use(again);
    ASSERT_EQ(host.fileDialogs.back().name, c.dialog);
    // Strips the file name and keeps the trailing separator: ".../inputs/elegido.ini" gives
    // ".../inputs/".
    const std::string folder = chosen.substr(0, chosen.size() - std::string("elegido.ini").size());
    EXPECT_EQ(host.fileDialogs.back().initialFolder, folder);
    EXPECT_NE(readSettings().find("[CARPETAS]"), std::string::npos);

    again.Restablecervalorespordefecto1.click();
    c.use(again);
    // After reset, the dialog's remembered folder is empty.
    EXPECT_EQ(host.fileDialogs.back().initialFolder, "") << "the reset forgets them";
}

INSTANTIATE_TEST_SUITE_P(
    Table, RememberedFolders,
    testing::Values(
        FolderCase{"inputs", "IsoDialog", [](TPrincipal& f) { f.SpeedButton1.click(); }},
        FolderCase{"outputs", "DaxDialog", [](TPrincipal& f) { f.SpeedButton2.click(); }},
        FolderCase{"logs", "SaveDialog1",
                   [](TPrincipal& f) {
                       // SpeedButton3 starts disabled, so crealog is checked first to make the
                       // click reach its dialog.
                       f.crealog.setChecked(true);
                       f.SpeedButton3.click();
                   }},
        FolderCase{"lists", "OpenLVT", [](TPrincipal& f) { f.botonOpenLVT.click(); }},
        FolderCase{"loader", "IniDialog",
                   [](TPrincipal& f) { f.CrearConfiguracionDAXZISOINI1.click(); }},
        FolderCase{"sounds", "OpenSound", [](TPrincipal& f) { f.SonidoalTerminar1.click(); }}),
    [](const testing::TestParamInfo<FolderCase>& param) {
        return std::string(param.param.purpose);
    });

TEST_F(SettingsTest, InputsAndOutputsKeepTheirOwnFolders) {
    form.create("");
    // Answers are used in order: the ISO goes to the input dialog and the DAX to the output
    // dialog.
    host.fileAnswers = {"/juegos/juego.iso", "/comprimidos/juego.dax"};
    form.SpeedButton1.click();
    form.SpeedButton2.click();
    form.mdes.click();  // the ISO dialog now picks outputs
    form.SpeedButton2.click();
    EXPECT_EQ(host.fileDialogs.back().name, "IsoDialog");
    // In decompress mode the output button opens IsoDialog, preset with the last input ISO
    // including its folder.
    EXPECT_EQ(host.fileDialogs.back().presetFileName, "/juegos/juego.iso")
        << "a preset with a folder opens there, as the system's dialog does";
    form.mcom.click();
    form.SpeedButton1.click();
    // Back in compress mode, each button opens in its own remembered folder, not the one last used
    // by the other.
    EXPECT_EQ(host.fileDialogs.back().initialFolder, "/juegos/");
    form.SpeedButton2.click();
    EXPECT_EQ(host.fileDialogs.back().initialFolder, "/comprimidos/");
}

TEST_F(SettingsTest, TheZsoChoiceIsKeptAcrossARestartAndTheReset) {
    form.create("");
    form.usarZso.click();
    form.formatocso.click();
    form.Restablecervalorespordefecto1.click();
    // Reset restores the other options but leaves the ZSO choice and the CSO format as they are.
    EXPECT_TRUE(form.usarZso.checked()) << "the reset leaves the format";
    form.close();
    EXPECT_NE(readSettings().find("FormatoCSO=1\r\nUsarZSO=1\r\n"), std::string::npos)
        << readSettings();

    TPrincipal again(host, system);
    again.create("");
    EXPECT_TRUE(again.usarZso.checked());
    EXPECT_EQ(again.formatocso.caption(), "*.ZSO");
    EXPECT_EQ(again.Label2.caption(), "Salida (Archivo ZSO):");
    // ASSERT stops the test here, so a null format is never dereferenced on the next line.
    ASSERT_NE(again.format(), nullptr);
    EXPECT_EQ(again.format()->format, Format::Zso);
}

TEST_F(SettingsTest, ResetInComprimirKeepsThePaths) {
    form.create("");
    form.editiso.setText("a.iso");
    // In compress mode, reset keeps the input path; only decompress mode clears it.
    form.Restablecervalorespordefecto1.click();
    EXPECT_EQ(form.editiso.text(), "a.iso");
}

}  // namespace
}  // namespace vz
