// The program's own window classes, and the procedure that hands a window's messages to the
// object that made it.
#pragma once

#include <windows.h>

namespace vz {

// A class with the arrow cursor and nothing else set; the caller adds what it needs and
// registers it.
WNDCLASSEXW windowClass(const wchar_t* name, WNDPROC procedure);

// For windows made with the owner as their creation parameter: the owner's handle() gets every
// message once the window is its own.
template <class Owner>
LRESULT CALLBACK ownedProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (owner && owner->hwnd() == window)
        return owner->handle(message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace vz
