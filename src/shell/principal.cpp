/*
 * Builds the main window and runs its start-up. The constructor binds the close, drop and
 * status-bar handlers, and create runs FormCreate through dispatch. FormCreate sets the program
 * folder before any path is built from it, then clears leftover temporaries, loads settings, opens
 * the argument and shows a pending report. The exit and restore handlers hand over to the run's
 * own code while runGoingOn holds.
 */
#include "shell/principal.h"

#include "forms/dispatch.h"
#include "forms/host.h"
#include "platform/paths.h"
#include "platform/system.h"

namespace vz {

TPrincipal::TPrincipal(Host& hostRef, System& systemRef)
    : Form("TPrincipal", kApplicationTitle, 448, 475), host(hostRef), system(systemRef) {
    setMainMenu(suiMainMenu1);
    onClose = [this] { FormClose(); };
    onDropFiles = [this](const std::vector<std::string>& paths) { FormDropFiles(paths); };
    // Runs on every change of the status bar, so clearing panel 0 puts the load line back at once.
    suiStatusBar1.observe([this] {
        if (suiStatusBar1.panels()[0].text.empty())
            showLoadLine();
    });
}

void TPrincipal::create(const std::string& argument) {
    dispatch(host, [&] { FormCreate(argument); });
}

void TPrincipal::FormCreate(const std::string& argument) {
    showLoadLine();
    suiStatusBar1.setPanelText(1, std::string("v") + kProgramVersion);
    // Must come before endSoundPath_ and every other inProgramFolder call, which prepends this
    // folder.
    programFolder_ = folderPart(system.executablePath());
    endSoundPath_ = inProgramFolder({"xtras", "convfin.wav"});
    removeUnfinishedTemporaries();
    loadSettings();
    PaneLotes.setCollapsed(true);
    AbrirArchivo(argument);
    showLastRunReport();
}

std::string TPrincipal::inProgramFolder(std::initializer_list<std::string_view> components) const {
    // The folder is expected to carry its own trailing separator, since nothing is inserted
    // between the two.
    return programFolder_ + relativePath(components);
}

void TPrincipal::Salir1Click() {
    if (runGoingOn()) {
        leaveDuringRun();
        return;
    }
    close();
}

void TPrincipal::MinimizaralTray1Click() {
    minimizeToTray();
}

void TPrincipal::Restaurar1Click() {
    // During a run the window stays hidden until the run ends; its progress shows instead.
    if (runGoingOn()) {
        showRunProgress();
        return;
    }
    restoreFromTray();
}

void TPrincipal::minimizeToTray() {
    // Without a notification area nothing could bring the window back.
    if (!host.hasNotificationArea()) {
        host.minimizeToTaskbar();
        return;
    }
    FormTrayIcon1.setVisible(true);
    // The icon is shown before the window hides, so there is always a way back.
    setVisible(false);
    host.minimizedToTray();
}

void TPrincipal::restoreFromTray() {
    setVisible(true);
    host.restoredFromTray();
}

}  // namespace vz
