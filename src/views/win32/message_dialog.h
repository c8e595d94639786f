// The form's message box: caption, text, one of four icons, and "OK", "Cancelar" and
// "Abortar" buttons with the results 1, 2 and 3.
#pragma once

#include <windows.h>

#include "forms/dialogs.h"

namespace vz {

// Shows the box modally over the owner; the result of the button pressed. Escape and the
// close button answer as "Cancelar" does, or as "OK" when that is the only button.
int runMessageDialog(const MessageDialog& dialog, HWND owner);

// The caption of the button that answers `result`.
const wchar_t* messageButtonCaption(int result);

}  // namespace vz
