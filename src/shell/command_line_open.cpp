// The file handed to the program at start becomes a ready-made job or list.
#include "forms/host.h"
#include "platform/ascii.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "shell/principal.h"

namespace vz {

void TPrincipal::AbrirArchivo(const std::string& path) {
    if (isFolder(path)) {
        // A folder is a batch: its images become the jobs of the list.
        addJobsFor({path});
        return;
    }
    if (!system.fileExists(path)) {
        // Said once the window is up, over it.
        if (!path.empty()) {
            host.post([this, path] {
                MiMensaje.show("Abrir Archivo", "No se encuentra el archivo:\n" + path,
                               MessageIcon::Warning, 1);
            });
        }
        return;
    }
    const std::string extension = upperAscii(extensionOf(path));
    if (extension == ".ISO") {
        // The DAX output name whatever the format and the DAX extension choice.
        editiso.setText(path);
        editdax.setText(changeExtension(editiso.text(), traitsOf(Format::Dax).extension));
        editlog.setText(changeExtension(editiso.text(), ".txt"));
        editini.setText(changeExtension(editiso.text(), ".ini"));
        return;
    }
    if (extension == ".LVT") {
        usarlotes.setChecked(true);
        CargarLista(path);
        return;
    }
    for (Format format : kFormats) {
        const FormatTraits& image = traitsOf(format);
        if (extension != upperAscii(image.extension))
            continue;
        if (image.zsoMark && *image.zsoMark != usarZso.checked())
            usarZsoClick();
        (this->*image.radio).setChecked(true);
        // A DAX image is decompressed with its loader configuration file proposed.
        if (image.loaderOptions)
            mdesClick();
        mdes.setChecked(true);
        editiso.setText(path);
        editdax.setText(changeExtension(editiso.text(), ".iso"));
        if (image.loaderOptions)
            editini.setText(changeExtension(editiso.text(), ".ini"));
    }
}

}  // namespace vz
