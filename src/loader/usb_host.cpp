// The loader plug-in's USB host mode, switched in its daxziso.ini, and the menu command that
// writes a loader configuration file.
#include "forms/host.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "shell/principal.h"

namespace vz {
namespace {

// The key in the settings section that holds the last loader file chosen; only activating stores
// it.
constexpr const char* kRemembered = "RutaUSB";

}  // namespace

// Opens the file dialog on the remembered loader file, or on daxziso.ini when none is stored;
// gives nothing when the user cancels.
std::optional<std::string> TPrincipal::chooseLoaderFile() {
    DialogUSBConfig.fileName =
        readProfileString(settingsPath(), kSettingsSection, kRemembered, "daxziso.ini");
    if (!DialogUSBConfig.execute())
        return std::nullopt;
    return DialogUSBConfig.fileName;
}

void TPrincipal::USBActivarClick() {
    auto path = chooseLoaderFile();
    if (!path)
        return;
    // Points the HOST section at the USB host driver; deactivating writes null into the same keys
    // and keeps the type as USB.
    writeProfileString(*path, "HOST", "driver", " \"ms0:/DAXZISO/usbhostfs.prx\"");
    writeProfileString(*path, "HOST", "name", " \"USBHostFSDriver\"");
    writeProfileString(*path, "HOST", "type", " USB");
    const std::string settings = settingsPath();
    // Called before writing, so the chosen path can be stored even when the settings folder does
    // not exist yet.
    ensureSettingsFolder(settings);
    writeProfileString(settings, kSettingsSection, kRemembered, *path);
}

void TPrincipal::USBDesactivarClick() {
    auto path = chooseLoaderFile();
    if (!path)
        return;
    writeProfileString(*path, "HOST", "driver", " null");
    writeProfileString(*path, "HOST", "name", " null");
    writeProfileString(*path, "HOST", "type", " USB");
}

void TPrincipal::ComprobarEstado1Click() {
    auto path = chooseLoaderFile();
    if (!path)
        return;
    std::string name = readProfileString(*path, "HOST", "name", " null");
    // Only the two names these commands write are recognised; any other name shows nothing.
    const char* state = name == "null"              ? "DESACTIVADO"
                        : name == "USBHostFSDriver" ? "ACTIVADO"
                                                    : nullptr;
    if (!state)
        return;
    MiMensaje.show("Estado USB",
                   std::string("Configuracion DAX ZISO Para Via USB\r\n\r\nESTADO: ") + state,
                   MessageIcon::Information, 1);
}

void TPrincipal::CrearConfiguracionDAXZISOINI1Click() {
    IniDialog.fileName = namePart(editini.text());
    if (IniDialog.execute()) {
        editini.setText(IniDialog.fileName);
        if (configurationForm_)
            host.showModal(*configurationForm_);
    }
    // The field is cleared whether or not a file was picked, so it carries the path only while the
    // form is open.
    editini.setText("");
}

}  // namespace vz
