// The native window of one form, built from the form's description alone and kept in step
// with it both ways.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "forms/form.h"
#include "views/win32/control_view.h"
#include "views/win32/menu_view.h"

namespace vz {

class Host;

class FormWindow {
  public:
    struct Options {
        HWND owner = nullptr;
        // A modal window has only the close button; the others can be minimised.
        bool modal = false;
        // When given, the window offers "Minimize to System Tray" at the end of its menu bar
        // and in its system menu.
        std::function<void()> onTrayButton{};
    };
    static constexpr UINT kTrayCommand = 0x1F00;

    FormWindow(Form& form, Host& host, Options options);
    ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    HWND hwnd() const { return hwnd_; }
    Form& form() const { return form_; }
    // The native control made for a control, by the control's name; nullptr when none.
    HWND handleFor(const std::string& name) const;
    // The menu bar, when the form has one.
    const MenuView* menu() const { return menu_.get(); }
    // Gives the keyboard back to the control that had it when the window was last left.
    void restoreFocus();
    // The messages of its window.
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

  private:
    void build(const Container& container, HWND parent);
    std::shared_ptr<ControlView> buildControl(Control& control, HWND parent);
    void applyScale(UINT dpi);
    void fitClientArea();
    void syncForm();

    Form& form_;
    Options options_;
    ViewContext context_;
    HWND hwnd_ = nullptr;
    std::unique_ptr<MenuView> menu_;
    std::vector<std::shared_ptr<ControlView>> views_;
    std::map<std::string, HWND> handles_;
    HWND lastFocus_ = nullptr;
    bool shownOnce_ = false;
    std::shared_ptr<FormWindow*> self_;
};

// The program's icon at the size asked; the system's when the executable carries none.
HICON programIcon(int size);

}  // namespace vz
