/*
 * Checks how TPrincipal reacts when the mode radios (mcom, mdes, mtrans), the format boxes
 * (formatodax, formatocso, usarZso) and the option boxes are clicked. It covers which controls get
 * enabled, which captions are rewritten and when the path fields are cleared. The fixture calls
 * create("") with no config, so each test starts in Comprimir with DAX, areasNC checked and
 * crealog and creaini unchecked. StateTable and InputPicker rows walk every mode and format, with
 * and without ZSO. ScriptedHost records message boxes and file dialogs, and answers dialogs from
 * fileAnswers in order.
 */
#include <gtest/gtest.h>

#include "shell/principal.h"
#include "support/scripted_host.h"

namespace vz {
namespace {

class ModeFieldsTest : public testing::Test {
  protected:
    // Runs for each test, so every test begins from the same first-start state.
    ModeFieldsTest() { form.create(""); }
    // Puts a value in each of the four path fields, so a later check can tell whether a click
    // emptied them.
    void fillPaths() {
        form.editiso.setText("/psp/a.iso");
        form.editdax.setText("/psp/a.dax");
        form.editlog.setText("/psp/a.txt");
        form.editini.setText("/psp/a.ini");
    }
    bool pathsEmpty() const {
        return form.editiso.text().empty() && form.editdax.text().empty() &&
               form.editlog.text().empty() && form.editini.text().empty();
    }

    test::ScriptedHost host;
    test::FakeSystem system;
    TPrincipal form{host, system};
};

// One expected state. cso picks formatocso, mode picks the radio clicked last, and the four
// strings are the expected captions after entering it.
struct StateRow {
    const char* name;
    bool cso;
    Mode mode;
    const char* label1;
    const char* label2;
    const char* borrar;
    const char* mtrans;
    bool level;        // suiComboBox1 enabled
    bool options;      // crealog, creaini and the three NC boxes enabled
    bool zso = false;  // "Usar ZSO" checked first
};

class StateTable : public ModeFieldsTest, public testing::WithParamInterface<StateRow> {};

TEST_P(StateTable, EnteringTheStateSetsCaptionsAndControls) {
    const StateRow& row = GetParam();
    // ZSO is set before the format is chosen, matching the order a user would take in the ZSO
    // rows.
    if (row.zso)
        form.usarZso.click();
    if (row.cso)
        form.formatocso.click();
    fillPaths();
    RadioButton& button = row.mode == Mode::Comprimir      ? form.mcom
                          : row.mode == Mode::Descomprimir ? form.mdes
                                                           : form.mtrans;
    // Comprimir is the starting mode, and clicking the selected radio does nothing, so the test
    // leaves to mdes first and Comprimir is really entered.
    if (row.mode == Mode::Comprimir)
        form.mdes.click();  // so that Comprimir is entered again
    // Refilled after any earlier mode change emptied the fields, so pathsEmpty reflects only the
    // final click.
    fillPaths();
    button.click();

    EXPECT_EQ(form.mode(), row.mode);
    EXPECT_EQ(form.Label1.caption(), row.label1);
    EXPECT_EQ(form.Label2.caption(), row.label2);
    EXPECT_EQ(form.BorrarIsoFin.caption(), row.borrar);
    EXPECT_EQ(form.mtrans.caption(), row.mtrans);
    EXPECT_EQ(form.suiComboBox1.enabled(), row.level);
    for (const Control* control :
         std::initializer_list<const Control*>{&form.crealog, &form.creaini, &form.areasNC,
                                               &form.areasNCvideos, &form.areasNCaudio}) {
        // In these rows the option boxes are enabled only when the output is DAX: comprimir_dax
        // and conversion_dax.
        EXPECT_EQ(control->enabled(), row.options) << control->name();
    }
    // areasNC is checked, crealog and creaini are not: the followers show it.
    EXPECT_EQ(form.Label5.enabled(), row.options);
    // Label5 and editframe follow areasNC's enabled state because areasNC is checked.
    EXPECT_EQ(form.editframe.enabled(), row.options);
    // crealog and creaini are unchecked in every row, so the controls that follow them stay
    // disabled even when the boxes themselves are enabled.
    for (const Control* follower : std::initializer_list<const Control*>{
             &form.editlog, &form.SpeedButton3, &form.editini, &form.btn_ini}) {
        EXPECT_FALSE(follower->enabled()) << follower->name();
    }
    EXPECT_FALSE(form.crealog.checked());
    EXPECT_FALSE(form.creaini.checked());
    // Entering any mode empties all four paths.
    EXPECT_TRUE(pathsEmpty());
}

// BorrarIsoFin names the input's extension: conversion_dax reads CSO and writes DAX, so it shows
// "Borrar .CSO". The level combo is disabled only in Descomprimir.
INSTANTIATE_TEST_SUITE_P(
    SixCombinations, StateTable,
    testing::Values(StateRow{"comprimir_dax", false, Mode::Comprimir, "Entrada (Archivo ISO):",
                             "Salida (Archivo DAX):", "Borrar .ISO", ".CSO -> .DAX", true, true},
                    StateRow{"comprimir_cso", true, Mode::Comprimir, "Entrada (Archivo ISO):",
                             "Salida (Archivo CSO):", "Borrar .ISO", ".DAX -> .CSO", true, false},
                    StateRow{"descomprimir_dax", false, Mode::Descomprimir,
                             "Entrada (Archivo DAX):", "Salida (Archivo ISO):", "Borrar .DAX",
                             ".CSO -> .DAX", false, false},
                    StateRow{"descomprimir_cso", true, Mode::Descomprimir, "Entrada (Archivo CSO):",
                             "Salida (Archivo ISO):", "Borrar .CSO", ".DAX -> .CSO", false, false},
                    StateRow{"conversion_dax", false, Mode::Conversion, "Entrada (Archivo CSO):",
                             "Salida (Archivo DAX):", "Borrar .CSO", ".CSO -> .DAX", true, true},
                    StateRow{"conversion_cso", true, Mode::Conversion, "Entrada (Archivo DAX):",
                             "Salida (Archivo CSO):", "Borrar .DAX", ".DAX -> .CSO", true, false}),
    [](const testing::TestParamInfo<StateRow>& param) { return std::string(param.param.name); });

// The same six with "Usar ZSO": ZSO stands wherever CSO stood.
INSTANTIATE_TEST_SUITE_P(
    WithZso, StateTable,
    testing::Values(
        StateRow{"comprimir_dax", false, Mode::Comprimir, "Entrada (Archivo ISO):",
                 "Salida (Archivo DAX):", "Borrar .ISO", ".ZSO -> .DAX", true, true, true},
        StateRow{"comprimir_zso", true, Mode::Comprimir, "Entrada (Archivo ISO):",
                 "Salida (Archivo ZSO):", "Borrar .ISO", ".DAX -> .ZSO", true, false, true},
        StateRow{"descomprimir_dax", false, Mode::Descomprimir, "Entrada (Archivo DAX):",
                 "Salida (Archivo ISO):", "Borrar .DAX", ".ZSO -> .DAX", false, false, true},
        StateRow{"descomprimir_zso", true, Mode::Descomprimir, "Entrada (Archivo ZSO):",
                 "Salida (Archivo ISO):", "Borrar .ZSO", ".DAX -> .ZSO", false, false, true},
        StateRow{"conversion_dax", false, Mode::Conversion, "Entrada (Archivo ZSO):",
                 "Salida (Archivo DAX):", "Borrar .ZSO", ".ZSO -> .DAX", true, true, true},
        StateRow{"conversion_zso", true, Mode::Conversion, "Entrada (Archivo DAX):",
                 "Salida (Archivo ZSO):", "Borrar .DAX", ".DAX -> .ZSO", true, false, true}),
    [](const testing::TestParamInfo<StateRow>& param) { return std::string(param.param.name); });

// usarZso only changes the caption of formatocso and leaves its bounds alone. It counts as a
// change of format, so it leaves mdes for Comprimir and empties the paths; unchecking it returns
// to CSO.
TEST_F(ModeFieldsTest, UsarZsoIsAChangeOfFormatThatMovesNoControl) {
    form.formatocso.click();
    form.mdes.click();
    fillPaths();
    const Bounds bounds = form.formatocso.bounds();
    form.usarZso.click();
    EXPECT_TRUE(form.usarZso.checked());
    EXPECT_EQ(form.formatocso.caption(), "*.ZSO");
    EXPECT_EQ(form.formatocso.bounds(), bounds);
    EXPECT_EQ(form.format()->format, Format::Zso);
    EXPECT_TRUE(form.mcom.checked()) << "back to Comprimir, as a change of format";
    EXPECT_TRUE(pathsEmpty());
    form.usarZso.click();
    EXPECT_FALSE(form.usarZso.checked());
    EXPECT_EQ(form.formatocso.caption(), "*.CSO");
    EXPECT_EQ(form.format()->format, Format::Cso);
    EXPECT_EQ(form.Label2.caption(), "Salida (Archivo CSO):");
}

TEST_F(ModeFieldsTest, TheMarkSetFromCodeRunsNothing) {
    // Setting the mark from code runs no click handler, so the captions keep the CSO wording.
    form.usarZso.setChecked(true);
    EXPECT_EQ(form.formatocso.caption(), "*.CSO");
    EXPECT_EQ(form.mtrans.caption(), ".CSO -> .DAX");
}

TEST_F(ModeFieldsTest, ClickingTheSelectedModeChangesNothing) {
    fillPaths();
    // mcom is already checked, so the click keeps the paths that were filled.
    form.mcom.click();
    EXPECT_EQ(form.editiso.text(), "/psp/a.iso");
}

TEST_F(ModeFieldsTest, FormatChangeFromDescomprimirReturnsToComprimirOnce) {
    int entries = 0;
    // Keeps a copy of the original handler. The wrapper must call this copy, because calling
    // form.mcom.onClick would call the wrapper itself.
    auto enter = form.mcom.onClick;
    form.mcom.onClick = [&] {
        ++entries;
        enter();
    };
    form.mdes.click();
    fillPaths();
    // Changing the format while in mdes must enter Comprimir exactly once, leaving DAX unchecked
    // and the paths empty.
    form.formatocso.click();
    EXPECT_EQ(entries, 1);
    EXPECT_TRUE(form.mcom.checked());
    EXPECT_FALSE(form.formatodax.checked());
    EXPECT_EQ(form.Label2.caption(), "Salida (Archivo CSO):");
    EXPECT_TRUE(pathsEmpty());
}

TEST_F(ModeFieldsTest, CsoUnchecksLogAndIniAndTheyStayUncheckedBackInDax) {
    form.crealog.click();
    form.creaini.click();
    EXPECT_TRUE(form.editlog.enabled());
    EXPECT_TRUE(form.btn_ini.enabled());
    // Choosing CSO unchecks both boxes and disables their paths.
    form.formatocso.click();
    EXPECT_FALSE(form.crealog.checked());
    EXPECT_FALSE(form.creaini.checked());
    EXPECT_FALSE(form.editlog.enabled());
    EXPECT_FALSE(form.editini.enabled());
    // Back in DAX the boxes are enabled again but stay unchecked, so editlog stays disabled.
    form.formatodax.click();
    EXPECT_FALSE(form.crealog.checked());
    EXPECT_FALSE(form.creaini.checked());
    EXPECT_TRUE(form.crealog.enabled());
    EXPECT_FALSE(form.editlog.enabled());
}

TEST_F(ModeFieldsTest, ForceBoxesLockAndReleaseAreasNC) {
    form.areasNC.click();  // unchecked: frame controls off
    EXPECT_FALSE(form.editframe.enabled());
    // Forcing videos checks areasNC and locks it. The NC click logic then runs again, which turns
    // editframe back on.
    form.areasNCvideos.click();
    EXPECT_TRUE(form.areasNC.checked());
    EXPECT_FALSE(form.areasNC.enabled());
    EXPECT_TRUE(form.editframe.enabled()) << "areasNCClick ran when it became checked";
    // With both forces set, releasing videos keeps the lock; only releasing the last force unlocks
    // areasNC, which stays checked.
    form.areasNCaudio.click();
    form.areasNCvideos.click();
    EXPECT_FALSE(form.areasNC.enabled()) << "audio still forces";
    form.areasNCaudio.click();
    EXPECT_TRUE(form.areasNC.enabled());
    EXPECT_TRUE(form.areasNC.checked());
}

TEST_F(ModeFieldsTest, DescomprimirAndBackReleasesAForcedAreasNC) {
    // The trip to mdes and back unlocks areasNC even though the videos force stays checked.
    form.areasNCvideos.click();
    form.mdes.click();
    form.mcom.click();
    EXPECT_TRUE(form.areasNCvideos.checked());
    EXPECT_TRUE(form.areasNC.enabled());
}

TEST_F(ModeFieldsTest, DescomprimirAndBackKeepsFrameOffWhenAreasNCIsOff) {
    // The frame controls stay off after the round trip because areasNC is still unchecked.
    form.areasNC.click();
    form.mdes.click();
    form.mcom.click();
    EXPECT_FALSE(form.Label5.enabled());
    EXPECT_FALSE(form.editframe.enabled());
    EXPECT_TRUE(form.areasNC.enabled());
}

TEST_F(ModeFieldsTest, DigitFilterSwallowsEverythingButDigits) {
    for (Edit* field :
         {static_cast<Edit*>(&form.suiComboBox1), static_cast<Edit*>(&form.editframe)}) {
        // typeCharacter returns the character kept, or '\0' when it is swallowed. Backspace and
        // Enter are swallowed too.
        EXPECT_EQ(field->typeCharacter('7'), '7');
        for (char key : {'a', '\b', ' ', '-', '\r'})
            EXPECT_EQ(field->typeCharacter(key), '\0');
    }
}

TEST_F(ModeFieldsTest, FrameHelpMessage) {
    form.SpeedButton4.click();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "Areas NC Frame Informacion");
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Help);
    EXPECT_EQ(host.messages[0].buttonCount, 1);
    // Checks only the first 40 characters and one later phrase of the help text.
    EXPECT_EQ(host.messages[0].text.substr(0, 40), "Por defecto tiene el valor 8192 bytes, l");
    EXPECT_NE(host.messages[0].text.find("tiempo de carga disminuira."), std::string::npos);
}

TEST_F(ModeFieldsTest, DaxExtensionMenuKeepsOneMark) {
    // ISODAX1 and DAX1 act as one choice: marking one clears the other.
    form.ISODAX1.click();
    EXPECT_TRUE(form.ISODAX1.checked());
    EXPECT_FALSE(form.DAX1.checked());
    form.DAX1.click();
    EXPECT_TRUE(form.DAX1.checked());
    EXPECT_FALSE(form.ISODAX1.checked());
}

// One picker case. isoDax marks ISODAX1, inputDialog is the dialog expected to open, chosen is the
// answer queued for it, and output, log and ini are the fields it should fill.
struct PickerRow {
    const char* name;
    bool cso;
    Mode mode;
    bool isoDax;
    const char* inputDialog;
    const char* chosen;
    const char* output;
    const char* log;
    const char* ini;
    bool zso = false;  // "Usar ZSO" checked first
};

class InputPicker : public ModeFieldsTest, public testing::WithParamInterface<PickerRow> {};

// Controls are clicked in the same order as in StateTable, so both tables reach their states the
// same way.
TEST_P(InputPicker, FillsTheFieldsItDerives) {
    const PickerRow& row = GetParam();
    if (row.zso)
        form.usarZso.click();
    if (row.cso)
        form.formatocso.click();
    if (row.mode == Mode::Descomprimir)
        form.mdes.click();
    if (row.mode == Mode::Conversion)
        form.mtrans.click();
    if (row.isoDax)
        form.ISODAX1.click();
    // Queued answer returned by the next file dialog shown.
    host.fileAnswers.push_back(std::string(row.chosen));
    form.SpeedButton1.click();
    ASSERT_EQ(host.fileDialogs.size(), 1u);
    EXPECT_EQ(host.fileDialogs[0].name, row.inputDialog);
    EXPECT_EQ(form.editiso.text(), row.chosen);
    EXPECT_EQ(form.editdax.text(), row.output);
    EXPECT_EQ(form.editlog.text(), row.log);
    EXPECT_EQ(form.editini.text(), row.ini);
}

// ISODAX appends, so game.iso gives game.iso.dax. Only the file name's extension is replaced, so
// /psp/my.dir/game gains .dax and game.iso.dax gives game.iso.iso. Log and ini are filled only for
// DAX output.
INSTANTIATE_TEST_SUITE_P(
    Table, InputPicker,
    testing::Values(PickerRow{"comprimir_dax", false, Mode::Comprimir, false, "IsoDialog",
                              "/psp/game.iso", "/psp/game.dax", "/psp/game.txt", "/psp/game.ini"},
                    PickerRow{"comprimir_isodax", false, Mode::Comprimir, true, "IsoDialog",
                              "/psp/game.iso", "/psp/game.iso.dax", "/psp/game.txt",
                              "/psp/game.ini"},
                    PickerRow{"no_extension_dotted_folder", false, Mode::Comprimir, false,
                              "IsoDialog", "/psp/my.dir/game", "/psp/my.dir/game.dax",
                              "/psp/my.dir/game.txt", "/psp/my.dir/game.ini"},
                    PickerRow{"comprimir_cso", true, Mode::Comprimir, false, "IsoDialog",
                              "/psp/game.iso", "/psp/game.cso", "", ""},
                    PickerRow{"descomprimir_dax", false, Mode::Descomprimir, true, "DaxDialog",
                              "/psp/game.iso.dax", "/psp/game.iso.iso", "", ""},
                    PickerRow{"descomprimir_cso", true, Mode::Descomprimir, false, "OpenCISO",
                              "/psp/game.cso", "/psp/game.iso", "", ""},
                    PickerRow{"conversion_dax", false, Mode::Conversion, false, "OpenCISO",
                              "/psp/game.cso", "/psp/game.dax", "/psp/game.txt", "/psp/game.ini"},
                    PickerRow{"conversion_cso", true, Mode::Conversion, false, "DaxDialog",
                              "/psp/game.dax", "/psp/game.cso", "", ""},
                    PickerRow{"comprimir_zso", true, Mode::Comprimir, false, "IsoDialog",
                              "/psp/game.iso", "/psp/game.zso", "", "", true},
                    PickerRow{"descomprimir_zso", true, Mode::Descomprimir, false, "abrirZso",
                              "/psp/game.zso", "/psp/game.iso", "", "", true},
                    PickerRow{"conversion_from_zso", false, Mode::Conversion, false, "abrirZso",
                              "/psp/game.zso", "/psp/game.dax", "/psp/game.txt", "/psp/game.ini",
                              true},
                    PickerRow{"conversion_to_zso", true, Mode::Conversion, false, "DaxDialog",
                              "/psp/game.dax", "/psp/game.zso", "", "", true}),
    [](const testing::TestParamInfo<PickerRow>& param) { return std::string(param.param.name); });

TEST_F(ModeFieldsTest, ACancelledPickerChangesNothing) {
    fillPaths();
    // No answer is queued, so each picker leaves its field as it was.
    form.SpeedButton1.click();
    form.SpeedButton2.click();
    form.SpeedButton3.click();
    EXPECT_EQ(form.editiso.text(), "/psp/a.iso");
    EXPECT_EQ(form.editdax.text(), "/psp/a.dax");
    EXPECT_EQ(form.editlog.text(), "/psp/a.txt");
}

// In Comprimir the output dialog is preset with the name part of editdax, "juego.dax". In
// Conversion it keeps the full path of its last answer, and in mdes the output picker is
// IsoDialog.
TEST_F(ModeFieldsTest, OutputPickerPresetsTheNamePartOnlyInComprimir) {
    form.editdax.setText("/psp/juego.dax");
    host.fileAnswers.push_back(std::string("/otra/salida.dax"));
    form.SpeedButton2.click();
    EXPECT_EQ(host.fileDialogs.back().name, "DaxDialog");
    EXPECT_EQ(host.fileDialogs.back().presetFileName, "juego.dax");
    EXPECT_EQ(form.editdax.text(), "/otra/salida.dax");

    form.mtrans.click();  // the dialog keeps the name of its last use
    form.editdax.setText("/psp/x.dax");
    form.SpeedButton2.click();
    EXPECT_EQ(host.fileDialogs.back().presetFileName, "/otra/salida.dax");

    form.mdes.click();
    form.SpeedButton2.click();
    EXPECT_EQ(host.fileDialogs.back().name, "IsoDialog");
}

TEST_F(ModeFieldsTest, OutputPickerWithEmptyOutputOpensWithAnEmptyName) {
    form.DaxDialog.fileName = "old.dax";
    // An empty output field overrides the name the dialog held from before.
    form.SpeedButton2.click();
    EXPECT_EQ(host.fileDialogs.back().presetFileName, "");
}

TEST_F(ModeFieldsTest, LogPickerPresetsTheLogName) {
    // crealog is checked first so the log picker is enabled; it is preset with the name part of
    // editlog.
    form.crealog.click();
    form.editlog.setText("/psp/juego.txt");
    host.fileAnswers.push_back(std::string("/psp/otro.txt"));
    form.SpeedButton3.click();
    EXPECT_EQ(host.fileDialogs.back().name, "SaveDialog1");
    EXPECT_EQ(host.fileDialogs.back().presetFileName, "juego.txt");
    EXPECT_EQ(form.editlog.text(), "/psp/otro.txt");
}

TEST_F(ModeFieldsTest, PickersShowNothingWithNeitherFormat) {
    // Unchecked from code with CSO also off, so neither picker opens a dialog.
    form.formatodax.setChecked(false);
    form.SpeedButton1.click();
    form.SpeedButton2.click();
    EXPECT_TRUE(host.fileDialogs.empty());
}

}  // namespace
}  // namespace vz
