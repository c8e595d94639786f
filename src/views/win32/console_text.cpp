/*
 * Shows text to whoever started a window program by trying, in turn, a redirected standard output,
 * a console standard output, the parent process's console, and finally a message box.
 */
#include "views/win32/console_text.h"

#include <windows.h>

#include "views/win32/text.h"

namespace vz {
namespace {

// Converts to UTF-16 and puts a carriage return before each line feed, because a console write
// takes the characters as they stand: "a\nb" becomes L"a\r\nb".
std::wstring withCarriageReturns(const std::string& text) {
    std::wstring wide;
    for (wchar_t c : toWide(text)) {
        if (c == L'\n')
            wide += L'\r';
        wide += c;
    }
    return wide;
}

bool writeToConsole(HANDLE console, const std::wstring& text) {
    DWORD written = 0;
    return WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written,
                         nullptr) != FALSE;
}

}  // namespace

void showOnConsole(const std::string& text, const std::string& title) {
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output && output != INVALID_HANDLE_VALUE) {
        // The handle's type picks the path: a disk file or pipe gets the bytes unconverted, and a
        // character device gets UTF-16. A failed write on either path falls through to the
        // parent's console.
        DWORD kind = GetFileType(output);
        DWORD written = 0;
        if ((kind == FILE_TYPE_DISK || kind == FILE_TYPE_PIPE) &&
            WriteFile(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) {
            return;
        }
        if (kind == FILE_TYPE_CHAR && writeToConsole(output, withCarriageReturns(text)))
            return;
    }
    // The command prompt does not wait for a window program: the text follows its prompt.
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        // CONOUT$ opens the attached console's screen buffer directly, since a window program's
        // standard handle need not point at it.
        HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
        // The leading line feed moves the text off the line where the prompt already stands.
        bool written = console != INVALID_HANDLE_VALUE &&
                       writeToConsole(console, withCarriageReturns("\n" + text));
        if (console != INVALID_HANDLE_VALUE)
            CloseHandle(console);
        // Detaching lets the command prompt keep its console to itself once the text is written.
        FreeConsole();
        if (written)
            return;
    }
    MessageBoxW(nullptr, toWide(text).c_str(), toWide(title).c_str(), MB_OK | MB_ICONINFORMATION);
}

}  // namespace vz
