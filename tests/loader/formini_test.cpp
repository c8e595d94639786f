/*
 * Tests the window that writes a configuration INI to the path held in the main window's editini
 * field, when botonini is clicked. The fixture creates the main window first, builds Tformini on
 * its editini and registers it with setConfigurationForm, so the menu command shows this same
 * instance. Tests check the whole file written by an untouched window byte for byte, and single
 * choices line by line. They also cover radio grouping, rejection of typed keys, replacement of an
 * existing file, a failed write, and the menu path driven through the scripted host's file dialog
 * and modal hook.
 */
#include "loader/formini.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "forms/dispatch.h"
#include "shell/principal.h"
#include "support/scripted_host.h"
#include "support/tool_support.h"

namespace vz {
namespace {

// The exact text an untouched window writes: CRLF endings, a blank after each "=", and blank lines
// after the header and each section name. Any change in spacing fails the comparison.
constexpr const char* kWorkedExample =
    "####### Vortel Zaduvuv generated file #######\r\n"
    "\r\n"
    "[EMULATION]\r\n"
    "\r\n"
    "mode= DIRECTLOAD\r\n"
    "f0emu= false\r\n"
    "f1emu= false\r\n"
    "usebootbin= false\r\n"
    "\r\n"
    "[DISCTYPE]\r\n"
    "\r\n"
    "iso= GAME\r\n"
    "umd= GAME\r\n"
    "\r\n"
    "[REGION]\r\n"
    "\r\n"
    "override= false\r\n"
    "game= FREE\r\n"
    "video= FREE\r\n"
    "audio= FREE\r\n"
    "\r\n"
    "[MISC]\r\n"
    "\r\n"
    "speed= 333\r\n"
    "updateicon= REMOVE\r\n"
    "allocatetables= false\r\n";

class FormIniTest : public testing::Test {
  protected:
    FormIniTest() {
        system.executable = (dir / "vortel").string();
        form.create("");
        form.setConfigurationForm(formini);
    }
    // Read in binary so the CRLF endings are compared as written.
    std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    std::string at(const char* name) { return (dir / name).string(); }
    void pressOk(const char* file) {
        form.editini.setText(at(file));
        formini.botonini.click();
    }

    test::TempDir dir;
    test::ScriptedHost host;
    test::FakeSystem system;
    TPrincipal form{host, system};
    // Declared after form, so form.editini already exists when it is bound here.
    Tformini formini{form.editini};
};

// OK also closes the window after writing.
TEST_F(FormIniTest, InitialStatesWriteTheWorkedExampleByteForByte) {
    formini.open();
    pressOk("juego.ini");
    EXPECT_EQ(read(at("juego.ini")), kWorkedExample);
    EXPECT_TRUE(formini.closed());
}

struct ValueCase {
    const char* name;
    std::function<void(Tformini&)> pick;
    const char* line;
};

class Values : public FormIniTest, public testing::WithParamInterface<ValueCase> {};

TEST_P(Values, BecomeTheirLines) {
    GetParam().pick(formini);
    pressOk("juego.ini");
    std::string text = read(at("juego.ini"));
    // The CRLF on both sides makes this a whole-line match: "mode= " must appear with an empty
    // value and does not match inside "mode= OFF".
    EXPECT_NE(text.find(std::string("\r\n") + GetParam().line + "\r\n"), std::string::npos) << text;
}

// juegoñ becomes JUEGOñ because only ASCII letters are upper-cased. Text set directly, such as
// "33", is written as it stands. An unknown mode with no earlier OK leaves the value empty.
INSTANTIATE_TEST_SUITE_P(
    Table, Values,
    testing::Values(
        ValueCase{"mphgl_loadexec", [](Tformini& f) { f.combomode.setItemIndex(9); },
                  "mode= MPHGLOADEXEC"},
        ValueCase{"umdemulator", [](Tformini& f) { f.combomode.setItemIndex(5); },
                  "mode= ORIGINALUME"},
        ValueCase{"runumd_direct", [](Tformini& f) { f.combomode.setItemIndex(12); },
                  "mode= RUNUMD"},
        ValueCase{"off", [](Tformini& f) { f.combomode.setItemIndex(0); }, "mode= OFF"},
        ValueCase{"speed_266", [](Tformini& f) { f.combocpuspeed.setItemIndex(1); }, "speed= 266"},
        ValueCase{"speed_short_text", [](Tformini& f) { f.combocpuspeed.setText("33"); },
                  "speed= 33"},
        ValueCase{"memstick", [](Tformini& f) { f.comboupdater.setItemIndex(2); },
                  "updateicon= MEMSTICK"},
        ValueCase{"japan", [](Tformini& f) { f.comborgame.setItemIndex(1); }, "game= JAPAN"},
        ValueCase{"europe_audio", [](Tformini& f) { f.comboraudio.setItemIndex(3); },
                  "audio= EUROPE"},
        ValueCase{"umd_video", [](Tformini& f) { f.comboumd.setItemIndex(1); }, "umd= VIDEO"},
        ValueCase{"only_ascii_upper_cased", [](Tformini& f) { f.comboiso.setText("juegoñ"); },
                  "iso= JUEGOñ"},
        ValueCase{"boot_on", [](Tformini& f) { f.radiobootON.click(); }, "usebootbin= true"},
        ValueCase{"override_on", [](Tformini& f) { f.radioregionON.click(); }, "override= true"},
        ValueCase{"flash1_on", [](Tformini& f) { f.radiofl1ON.click(); }, "f1emu= true"},
        ValueCase{"tables_on", [](Tformini& f) { f.radiotablesON.click(); },
                  "allocatetables= true"},
        ValueCase{"unknown_mode_before_any_ok", [](Tformini& f) { f.combomode.setText("Otro"); },
                  "mode= "}),
    [](const testing::TestParamInfo<ValueCase>& param) { return std::string(param.param.name); });

// Each ON/OFF pair is a group of its own: ticking two ON buttons clears neither, and the tables
// pair keeps its OFF default.
TEST_F(FormIniTest, PairsAreGroupsOfTheirOwn) {
    formini.radiobootON.click();
    formini.radiofl0ON.click();
    EXPECT_TRUE(formini.radiobootON.checked());
    EXPECT_FALSE(formini.radiobootOFF.checked());
    EXPECT_TRUE(formini.radiofl0ON.checked());
    EXPECT_TRUE(formini.radiotablesOFF.checked());
}

// Item 4 writes MPHGL. After text that matches no item, the second file still carries MPHGL rather
// than an empty value.
TEST_F(FormIniTest, AnUnknownModeKeepsTheLastValue) {
    formini.combomode.setItemIndex(4);
    pressOk("uno.ini");
    formini.combomode.setText("nada de eso");
    pressOk("dos.ini");
    EXPECT_NE(read(at("dos.ini")).find("mode= MPHGL\r\n"), std::string::npos);
}

TEST_F(FormIniTest, EveryTypedCharacterIsDiscarded) {
    for (ComboBox* combo :
         {&formini.combocpuspeed, &formini.combomode, &formini.comboiso, &formini.comboumd,
          &formini.comboupdater, &formini.comborgame, &formini.comborvideo, &formini.comboraudio}) {
        // Typed keys are swallowed by every combo, while setText in the value table still changes
        // the text.
        for (char key : {'a', '1', ' '})
            EXPECT_EQ(combo->typeCharacter(key), '\0') << combo->name();
    }
}

TEST_F(FormIniTest, AnExistingFileIsReplacedEntirely) {
    // Opened in text mode, which leaves the bytes unchanged on POSIX. None of the old content may
    // remain after OK.
    std::ofstream(at("juego.ini")) << "[OLD]\r\nmucho=texto viejo que no debe quedar\r\n";
    pressOk("juego.ini");
    EXPECT_EQ(read(at("juego.ini")), kWorkedExample);
}

#ifndef _WIN32  // the file-size limit that makes the write fail is POSIX's
TEST_F(FormIniTest, AFailedWriteKeepsTheOldFileAndTheWindowOpen) {
    std::ofstream(at("juego.ini")) << "vieja";
    formini.open();
    form.editini.setText(at("juego.ini"));
    bool handled = true;
    // A 100-byte limit is smaller than the file to be written, so the write fails partway. handled
    // starts true, so the check below proves dispatch reported the error.
    test::withFileSizeLimit(100,
                            [&] { handled = dispatch(host, [&] { formini.botonini.click(); }); });
    EXPECT_FALSE(handled);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_NE(host.errors[0].find(at("juego.ini")), std::string::npos);
    // The old content survives, and the window stays open and visible so the user can retry.
    EXPECT_EQ(read(at("juego.ini")), "vieja");
    EXPECT_FALSE(formini.closed());
    EXPECT_TRUE(formini.visible());
}
#endif

TEST_F(FormIniTest, MenuCommandShowsTheWindowAndEmptiesTheField) {
    form.editini.setText("/psp/juego.ini");
    host.fileAnswers.push_back(at("nuevo.ini"));
    // Runs while the window is modal: the chosen path is already in editini, and OK writes it.
    host.whileModal = [&](Form& shown) {
        EXPECT_EQ(&shown, &formini);
        EXPECT_EQ(form.editini.text(), at("nuevo.ini"));
        formini.botonini.click();
    };
    form.CrearConfiguracionDAXZISOINI1.click();
    EXPECT_EQ(host.fileDialogs.at(0).name, "IniDialog");
    EXPECT_EQ(host.fileDialogs.at(0).presetFileName, "juego.ini");
    EXPECT_EQ(read(at("nuevo.ini")), kWorkedExample);
    EXPECT_EQ(form.editini.text(), "");

    form.editini.setText("x.ini");
    host.whileModal = nullptr;
    // With no queued answer the dialog is cancelled. The field is still emptied, and the window is
    // not shown a second time.
    form.CrearConfiguracionDAXZISOINI1.click();  // cancelled
    EXPECT_EQ(form.editini.text(), "");
    EXPECT_EQ(host.modalForms.size(), 1u);
}

TEST_F(FormIniTest, ChoicesLastAcrossShowings) {
    // Closed without "OK" the first time: nothing is written, the choice stays.
    host.fileAnswers.push_back(at("a.ini"));
    host.whileModal = [&](Form&) { formini.comborgame.setItemIndex(2); };
    // Calls the handler directly rather than through click(). Closing without OK writes nothing
    // but keeps item 2, which shows as "america" on the next showing.
    form.CrearConfiguracionDAXZISOINI1Click();
    EXPECT_FALSE(std::filesystem::exists(at("a.ini")));
    host.fileAnswers.push_back(at("a.ini"));
    host.whileModal = [&](Form&) {
        EXPECT_EQ(formini.comborgame.text(), "america");
        formini.botonini.click();
    };
    form.CrearConfiguracionDAXZISOINI1Click();
    EXPECT_NE(read(at("a.ini")).find("game= AMERICA"), std::string::npos);
}

}  // namespace
}  // namespace vz
