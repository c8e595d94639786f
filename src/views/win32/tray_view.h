// The tray icon in the notification area, with its context menu, tooltip and double-click.
#pragma once

#include <windows.h>

#include <memory>

#include "forms/menus.h"
#include "views/win32/menu_view.h"

namespace vz {

class Host;

class TrayView {
  public:
    static constexpr UINT kCallbackMessage = WM_APP + 1;

    TrayView(TrayIcon& tray, Host& host);
    ~TrayView();
    TrayView(const TrayView&) = delete;
    TrayView& operator=(const TrayView&) = delete;

    // The hidden window the notification area talks to.
    HWND hwnd() const { return hwnd_; }
    const MenuView& menu() const { return menu_; }
    // Whether the icon is in the notification area now.
    bool shown() const { return shown_; }
    // The messages of its hidden window.
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

  private:
    void sync();
    void showMenu();

    TrayIcon& tray_;
    Host& host_;
    HWND hwnd_ = nullptr;
    MenuView menu_;
    bool shown_ = false;
    UINT taskbarCreated_ = 0;
    std::shared_ptr<TrayView*> self_;
};

}  // namespace vz
