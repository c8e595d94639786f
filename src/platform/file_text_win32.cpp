/*
 * Reads and writes whole files through the Windows file API and turns failures into Error values
 * that name the path and give the system's text for the last error. readWholeFile builds on
 * readFileIfPresent, which treats a missing file or missing folder as no content rather than as a
 * failure. replaceFile writes into a sibling temporary file, flushes it, then moves it over the
 * target, so the target changes only once the new text has been written out.
 */
#include <windows.h>

#include "platform/error.h"
#include "platform/error_text_win32.h"
#include "platform/file_text.h"

namespace vz {
namespace {

// Must run right after the failing call, before anything else can overwrite the thread's last
// error.
std::string reason() {
    return systemErrorText(GetLastError());
}

Error cannotCreate(const std::string& path, const std::string& why) {
    return Error("Cannot create file \"" + path + "\". " + why);
}

}  // namespace

std::string readWholeFile(const std::string& path) {
    std::optional<std::string> content = readFileIfPresent(path);
    if (!content) {
        throw Error("Cannot open file \"" + path +
                    "\". The system cannot find the file specified.");
    }
    return *content;
}

std::optional<std::string> readFileIfPresent(const std::string& path) {
    // Sharing both read and write lets the file be read while another program holds it open for
    // writing.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return std::nullopt;
        throw Error("Cannot open file \"" + path + "\". " + reason());
    }
    std::string content;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        content.append(buffer, got);
    CloseHandle(file);
    return content;
}

void replaceFile(const std::string& path, const std::string& content) {
    std::string temporary = path + ".vz-new";
    HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw cannotCreate(path, reason());
    DWORD put = 0;
    // Empty content skips WriteFile entirely. A write that puts fewer bytes than asked counts as a
    // failure.
    bool written =
        content.empty() ||
        (WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &put, nullptr) &&
         put == content.size());
    // The flush runs even after a failed write, and written stays false if either step failed.
    written = FlushFileBuffers(file) && written;
    // The reason is taken now, before CloseHandle can change the last error.
    std::string why = written ? "" : reason();
    CloseHandle(file);
    if (!written || !MoveFileExA(temporary.c_str(), path.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // An empty reason here means the write succeeded and the move failed, so the move's error
        // is the one reported.
        if (why.empty())
            why = reason();
        // Removing the temporary file means a failed replace leaves only the untouched target
        // behind.
        DeleteFileA(temporary.c_str());
        throw cannotCreate(path, why);
    }
}

}  // namespace vz
