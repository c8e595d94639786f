/*
 * Shows the message box and the file dialogs through the host: show fills the fields the host
 * reads before the modal call, and execute sets the starting folder before the file dialog runs
 * and stores the chosen path on success.
 */
#include "forms/dialogs.h"

#include "forms/host.h"

namespace vz {

int MessageDialog::showModal() {
    return host_.showMessage(*this);
}

int MessageDialog::show(std::string newCaption, std::string newText, MessageIcon newIcon,
                        int buttons) {
    caption = std::move(newCaption);
    text = std::move(newText);
    icon = newIcon;
    buttonCount = buttons;
    return showModal();
}

FileDialog::FileDialog(Host& host, FileDialogSpec spec)
    : fileName(spec.fileName), host_(host), spec_(std::move(spec)) {}

void FileDialog::keepFolders(FolderMemory memory, std::string purpose) {
    folders_ = std::move(memory);
    purpose_ = std::move(purpose);
}

bool FileDialog::execute() {
    // Both callbacks and a purpose are needed; otherwise the starting folder is reset to empty so
    // an earlier run's folder does not carry over.
    const bool remembers = folders_.recall && folders_.remember && !purpose_.empty();
    initialFolder_ = remembers ? folders_.recall(purpose_) : "";
    auto chosen = host_.runFileDialog(*this);
    if (!chosen)
        return false;
    fileName = std::move(*chosen);
    if (remembers)
        folders_.remember(purpose_, fileName);
    return true;
}

}  // namespace vz
