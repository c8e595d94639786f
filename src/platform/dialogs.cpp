/*
 * Implements the message and file dialogs over the host. show fills in a message dialog's caption,
 * text, icon and button count before handing it to the host. execute copies the host's chosen file
 * name back and adds the default extension to a save name that lacks one.
 */
#include "platform/dialogs.h"

#include "platform/host.h"
#include "platform/paths.h"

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

bool FileDialog::execute() {
    auto chosen = host_.runFileDialog(*this);
    if (!chosen)
        return false;
    fileName = std::move(*chosen);
    // As the system's save dialog does: a name typed without extension gets the default one.
    if (spec_.kind == Kind::Save && !spec_.defaultExtension.empty() &&
        extensionOf(fileName).empty()) {
        fileName += "." + spec_.defaultExtension;
    }
    return true;
}

}  // namespace vz
