/*
 * Helpers that act on real controls by sending each one the same messages user input or the shell
 * would produce, so the control's own window procedure and its notifications do the work. Others
 * read back text, bounds, check state and menu captions the way the tests compare them.
 */
#include "views/win32/win32_view_support.h"

#include <commctrl.h>

namespace vz::test {

void click(HWND control) {
    SendMessageW(control, BM_CLICK, 0, 0);
}

// The lParam of 1 is a repeat count of one for each WM_CHAR.
void type(HWND field, const std::wstring& text) {
    for (wchar_t c : text)
        SendMessageW(field, WM_CHAR, c, 1);
}

bool isChecked(HWND button) {
    return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::wstring textOf(HWND window) {
    // One extra slot leaves room for the terminator. The resize then keeps only the count
    // GetWindowTextW returns, so a window with no text gives an empty string.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

RECT boundsIn(HWND child) {
    RECT rect;
    GetWindowRect(child, &rect);
    // Both corners of the rectangle are mapped from screen coordinates into the parent's client
    // area.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::wstring menuCaptions(HMENU menu) {
    std::wstring captions;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t caption[128] = L"";
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_STRING;
        item.dwTypeData = caption;
        // 127 characters leaves the terminator room in the 128-slot buffer; longer captions are
        // cut.
        item.cch = 127;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item);
        if (!captions.empty())
            captions += L"|";
        captions += (item.fType & MFT_SEPARATOR) ? L"-" : caption;
    }
    return captions;
}

HMENU submenuOf(HMENU bar, const std::wstring& caption) {
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        wchar_t text[128] = L"";
        GetMenuStringW(bar, static_cast<UINT>(i), text, 127, MF_BYPOSITION);
        // Captions are compared with their "&" marks, so callers pass them as the menu stores
        // them.
        if (caption == text)
            return GetSubMenu(bar, i);
    }
    return nullptr;
}

HWND comboField(HWND combo) {
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    GetComboBoxInfo(combo, &parts);
    return parts.hwndItem;
}

}  // namespace vz::test
