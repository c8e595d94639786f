/*
 * Keeps a notification-area icon in step with a TrayIcon model, using a hidden popup window that
 * receives the shell's callback messages. The constructor creates that window with itself as the
 * creation parameter, so ownedProcedure routes its messages to handle. It also subscribes sync to
 * the model through a shared pointer that the destructor clears. sync adds, modifies or deletes
 * the icon according to the model's visibility and the shown_ flag. A double-click calls the
 * model's doubleClick through the host's dispatch, a right click opens the popup menu, and menu
 * commands go back to the MenuView.
 */
#include "views/win32/tray_view.h"

#include <shellapi.h>

#include "forms/dispatch.h"
#include "views/win32/form_window.h"
#include "views/win32/text.h"
#include "views/win32/window_class.h"

namespace vz {
namespace {

constexpr const wchar_t* kTrayClass = L"VortelTray";

NOTIFYICONDATAW iconData(HWND window) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    // Every call uses this window and id 1, which together identify the one icon to the shell.
    data.uID = 1;
    return data;
}

}  // namespace

TrayView::TrayView(TrayIcon& tray, Host& host)
    : tray_(tray),
      host_(host),
      menu_(tray.popupMenu(), MenuView::Kind::Popup, host),
      self_(std::make_shared<TrayView*>(this)) {
    WNDCLASSEXW type = windowClass(kTrayClass, ownedProcedure<TrayView>);
    RegisterClassExW(&type);
    hwnd_ = CreateWindowExW(0, kTrayClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                            GetModuleHandleW(nullptr), this);
    // Explorer says so when it starts again; the icon must then be added anew.
    taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
    // The observer captures self_, not this, so after the destructor has set it to null a late
    // notification does nothing.
    tray.observe([self = self_] {
        if (TrayView* view = *self)
            view->sync();
    });
    sync();
}

TrayView::~TrayView() {
    *self_ = nullptr;
    if (shown_) {
        NOTIFYICONDATAW data = iconData(hwnd_);
        Shell_NotifyIconW(NIM_DELETE, &data);
    }
    DestroyWindow(hwnd_);
}

void TrayView::sync() {
    NOTIFYICONDATAW data = iconData(hwnd_);
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kCallbackMessage;
    data.hIcon = programIcon(GetSystemMetrics(SM_CXSMICON));
    lstrcpynW(data.szTip, toWide(tray_.hint()).c_str(), ARRAYSIZE(data.szTip));
    // shown_ takes the result of NIM_ADD, so a failed add is tried again at the next sync.
    if (tray_.visible() && !shown_) {
        shown_ = Shell_NotifyIconW(NIM_ADD, &data);
    } else if (tray_.visible()) {
        Shell_NotifyIconW(NIM_MODIFY, &data);
    } else if (shown_) {
        Shell_NotifyIconW(NIM_DELETE, &data);
        shown_ = false;
    }
}

void TrayView::showMenu() {
    POINT at;
    GetCursorPos(&at);
    // Without the foreground the menu would not close when the user clicks elsewhere.
    SetForegroundWindow(hwnd_);
    TrackPopupMenu(menu_.handle(), TPM_RIGHTBUTTON | TPM_BOTTOMALIGN, at.x, at.y, 0, hwnd_,
                   nullptr);
    // The usual companion to the SetForegroundWindow call for a tray menu: it gives the hidden
    // window a message once the menu has closed.
    PostMessageW(hwnd_, WM_NULL, 0, 0);
}

LRESULT TrayView::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kCallbackMessage) {
        // The low word of lParam carries the mouse or keyboard event that happened on the icon.
        switch (LOWORD(lParam)) {
            case WM_LBUTTONDBLCLK:
                dispatch(host_, [this] { tray_.doubleClick(); });
                break;
            case WM_RBUTTONUP:
            case WM_CONTEXTMENU:
                showMenu();
                break;
            default:
                break;
        }
        return 0;
    }
    // A zero lParam marks a command that comes from a menu rather than from a control.
    if (message == WM_COMMAND && lParam == 0) {
        menu_.command(LOWORD(wParam));
        return 0;
    }
    // RegisterWindowMessageW returns 0 on failure, and the second test keeps message 0 from being
    // taken for the taskbar notice.
    if (message == taskbarCreated_ && taskbarCreated_ != 0) {
        // Clearing shown_ makes sync add the icon again, rather than modify one the restarted
        // shell no longer has.
        shown_ = false;
        sync();
        return 0;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace vz
