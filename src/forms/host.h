// What the behaviour asks of the user and of the windowing system.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vz {

class Form;
class FileDialog;
class MessageDialog;

class Host {
  public:
    virtual ~Host() = default;

    // Shows the message box modally; 1 "OK", 2 "Cancelar", 3 "Abortar".
    virtual int showMessage(const MessageDialog& dialog) = 0;
    // Runs a file dialog; the chosen full path, or nothing when cancelled. As the system's
    // save dialog does, a name typed without extension gets the dialog's default one.
    virtual std::optional<std::string> runFileDialog(const FileDialog& dialog) = 0;
    // Shows a form modally and returns once it has been hidden again.
    virtual void showModal(Form& form) = 0;
    // Shows a form beside the others, in front and not minimised, and returns at once; it
    // follows its form from then on.
    virtual void showForm(Form& form) = 0;
    // The report of an error that no handler caught.
    virtual void reportError(const std::string& text) = 0;
    // Whether the desktop has a notification area; without one the window is only minimised.
    virtual bool hasNotificationArea() = 0;
    // The main window has just been hidden in the notification area, or shown again; the
    // host makes that visible at once, and gives the shown window the keyboard focus.
    virtual void minimizedToTray() = 0;
    virtual void restoredFromTray() = 0;
    // Minimises the main window to the taskbar.
    virtual void minimizeToTaskbar() = 0;
    // Runs the task on the windows' thread soon, through the event loop; callable from any
    // thread.
    virtual void post(std::function<void()> task) = 0;
};

}  // namespace vz
