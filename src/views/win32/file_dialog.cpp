#include "views/win32/file_dialog.h"

#include "views/win32/text.h"

namespace vz {
namespace {

// Room for long paths; the system asks for a bigger buffer when it is not enough.
constexpr std::size_t kPathRoom = 4096;

bool openDialog(OPENFILENAMEW& structure, FileDialog::Kind kind) {
    return kind == FileDialog::Kind::Save ? GetSaveFileNameW(&structure)
                                          : GetOpenFileNameW(&structure);
}

}  // namespace

OPENFILENAMEW fileDialogStructure(const FileDialog& dialog, HWND owner, FileDialogTexts& texts) {
    texts.title = toWide(dialog.title());
    texts.filter = toWide(dialog.filter());
    for (wchar_t& c : texts.filter) {
        if (c == L'|')
            c = L'\0';
    }
    texts.filter.append(2, L'\0');
    texts.defaultExtension = toWide(dialog.defaultExtension());
    // A proposed name with a folder opens in that folder.
    std::wstring proposed = toWide(dialog.fileName);
    std::size_t slash = proposed.find_last_of(L"\\/");
    if (slash != std::wstring::npos) {
        texts.initialFolder = proposed.substr(0, slash + 1);
        proposed.erase(0, slash + 1);
    } else {
        // One without opens in the folder last used for the dialog's purpose.
        texts.initialFolder = toWide(dialog.initialFolder());
    }
    texts.file.assign(kPathRoom, L'\0');
    proposed.copy(texts.file.data(), std::min(proposed.size(), kPathRoom - 1));

    OPENFILENAMEW structure{};
    structure.lStructSize = sizeof structure;
    structure.hwndOwner = owner;
    structure.lpstrFilter = texts.filter.c_str();
    structure.nFilterIndex = 1;
    structure.lpstrFile = texts.file.data();
    structure.nMaxFile = static_cast<DWORD>(texts.file.size());
    structure.lpstrInitialDir = texts.initialFolder.empty() ? nullptr : texts.initialFolder.c_str();
    structure.lpstrTitle = texts.title.c_str();
    structure.lpstrDefExt =
        texts.defaultExtension.empty() ? nullptr : texts.defaultExtension.c_str();
    // The program's working folder stays where it was whatever folder the user visits.
    structure.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ENABLESIZING;
    const FileDialogOptions& options = dialog.options();
    if (options.pathMustExist)
        structure.Flags |= OFN_PATHMUSTEXIST;
    if (options.fileMustExist)
        structure.Flags |= OFN_FILEMUSTEXIST;
    if (options.createPrompt)
        structure.Flags |= OFN_CREATEPROMPT;
    if (options.overwritePrompt)
        structure.Flags |= OFN_OVERWRITEPROMPT;
    return structure;
}

std::optional<std::string> runSystemFileDialog(const FileDialog& dialog, HWND owner) {
    FileDialogTexts texts;
    OPENFILENAMEW structure = fileDialogStructure(dialog, owner, texts);
    bool chosen = openDialog(structure, dialog.kind());
    // A proposed name the system finds invalid keeps the dialog from opening at all.
    if (!chosen && CommDlgExtendedError() == FNERR_INVALIDFILENAME) {
        texts.file.assign(kPathRoom, L'\0');
        chosen = openDialog(structure, dialog.kind());
    }
    if (!chosen)
        return std::nullopt;
    std::wstring path(texts.file.data());
    std::optional<std::string> narrow = ansiPath(path);
    if (!narrow) {
        std::wstring text = L"La ruta \"" + path +
                            L"\" tiene caracteres que este programa no puede usar. Elija otro "
                            L"nombre o carpeta.";
        MessageBoxW(owner, text.c_str(), texts.title.c_str(), MB_OK | MB_ICONWARNING);
    }
    return narrow;
}

}  // namespace vz
