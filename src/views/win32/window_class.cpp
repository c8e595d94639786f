/*
 * Fills in a window class with the module, the arrow cursor, the name and the procedure;
 * registering it is left to the caller.
 */
#include "views/win32/window_class.h"

namespace vz {

WNDCLASSEXW windowClass(const wchar_t* name, WNDPROC procedure) {
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = procedure;
    type.hInstance = GetModuleHandleW(nullptr);
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.lpszClassName = name;
    return type;
}

}  // namespace vz
