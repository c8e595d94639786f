// Driving the real Win32 windows of the view with the messages a user's actions send.
#pragma once

#include <windows.h>

#include <string>

namespace vz::test {

// A click on a button, check box or radio button.
void click(HWND control);
// Types the text into the field the way the keyboard does, one WM_CHAR a character.
void type(HWND field, const std::wstring& text);
bool isChecked(HWND button);
std::wstring textOf(HWND window);
// The bounds of a child in its parent's client coordinates.
RECT boundsIn(HWND child);
// The captions of a menu's items as shown, separators as "-".
std::wstring menuCaptions(HMENU menu);
// The submenu of the bar's item with that caption.
HMENU submenuOf(HMENU bar, const std::wstring& caption);
// The field of an editable combo box.
HWND comboField(HWND combo);

}  // namespace vz::test
