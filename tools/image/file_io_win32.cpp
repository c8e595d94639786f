/*
 * Windows half of FileSource, OutputFile and the os helpers. Reads and writes pass their offset in
 * an OVERLAPPED on a handle opened for ordinary synchronous I/O, in pieces of at most 1 GiB. An
 * OutputFile creates a temporary named from the target path, the process id and an attempt number,
 * then commit flushes it, closes it and moves it over the target through takeName. refuseSameFile
 * compares volume serial numbers and file indexes.
 */
#include <windows.h>

#include <algorithm>
#include <optional>

#include "image/file_io.h"
#include "image/temporary_files.h"
#include "image/tool_error.h"

namespace vz::image {

namespace os {
namespace {

OVERLAPPED at(std::uint64_t offset) {
    OVERLAPPED overlapped{};
    // An offset of 2^32 + 16 becomes Offset 16 and OffsetHigh 1.
    overlapped.Offset = static_cast<DWORD>(offset);
    overlapped.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return overlapped;
}

}  // namespace

bool writeFully(File file, std::span<const std::uint8_t> data, std::uint64_t offset) {
    for (std::size_t done = 0; done < data.size();) {
        // Byte counts are DWORDs, so each call moves at most 1 GiB.
        DWORD part = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1 << 30));
        DWORD put = 0;
        OVERLAPPED overlapped = at(offset + done);
        // When fewer bytes are written, the loop moves on by put and writes the rest.
        if (!WriteFile(reinterpret_cast<HANDLE>(file), data.data() + done, part, &put,
                       &overlapped)) {
            return false;
        }
        done += put;
    }
    return true;
}

bool readFully(File file, std::span<std::uint8_t> out, std::uint64_t offset, bool& endOfFile) {
    endOfFile = false;
    for (std::size_t done = 0; done < out.size();) {
        DWORD part = static_cast<DWORD>(std::min<std::size_t>(out.size() - done, 1 << 30));
        DWORD got = 0;
        OVERLAPPED overlapped = at(offset + done);
        if (!ReadFile(reinterpret_cast<HANDLE>(file), out.data() + done, part, &got, &overlapped)) {
            // ERROR_HANDLE_EOF marks a read at the end of the file; other failures leave their
            // code for lastError.
            endOfFile = GetLastError() == ERROR_HANDLE_EOF;
            return false;
        }
        if (got == 0) {
            endOfFile = true;
            return false;
        }
        done += got;
    }
    return true;
}

// Windows writes behind on its own.
void startWriteBack(File, std::uint64_t, std::uint64_t) {}

void removeFile(const char* path) {
    DeleteFileA(path);
}

bool replaceFile(const std::string& from, const std::string& to) {
    // REPLACE_EXISTING lets the temporary take an existing target's place; WRITE_THROUGH returns
    // only once the move is flushed to disk.
    return MoveFileExA(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

bool lastErrorIsDiskFull() {
    DWORD error = GetLastError();
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL;
}

std::string lastError() {
    char text[512];
    // A failed lookup gives length 0 and an empty text.
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, GetLastError(), 0, text, sizeof text, nullptr);
    // Strips the line end and final period so the text fits in messages such as "cannot open:
    // ..."; "Access is denied.\r\n" becomes "Access is denied".
    while (length > 0 &&
           (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == '.')) {
        --length;
    }
    return std::string(text, length);
}

}  // namespace os

namespace {

HANDLE handleOf(os::File file) {
    return reinterpret_cast<HANDLE>(file);
}

}  // namespace

FileSource::FileSource(std::string path) : path_(std::move(path)) {
    DWORD attributes = GetFileAttributesA(path_.c_str());
    // Only a folder is caught early; a missing path is left to CreateFileA, which reports it with
    // the system text.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw inputError(path_, "not a regular file (a folder)", Failure::NotAFile);
    // Others may still read or write the file while it is open here.
    HANDLE file = CreateFileA(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw inputError(path_, "cannot open: " + os::lastError(), Failure::CannotOpen);
    LARGE_INTEGER size{};
    // FILE_TYPE_DISK leaves out pipes and character devices such as the console.
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) {
        CloseHandle(file);
        throw inputError(path_, "not a regular file", Failure::NotAFile);
    }
    file_ = reinterpret_cast<os::File>(file);
    size_ = static_cast<std::uint64_t>(size.QuadPart);
}

FileSource::~FileSource() {
    if (file_ != os::kNoFile)
        CloseHandle(handleOf(file_));
}

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
    DWORD attributes = GetFileAttributesA(path_.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        throw outputError(path_, "is a folder", Failure::NotAFile);
    }
    // For out.dax in process 1234 the first try is out.dax.1234-0.tmp; on ERROR_FILE_EXISTS the
    // next number follows, up to attempt 101, 102 names in all, while any other error stops at
    // once.
    for (unsigned attempt = 0;; ++attempt) {
        temporaryPath_ = path_ + "." + std::to_string(GetCurrentProcessId()) + "-" +
                         std::to_string(attempt) + ".tmp";
        // Shared for deletion, so that a cancelled run can remove it while it is open.
        HANDLE file =
            CreateFileA(temporaryPath_.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE,
                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            file_ = reinterpret_cast<os::File>(file);
            break;
        }
        if (GetLastError() != ERROR_FILE_EXISTS || attempt > 100) {
            throw outputError(path_, "cannot create: " + os::lastError(), Failure::CannotCreate);
        }
    }
    try {
        watchSlot_ = watchTemporary(temporaryPath_);
    } catch (...) {
        // discard closes and deletes the file, since a throwing constructor gets no destructor
        // call.
        discard();
        throw;
    }
    buffer_.reserve(kWriteBuffer);
}

OutputFile::~OutputFile() {
    discard();
}

void OutputFile::discard() {
    if (file_ == os::kNoFile)
        return;
    CloseHandle(handleOf(file_));
    file_ = os::kNoFile;
    DeleteFileA(temporaryPath_.c_str());
    forgetTemporary(watchSlot_);
}

void OutputFile::writeAll(std::span<const std::span<const std::uint8_t>> pieces) {
    // Each piece goes through the buffer in order; no vectored write is used here.
    for (auto piece : pieces)
        write(piece);
}

void OutputFile::commit() {
    flush();
    // Complete on disk before it takes the target's name.
    bool synced = FlushFileBuffers(handleOf(file_));
    // Taken before the clean-up can change the error.
    std::optional<ToolError> failure;
    if (!synced)
        failure = writeError(path_, "write error");
    // The handle is closed whether or not the flush worked.
    CloseHandle(handleOf(file_));
    file_ = os::kNoFile;
    if (failure) {
        DeleteFileA(temporaryPath_.c_str());
        forgetTemporary(watchSlot_);
        throw *failure;
    }
    takeName();
}

void refuseSameFile(const std::string& input, const std::string& output) {
    auto identity = [](const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
        // Access 0 only queries the file; FILE_FLAG_BACKUP_SEMANTICS lets folders open as well.
        HANDLE file =
            CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        bool known = GetFileInformationByHandle(file, &info);
        CloseHandle(file);
        return known;
    };
    BY_HANDLE_FILE_INFORMATION in{}, out{};
    if (!identity(input, in) || !identity(output, out))
        return;
    // Volume serial and the 64-bit file index identify one file whatever the spelling or link.
    if (in.dwVolumeSerialNumber == out.dwVolumeSerialNumber &&
        in.nFileIndexHigh == out.nFileIndexHigh && in.nFileIndexLow == out.nFileIndexLow) {
        throw ToolError(ExitCode::Usage, "input and output are the same file: " + output,
                        Failure::SameFile, output);
    }
}

}  // namespace vz::image
