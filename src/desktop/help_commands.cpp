// The update launcher, the compatibility list, the About box and the end sound chooser.
#include "desktop/addresses.h"
#include "desktop/compatibility_page.h"
#include "forms/host.h"
#include "platform/file_text.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/system.h"
#include "shell/principal.h"

namespace vz {
namespace {

constexpr const char* kEndSoundFailed = "No se pudo reproducir el sonido al terminar";

}  // namespace

CommandLine TPrincipal::updateLine() const {
    CommandLine line;
    line.program = inProgramFolder({"update", "DuRorera" + std::string(kExecutableSuffix)});
    // The Windows program's own name, whatever the running file is called.
    std::string executable = programFolder_ + "vortel.exe";
    line.text = line.program + " " + kProgramVersion + "\"" + executable + "\"" +
                kUpdateManifestAddress + "\"";
    line.arguments = {kProgramVersion, executable, kUpdateManifestAddress};
    return line;
}

void TPrincipal::Actualizar1Click() {
    CommandLine line = updateLine();
    if (!system.fileExists(line.program)) {
        MiMensaje.show("Actualizacion", "El modulo de actualizacion no ha sido instalado",
                       MessageIcon::Information, 1);
        return;
    }
    system.startProgram(line);
    close();
}

void TPrincipal::ListadeCompatibilidad1Click() {
    // The list ships with the program, so it opens without a network and matches the tools
    // that came with it.
    const std::string page = inProgramFolder({"compatibilidad.html"});
    if (!system.fileExists(page)) {
        suiStatusBar1.setPanelText(0, "No se encuentra la lista de compatibilidad");
        MiMensaje.show("Lista de Compatibilidad",
                       "No se encuentra la lista de compatibilidad. Debería estar en:\r\n" + page,
                       MessageIcon::Warning, 1);
        return;
    }
    if (system.openAddress(page))
        return;
    // Without a browser the list is still read, as plain text in a window of its own.
    suiStatusBar1.setPanelText(0,
                               "No hay navegador para la lista de compatibilidad: se "
                               "muestra como texto");
    if (!compatibilityPage_)
        compatibilityPage_ = std::make_unique<TCompatibilidad>();
    auto& window = static_cast<TCompatibilidad&>(*compatibilityPage_);
    window.showPage(readWholeFile(page));
    host.showForm(window);
}

void TPrincipal::Acercade1Click() {
    MiMensaje.show("Acerca de Vortel Zaduvuv",
                   std::string("Vortel Zaduvuv v") + kProgramVersion +
                       "\r\nAutor: Zelbrin\r\n"
                       "Comprime y descomprime imágenes de PSP entre ISO, DAX y CSO.",
                   MessageIcon::Information, 1);
}

void TPrincipal::playEndSound() {
    endSound_ = system.playSound(endSoundPath_, [this](bool played) {
        if (!played)
            host.post([this] { suiStatusBar1.setPanelText(0, kEndSoundFailed); });
    });
}

void TPrincipal::clearEarlierRunMessages() {
    // The sound of an earlier run no longer speaks for the next one.
    endSound_.reset();
    if (suiStatusBar1.panels().at(0).text == kEndSoundFailed)
        suiStatusBar1.setPanelText(0, "");
}

void TPrincipal::SonidoalTerminar1Click() {
    if (OpenSound.execute())
        endSoundPath_ = OpenSound.fileName;
}

}  // namespace vz
