// The system's open and save dialogs, filled from a form's FileDialog.
#pragma once

#include <windows.h>

#include <commdlg.h>

#include <optional>
#include <string>
#include <vector>

#include "forms/dialogs.h"

namespace vz {

// What OPENFILENAMEW points into; it must outlive the structure.
struct FileDialogTexts {
    std::wstring title;
    std::wstring filter;  // pairs separated by '\0', ending in two
    std::wstring defaultExtension;
    std::wstring initialFolder;
    std::vector<wchar_t> file;
};

// The structure for the dialog: its title, filter, default extension, proposed name and
// folder, and flags.
OPENFILENAMEW fileDialogStructure(const FileDialog& dialog, HWND owner, FileDialogTexts& texts);
// Runs the dialog; the chosen path in the ANSI code page, or nothing when cancelled or when
// the path cannot be spelled there (the user has been told).
std::optional<std::string> runSystemFileDialog(const FileDialog& dialog, HWND owner);

}  // namespace vz
