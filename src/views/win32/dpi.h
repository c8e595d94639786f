// The scale of the monitor a window is on. The forms are laid out in pixels at 96 dots per
// inch; on a denser monitor every length grows with it.
#pragma once

#include <windows.h>

namespace vz {

UINT dpiOf(HWND window);
inline int scaled(int pixels, UINT dpi) {
    return MulDiv(pixels, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}
// The outer size of a window whose client area is `client`.
SIZE outerSize(SIZE client, DWORD style, DWORD exStyle, bool menu, UINT dpi);
// The dialog font of the forms at this scale: 8 points.
HFONT createFormFont(UINT dpi, bool bold = false);

}  // namespace vz
