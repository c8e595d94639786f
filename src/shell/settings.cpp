// The settings file: read once while the window is created, written at every close, and
// deleted by the reset to defaults.
#include <optional>

#include "forms/host.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/system.h"
#include "shell/principal.h"

namespace vz {
namespace {

constexpr const char* kSettingsName = "vortelcfg.ini";
// Our own section: the folders the file dialogs last used, by purpose. The load and the save
// of the options leave it alone; the reset to defaults deletes it with the file.
constexpr const char* kFoldersSection = "CARPETAS";
// Our own section too: the questions not to be asked again, each key "0" once dismissed.
constexpr const char* kNoticesSection = "AVISOS";

// Decimal with a sign, or hexadecimal after "$" or "0x"; nothing for anything else.
std::optional<long long> integerOf(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    std::size_t at = 0;
    bool negative = false;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        at = 1;
    }
    int base = 10;
    if (text.compare(at, 1, "$") == 0) {
        base = 16;
        at += 1;
    } else if (text.size() > at + 2 &&
               (text.compare(at, 2, "0x") == 0 || text.compare(at, 2, "0X") == 0)) {
        base = 16;
        at += 2;
    }
    if (at >= text.size())
        return std::nullopt;
    long long value = 0;
    for (; at < text.size(); ++at) {
        int digit;
        char c = text[at];
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        value = value * base + digit;
        if (value > 0xffffffffLL)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (base == 10 && (value > 2147483647LL || value < -2147483648LL))
        return std::nullopt;
    // Hexadecimal fills 32 bits, as the system's conversion does.
    if (base == 16 && value > 2147483647LL)
        value -= 0x100000000LL;
    return value;
}

}  // namespace

std::string TPrincipal::settingsPath() const {
    // An installed copy's folder belongs to the system, whoever runs it (root can write it).
    if (!system.installedCopy() && system.folderWritable(programFolder_))
        return programFolder_ + kSettingsName;
    return system.userConfigFolder() + kSettingsName;
}

void TPrincipal::ensureSettingsFolder(const std::string& path) {
    if (path != programFolder_ + kSettingsName) {
        system.createFolders(system.userConfigFolder());
    }
}

void TPrincipal::loadSettings() {
    keepDialogFolders();
    // Decided once: on Windows every decision probes the folder with a file.
    const std::string path = settingsPath();
    if (!system.fileExists(path)) {
        Menucontextual1Click();  // first run: register the associations
        return;
    }
    const ProfileText settings = readProfile(path);
    auto readSettingsInteger = [&](const char* section, const char* key, int fallback) {
        auto value = integerOf(settings.read(section, key, ""));
        return value ? static_cast<int>(*value) : fallback;
    };
    auto readSettingsBoolean = [&](const char* section, const char* key, bool fallback) {
        return readSettingsInteger(section, key, fallback ? 1 : 0) != 0;
    };
    // Before the format, whose handlers then show the captions of the chosen one; the mark
    // runs nothing of itself.
    usarZso.setChecked(readSettingsBoolean(kSettingsSection, "UsarZSO", false));
    showZsoChoice();
    formatodax.setChecked(readSettingsBoolean(kSettingsSection, "FormatoDAX", true));
    formatocso.setChecked(readSettingsBoolean(kSettingsSection, "FormatoCSO", false));
    suiComboBox1.setText(
        std::to_string(readSettingsInteger(kSettingsSection, "NivelCompresion", 0)));
    areasNC.setChecked(readSettingsBoolean(kSettingsSection, "UsoNC", true));
    areasNCvideos.setChecked(readSettingsBoolean(kSettingsSection, "NCvideos", false));
    areasNCaudio.setChecked(readSettingsBoolean(kSettingsSection, "NCaudio", false));
    editframe.setText(std::to_string(readSettingsInteger(kSettingsSection, "FrameNC", 8192)));
    pausaresumen.setChecked(readSettingsBoolean(kSettingsSection, "VerResumen", true));
    Menucontextual1.setChecked(readSettingsBoolean(kSettingsSection, "MenuContextual", true));
    DAX1.setChecked(readSettingsBoolean(kSettingsSection, "ExtensionDAX", true));
    ISODAX1.setChecked(readSettingsBoolean(kSettingsSection, "ExtensionISODAX", false));
    BorrarIsoFin.setChecked(readSettingsBoolean(kSettingsSection, "BorrarIso", false));
    ApagaWindows.setChecked(readSettingsBoolean(kSettingsSection, "ApagaWin", false));
    ReproSoundalFin.setChecked(readSettingsBoolean(kExtrasSection, "ReproSoundFin", false));
    endSoundPath_ =
        settings.read(kExtrasSection, "SonidoFin", inProgramFolder({"xtras", "convfin.wav"}));
}

void TPrincipal::keepDialogFolders() {
    FolderMemory memory{
        .recall =
            [this](const std::string& purpose) {
                return readProfileString(settingsPath(), kFoldersSection, purpose, "");
            },
        .remember =
            [this](const std::string& purpose, const std::string& chosenFile) {
                const std::string folder = folderPart(chosenFile);
                if (folder.empty())
                    return;
                const std::string path = settingsPath();
                try {
                    ensureSettingsFolder(path);
                    ProfileText settings = openProfile(path);
                    if (settings.read(kFoldersSection, purpose, "") == folder)
                        return;
                    settings.write(kFoldersSection, purpose, folder);
                    saveProfile(path, settings);
                } catch (const ProfileWriteError&) {
                    // Only a convenience is lost; the close reports a file it cannot write.
                }
            },
    };
    // The image dialogs serve inputs and outputs: their pickers name the purpose of each use.
    for (FileDialog* images : {&IsoDialog, &DaxDialog, &OpenCISO, &abrirZso})
        images->keepFolders(memory, "");
    SaveDialog1.keepFolders(memory, "Logs");
    OpenLVT.keepFolders(memory, "Listas");
    SaveLVT.keepFolders(memory, "Listas");
    IniDialog.keepFolders(memory, "Cargador");
    DialogUSBConfig.keepFolders(memory, "Cargador");
    OpenSound.keepFolders(memory, "Sonidos");
}

bool TPrincipal::noticeWanted(const char* notice) const {
    return readProfileString(settingsPath(), kNoticesSection, notice, "1") != "0";
}

void TPrincipal::dismissNotice(const char* notice) {
    const std::string path = settingsPath();
    try {
        ensureSettingsFolder(path);
        ProfileText settings = openProfile(path);
        settings.write(kNoticesSection, notice, "0");
        saveProfile(path, settings);
    } catch (const ProfileWriteError&) {
        // The question comes back next time; the close reports a file it cannot write.
    }
}

void TPrincipal::saveSettings() {
    auto strictInteger = [](const std::string& text) {
        auto value = integerOf(text);
        if (!value)
            throw Error("'" + text + "' is not a valid integer value");
        return std::to_string(*value);
    };
    const std::string path = settingsPath();
    ensureSettingsFolder(path);
    ProfileText settings = openProfile(path);
    auto write = [&](const char* section, const char* key, const std::string& value) {
        settings.write(section, key, value);
    };
    auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
    try {
        write(kSettingsSection, "NivelCompresion", strictInteger(suiComboBox1.text()));
        write(kSettingsSection, "UsoNC", flag(areasNC.checked()));
        write(kSettingsSection, "NCvideos", flag(areasNCvideos.checked()));
        write(kSettingsSection, "NCaudio", flag(areasNCaudio.checked()));
        write(kSettingsSection, "FrameNC", strictInteger(editframe.text()));
        write(kSettingsSection, "VerResumen", flag(pausaresumen.checked()));
        write(kSettingsSection, "MenuContextual", flag(Menucontextual1.checked()));
        write(kSettingsSection, "ExtensionDAX", flag(DAX1.checked()));
        write(kSettingsSection, "ExtensionISODAX", flag(ISODAX1.checked()));
        write(kSettingsSection, "BorrarIso", flag(BorrarIsoFin.checked()));
        write(kSettingsSection, "ApagaWin", flag(ApagaWindows.checked()));
        write(kSettingsSection, "FormatoDAX", flag(formatodax.checked()));
        write(kSettingsSection, "FormatoCSO", flag(formatocso.checked()));
        write(kSettingsSection, "UsarZSO", flag(usarZso.checked()));
        write(kExtrasSection, "ReproSoundFin", flag(ReproSoundalFin.checked()));
        write(kExtrasSection, "SonidoFin", endSoundPath_);
    } catch (const Error&) {
        // The keys before a field that is no number are kept, as if each had been written
        // on its own: the user corrects the field and closes again.
        if (settings.changed())
            saveProfile(path, settings);
        throw;
    }
    saveProfile(path, settings);
}

void TPrincipal::FormClose() {
    try {
        saveSettings();
    } catch (const ProfileWriteError& error) {
        // A folder that cannot be written must not trap the user: say so, and close.
        host.reportError(error.what());
    }
}

void TPrincipal::Restablecervalorespordefecto1Click() {
    system.deleteFile(settingsPath());
    mcom.click();
    suiComboBox1.setText("0");
    usarlotes.setChecked(false);
    areasNC.setChecked(true);
    areasNCvideos.setChecked(false);
    areasNCaudio.setChecked(false);
    pausaresumen.setChecked(true);
    editframe.setText("8192");
    DAX1Click();
    BorrarIsoFin.setChecked(false);
    ApagaWindows.setChecked(false);
    endSoundPath_ = inProgramFolder({"xtras", "convfin.wav"});
}

}  // namespace vz
