// What each form's file dialog asks of the system's dialog, read back from the structure the
// view fills.
#include <windows.h>

#include <gtest/gtest.h>

#include "shell/principal.h"
#include "support/scripted_host.h"
#include "views/win32/file_dialog.h"

namespace vz {
namespace {

// The filter as the system reads it: pairs separated by '\0', here by '|'.
std::wstring filterOf(const OPENFILENAMEW& structure) {
    std::wstring text;
    // The filter is a run of null-terminated strings ended by an empty one, so stepping past
    // wcslen + 1 lands on the next entry. For example, "A\0*.a\0\0" reads back as "A|*.a|".
    for (const wchar_t* at = structure.lpstrFilter; *at; at += wcslen(at) + 1)
        text += std::wstring(at) + L"|";
    return text;
}

std::wstring orEmpty(const wchar_t* text) {
    // A wstring cannot be built from a null pointer, so an absent title, folder or extension
    // compares as the empty string.
    return text ? text : L"";
}

// These flags are expected on every dialog; each case below lists only what it adds on top.
constexpr DWORD kAlways = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ENABLESIZING;

TEST(Win32FileDialogs, EachDialogOfTheMainFormAsksForItsTitleFilterExtensionAndFlags) {
    test::ScriptedHost host;
    test::FakeSystem system;
    TPrincipal form(host, system);
    // Holding the dialog by reference keeps the form's own dialog under test rather than a copy.
    struct Case {
        const FileDialog& dialog;
        bool save;
        const wchar_t* title;
        const wchar_t* filter;
        const wchar_t* extension;
        DWORD flags;
        const wchar_t* file;
    };
    // The open and save dialogs for lists share this filter.
    const wchar_t* list = L"Lista Vortel Zaduvuv (*.lvt)|*.lvt|Todos los Archivos (*.*)|*.*|";
    for (const Case& c : {
             Case{form.DaxDialog, false, L"Seleccionar DAX...",
                  L"Archivos DAX (*.dax)|*.dax|Archivos ISO.DAX (*iso.dax)|*iso.dax|"
                  L"Todos los Archivos (*.*)|*.*|",
                  L"dax", 0, L""},
             Case{form.IsoDialog, false, L"Seleccionar ISO...",
                  L"Archivos ISO (*.iso)|*.iso|Todos los Archivos (*.*)|*.*|", L"iso", 0, L""},
             Case{form.OpenCISO, false, L"Seleccionar CISO...",
                  L"Archivos CISO (*.cso)|*.cso|Todos los Archivos (*.*)|*.*|", L"", 0, L""},
             Case{form.SaveDialog1, true, L"Guardar Log...",
                  L"Archivos de Texto (*.txt)|*.txt|Todos los Archivos (*.*)|*.*|", L"txt", 0, L""},
             Case{form.OpenLVT, false, L"Abrir Lista de Vortel Zaduvuv...", list, L"lvt",
                  OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, L""},
             Case{form.SaveLVT, true, L"Guardar Lista de Vortel Zaduvuv...", list, L"lvt", 0,
                  L"lista1"},
             Case{form.IniDialog, true, L"Guardar Configuracion...",
                  L"Configuraciones (*.ini)|*.ini|Todos los Archivos (*.*)|*.*|", L"ini",
                  OFN_PATHMUSTEXIST | OFN_CREATEPROMPT, L""},
             Case{form.DialogUSBConfig, false, L"Abrir Archivo Configuracion DAX ZISO...",
                  L"Archivo Configuracion (daxziso.ini)|daxziso.ini|Configuraciones (*.ini)|"
                  L"*.ini|Todos los Archivos (*.*)|*.*|",
                  L"ini", OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, L""},
             Case{form.OpenSound, false, L"Abrir Archivo de Sonido...",
                  L"Archivo de Sonido (*.wav)|*.wav|Todos los Archivos (*.*)|*.*|", L"wav",
                  OFN_FILEMUSTEXIST, L""},
         }) {
        // These texts are kept for the whole iteration because the checks below read the strings
        // the structure points at.
        FileDialogTexts texts;
        OPENFILENAMEW got = fileDialogStructure(c.dialog, nullptr, texts);
        EXPECT_EQ(c.dialog.kind() == FileDialog::Kind::Save, c.save) << c.dialog.name();
        EXPECT_EQ(orEmpty(got.lpstrTitle), c.title) << c.dialog.name();
        EXPECT_EQ(filterOf(got), c.filter) << c.dialog.name();
        // Win32 counts filter entries from 1, so this preselects the first pair.
        EXPECT_EQ(got.nFilterIndex, 1u) << c.dialog.name();
        EXPECT_EQ(orEmpty(got.lpstrDefExt), c.extension) << c.dialog.name();
        EXPECT_EQ(got.Flags, kAlways | c.flags) << c.dialog.name();
        EXPECT_EQ(std::wstring(got.lpstrFile), c.file) << c.dialog.name();
        // Without a preset path there is no folder to open in.
        EXPECT_EQ(got.lpstrInitialDir, nullptr) << c.dialog.name();
        // 260 is MAX_PATH: the buffer the user's choice is written into must be able to hold a
        // full path.
        EXPECT_GE(got.nMaxFile, 260u) << c.dialog.name();
    }
}

TEST(Win32FileDialogs, APresetPathOpensInItsFolderWithItsNameInTheAnsiCodePage) {
    test::ScriptedHost host;
    FileDialog dialog(host, {.name = "IniDialog", .kind = FileDialog::Kind::Save});
    // The bytes \xF3 and \xF1 are ANSI code-page characters; they must come back as the matching
    // UTF-16 characters.
    dialog.fileName = "C:\\Configuraci\xF3n\\espa\xF1ol.ini";
    FileDialogTexts texts;
    OPENFILENAMEW got = fileDialogStructure(dialog, nullptr, texts);
    // The path is split at its last backslash: the folder keeps its trailing separator, and only
    // the name goes into the file buffer.
    EXPECT_EQ(orEmpty(got.lpstrInitialDir), L"C:\\Configuraci\u00F3n\\");
    EXPECT_EQ(std::wstring(got.lpstrFile), L"espa\u00F1ol.ini");
    // This dialog was made without a default extension, so none is passed on.
    EXPECT_EQ(got.lpstrDefExt, nullptr);
}

TEST(Win32FileDialogs, ANameWithoutFolderOpensInTheFolderLastUsedForItsPurpose) {
    // This host reads the structure the dialog would be shown with, then returns no name, as if
    // the user had cancelled.
    struct StructureHost : test::ScriptedHost {
        std::wstring folder;
        std::optional<std::string> runFileDialog(const FileDialog& dialog) override {
            FileDialogTexts texts;
            folder = orEmpty(fileDialogStructure(dialog, nullptr, texts).lpstrInitialDir);
            return std::nullopt;
        }
    } host;
    FileDialog dialog(host,
                      {.name = "SaveLVT", .kind = FileDialog::Kind::Save, .fileName = "lista1"});
    // Any purpose recalls the same folder here, and remembering does nothing, so the check depends
    // only on what is recalled for "Listas".
    dialog.keepFolders({.recall = [](const std::string&) { return std::string("C:\\Listas\\"); },
                        .remember = [](const std::string&, const std::string&) {}},
                       "Listas");
    // With no name chosen, execute reports false.
    EXPECT_FALSE(dialog.execute());
    EXPECT_EQ(host.folder, L"C:\\Listas\\");
}

}  // namespace
}  // namespace vz
