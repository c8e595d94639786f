// The loader plug-in configuration window: the user's picks, and the file written from them.
#pragma once

#include <string>
#include <vector>

#include "forms/form.h"

namespace vz {

// The values recomputed at every "OK" and kept for the whole run.
struct LoaderValues {
    // The mode value from the table of modes, not the caption shown; it stays empty until an OK
    // matches a caption.
    std::string mode;
    // This field and the four after it hold "true" or "false", with true only when the matching ON
    // button is checked.
    std::string usebootbin;
    std::string f0emu;
    std::string f1emu;
    std::string override_;
    std::string allocatetables;
    // Region codes as written: FREE for "regionfree", and the other items upper-cased.
    std::string game;
    std::string video;
    std::string audio;
};

// The emulation modes the window offers, in the order of its list.
std::vector<std::string> loaderModeCaptions();
// The items of all three region lists; the first, "regionfree", is what region() writes as FREE.
inline const std::vector<std::string> kRegionCodes{"regionfree", "japan", "america", "europe"};

// On OK it records the picks in remembered_, writes the configuration file to the path in the main
// window's field and closes.
class Tformini : public Form {
  public:
    // `configurationPath` is the main window's field the file is written to.
    explicit Tformini(const Edit& configurationPath);

    // Must run before configurationText to refresh the remembered values; the mode, region and
    // ON/OFF picks are taken only here.
    void botoniniClick();
    // Replaces the file at path with configurationText() as it stands.
    void Creararchivoini(const std::string& path);
    // Shared by every combo of the form; it swallows each key, so the text can only come from the
    // list.
    void combocpuspeedKeyPress(char& key);
    // The file's bytes for the current picks and remembered values.
    std::string configurationText() const;

    // The form: thirteen rows of a caption and its choice, then "OK".
    // clang-format off
    RadioGroup bootGroup;
    RadioGroup regionGroup;
    RadioGroup flash0Group;
    RadioGroup flash1Group;
    RadioGroup tablesGroup;

    Label Label1{*this,
        {.name = "Label1", .bounds = {10, 15, 122, 17}, .caption = "CPU/BUS speed:"}};
    // Starts on the third item, 333/166 MHz; configurationText keeps only its first three
    // characters.
    ComboBox combocpuspeed{*this,
        {.name = "combocpuspeed", .bounds = {136, 12, 128, 21},
         .items = {"222/111 MHz", "266/133 MHz", "333/166 MHz"}, .itemIndex = 2, .dropDownCount = 3,
         .onKeyPress = [this](char& key) { combocpuspeedKeyPress(key); }}};
    Label Label2{*this,
        {.name = "Label2", .bounds = {10, 39, 122, 17}, .caption = "Emulation mode:"}};
    // The items come from the mode table; index 2 selects "Direct Load" at the start.
    ComboBox combomode{*this,
        {.name = "combomode", .bounds = {136, 36, 128, 21}, .items = loaderModeCaptions(),
         .itemIndex = 2, .dropDownCount = 13,
         .onKeyPress = [this](char& key) { combocpuspeedKeyPress(key); }}};
    Label Label3{*this,
        {.name = "Label3", .bounds = {10, 63, 122, 17}, .caption = "Disctype ISO:"}};
    // configurationText reads the disc type combos directly, not through the remembered values,
    // and upper-cases them: "game" gives GAME.
    ComboBox comboiso{*this,
        {.name = "comboiso", .bounds = {136, 60, 128, 21}, .items = {"game", "video", "audio"},
         .itemIndex = 0, .dropDownCount = 3,
         .onKeyPress = [this](char& key) { combocpuspeedKeyPress(key); }}};
    Label Label4{*this,
        {.name = "Label4", .bounds = {10, 87, 122, 17}, .caption = "Disctype UMD:"}};
    ComboBox comboumd{*this,
        {.name = "comboumd", .bounds = {136, 84, 128, 21}, .items = {"game", "video", "audio"},
         .itemIndex = 0, .dropDownCount = 3,
         .onKeyPress = [this](char& key) { combocpuspeedKeyPress(key); }}};
    Label Label5{*this,
        {.name = "Label5", .bounds = {10, 111, 122, 17}, .caption = "Updater icon:"}};
    // Starts from the text "remove" rather than an item index; it is written upper-cased.
    ComboBox comboupdater{*this,
        {.name = "comboupdater", .bounds = {136, 108, 128, 21}, .text = "remove",
         .items = {"remove", "original", "memstick"}, .dropDownCount = 3,
         .onKeyPress = [this](char& key) { combocpuspeedKeyPress(key); }}};
    Label Label6{*this,
        {.name = "Label6", .bounds = {10, 135, 122, 17}, .caption = "Use boot.bin"}};
    // Every ON/OFF pair starts with OFF checked, so an untouched form writes "false" for all five
    // flags.
    RadioButton radiobootON{*this, bootGroup,
        {.name = "radiobootON", .bounds = {136, 134, 56, 17}, .caption = "ON"}};
    RadioButton radiobootOFF{*this, bootGroup,
        {.name = "radiobootOFF", .bounds = {200, 134, 56, 17}, .caption = "OFF", .checked = true}};
    Label Label7{*this,
        {.name = "Label7", .bounds = {10, 159, 122, 17}, .caption = "Regioncode override:"}};
    RadioButton radioregionON{*this, regionGroup,
        {.name = "radioregionON", .bounds = {136, 158, 56, 17}, .caption = "ON"}};
    RadioButton radioregionOFF{*this, regionGroup,
        {.name = "radioregionOFF", .bounds = {200, 158, 56, 17}, .caption = "OFF",
         .checked = true}};
    Label Label8{*this,
        {.name = "Label8", .bounds = {10, 183, 122, 17}, .caption = "Regioncode game:"}};
    // Starting on index 0, "regionfree", each region is written as FREE until it is changed.
    ComboBox comborgame{*this,
        {.name = "comborgame", .bounds = {136, 180, 128, 21}, .items = kRegionCodes, .itemIndex = 0,
         .dropDownCount = 4, .onKeyPress = [this](char& key) { combocpuspeedKeyPress(key); }}};
    Label Label9{*this,
        {.name = "Label9", .bounds = {10, 207, 122, 17}, .caption = "Regioncode video:"}};
    ComboBox comborvideo{*this,
        {.name = "comborvideo", .bounds = {136, 204, 128, 21}, .items = kRegionCodes,
         .itemIndex = 0, .dropDownCount = 4,
         .onKeyPress = [this](char& key) { combocpuspeedKeyPress(key); }}};
    Label Label10{*this,
        {.name = "Label10", .bounds = {10, 231, 122, 17}, .caption = "Regioncode audio:"}};
    ComboBox comboraudio{*this,
        {.name = "comboraudio", .bounds = {136, 228, 128, 21}, .items = kRegionCodes,
         .itemIndex = 0, .dropDownCount = 4,
         .onKeyPress = [this](char& key) { combocpuspeedKeyPress(key); }}};
    Label Label11{*this,
        {.name = "Label11", .bounds = {10, 255, 122, 17}, .caption = "Flash0 emulation:"}};
    RadioButton radiofl0ON{*this, flash0Group,
        {.name = "radiofl0ON", .bounds = {136, 254, 56, 17}, .caption = "ON"}};
    RadioButton radiofl0OFF{*this, flash0Group,
        {.name = "radiofl0OFF", .bounds = {200, 254, 56, 17}, .caption = "OFF", .checked = true}};
    Label Label12{*this,
        {.name = "Label12", .bounds = {10, 279, 122, 17}, .caption = "Flash1 emulation:"}};
    RadioButton radiofl1ON{*this, flash1Group,
        {.name = "radiofl1ON", .bounds = {136, 278, 56, 17}, .caption = "ON"}};
    RadioButton radiofl1OFF{*this, flash1Group,
        {.name = "radiofl1OFF", .bounds = {200, 278, 56, 17}, .caption = "OFF", .checked = true}};
    Label Label13{*this,
        {.name = "Label13", .bounds = {10, 303, 122, 17}, .caption = "Allocate tables:"}};
    RadioButton radiotablesON{*this, tablesGroup,
        {.name = "radiotablesON", .bounds = {136, 302, 56, 17}, .caption = "ON"}};
    RadioButton radiotablesOFF{*this, tablesGroup,
        {.name = "radiotablesOFF", .bounds = {200, 302, 56, 17}, .caption = "OFF",
         .checked = true}};
    // Clicking OK runs botoniniClick, which writes the file and closes the form.
    Button botonini{*this,
        {.name = "botonini", .bounds = {100, 332, 75, 25}, .caption = "OK",
         .onClick = [this] { botoniniClick(); }}};
    // clang-format on

  private:
    // A reference to the main window's field: the path is read at each OK, so the field must
    // outlive this form.
    const Edit& configurationPath_;
    // Kept between showings of the form, so a mode caption that matches nothing keeps the last
    // value.
    LoaderValues remembered_;
};

}  // namespace vz
