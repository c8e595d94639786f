// The host of the real program on Windows: the message box, the system's file dialogs,
// modal and modeless form windows, the tray's hiding and restoring, and tasks posted through
// the message loop.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "forms/host.h"
#include "views/win32/form_window.h"

namespace vz {

class Win32Host : public Host {
  public:
    Win32Host();
    ~Win32Host() override;
    Win32Host(const Win32Host&) = delete;
    Win32Host& operator=(const Win32Host&) = delete;

    // The window that dialogs belong to and that the tray hides and restores.
    void setMainWindow(FormWindow* window) { main_ = window; }
    // The window made for a form the host has shown; nullptr before its first showing.
    FormWindow* windowFor(const Form& form) const;

    int showMessage(const MessageDialog& dialog) override;
    std::optional<std::string> runFileDialog(const FileDialog& dialog) override;
    void showModal(Form& form) override;
    void showForm(Form& form) override;
    void reportError(const std::string& text) override;
    bool hasNotificationArea() override;
    void minimizedToTray() override {}
    void restoredFromTray() override;
    void minimizeToTaskbar() override;
    void post(std::function<void()> task) override;

  private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void runPosted();
    HWND owner() const;

    HWND messages_ = nullptr;
    FormWindow* main_ = nullptr;
    std::map<const Form*, std::unique_ptr<FormWindow>> windows_;
    std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
};

// Takes one message off the queue and delivers it, the keyboard of dialogs included; false
// once the program is asked to end.
bool pumpMessage();
// Delivers what is waiting and returns.
void pumpPending();

}  // namespace vz
