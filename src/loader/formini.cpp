/*
 * Backs the loader configuration window. It maps the picked emulation mode caption to the value
 * written in the file, turns radio buttons into "true" or "false", turns region choices into
 * upper-case codes, and builds the INI text. On OK, botoniniClick stores the picks in remembered_,
 * writes the file to the path in the main window's field and closes. configurationText reads those
 * remembered values together with the current disc, speed and updater combos.
 */
#include "loader/formini.h"

#include "platform/ascii.h"
#include "platform/file_text.h"
#include "platform/profile.h"

namespace vz {
namespace {

struct ModeRow {
    const char* caption;
    const char* value;
};

// The caption shown in the mode list and the value written for it; loaderModeCaptions keeps this
// order.
constexpr ModeRow kModes[] = {
    {"Off", "OFF"},
    {"System Menu", "SYSTEMMENU"},
    {"Direct Load", "DIRECTLOAD"},
    {"Copy Load", "COPYLOAD"},
    {"MPHGL Direct", "MPHGL"},
    {"UMDEmulator", "ORIGINALUME"},
    {"MPHGL System", "SYSTEMMENUMPHGL"},
    {"MPHGL VSHExec", "VSHEXECMPHGL"},
    {"Direct LoadExec", "DIRECTLOADEXEC"},
    {"MPHGL LoadExec", "MPHGLOADEXEC"},
    {"RUNUMD LoadExec", "RUNUMDLOADEXEC"},
    {"RUNUMD System", "SYSTEMMENURUNUMD"},
    {"RUNUMD Direct", "RUNUMD"},
};

std::string trueFalse(const RadioButton& on) {
    return on.checked() ? "true" : "false";
}

std::string region(const ComboBox& combo) {
    // The "regionfree" item is written as FREE; the others are upper-cased, so "japan" becomes
    // JAPAN.
    return combo.text() == "regionfree" ? "FREE" : upperAscii(combo.text());
}

}  // namespace

std::vector<std::string> loaderModeCaptions() {
    std::vector<std::string> captions;
    for (const ModeRow& row : kModes)
        captions.push_back(row.caption);
    return captions;
}

Tformini::Tformini(const Edit& configurationPath)
    : Form("Tformini", " :: Archivo de Configuracion .INI", 274, 374),
      configurationPath_(configurationPath) {}

void Tformini::combocpuspeedKeyPress(char& key) {
    // Clears every typed key, so the combos that share this handler change only by picking from
    // their lists.
    key = '\0';
}

void Tformini::botoniniClick() {
    for (const ModeRow& row : kModes) {
        // A caption not in the table leaves the mode from the previous OK, or an empty mode on the
        // first one.
        if (combomode.text() == row.caption) {
            remembered_.mode = row.value;
            break;
        }
    }
    remembered_.usebootbin = trueFalse(radiobootON);
    remembered_.f0emu = trueFalse(radiofl0ON);
    remembered_.f1emu = trueFalse(radiofl1ON);
    remembered_.override_ = trueFalse(radioregionON);
    remembered_.allocatetables = trueFalse(radiotablesON);
    remembered_.game = region(comborgame);
    remembered_.video = region(comborvideo);
    remembered_.audio = region(comboraudio);
    Creararchivoini(configurationPath_.text());
    close();
}

std::string Tformini::configurationText() const {
    // Entries as the profile functions would add them to a fresh file holding the header.
    std::string text = "####### Vortel Zaduvuv generated file #######\r\n\r\n";
    auto add = [&](const char* section, const char* key, const std::string& value) {
        text = writeProfileText(text, section, key, " " + value);
    };
    const LoaderValues& v = remembered_;
    add("EMULATION", "\r\nmode", v.mode);
    add("EMULATION", "f0emu", v.f0emu);
    add("EMULATION", "f1emu", v.f1emu);
    add("EMULATION", "usebootbin", v.usebootbin + "\r\n");
    add("DISCTYPE", "\r\niso", upperAscii(comboiso.text()));
    add("DISCTYPE", "umd", upperAscii(comboumd.text()) + "\r\n");
    add("REGION", "\r\noverride", v.override_);
    add("REGION", "game", v.game);
    add("REGION", "video", v.video);
    add("REGION", "audio", v.audio + "\r\n");
    // Only the first three characters are kept: "333/166 MHz" gives "333".
    add("MISC", "\r\nspeed", combocpuspeed.text().substr(0, 3));
    add("MISC", "updateicon", upperAscii(comboupdater.text()));
    add("MISC", "allocatetables", v.allocatetables);
    return text;
}

void Tformini::Creararchivoini(const std::string& path) {
    // The whole file first, then one replacement: a failure keeps the old configuration.
    replaceFile(path, configurationText());
}

}  // namespace vz
