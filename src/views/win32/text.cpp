/*
 * Converts strings between the ANSI code page and UTF-16 with the Windows conversion calls, sizing
 * each buffer with a first call and filling it with a second. ansiPath and firstProgramArgument
 * rely on a strict conversion that rejects any lossy result. When a path cannot be spelled that
 * way, they fall back to short path names, so narrow-character functions can still open it.
 */
#include "views/win32/text.h"

#include <shellapi.h>

namespace vz {
namespace {

// WC_NO_BEST_FIT_CHARS together with the lossy flag makes any character without an exact mapping
// count as a failure, instead of being replaced by a look-alike.
std::optional<std::string> exactly(const std::wstring& text) {
    BOOL lossy = FALSE;
    int count = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(),
                                    static_cast<int>(text.size()), nullptr, 0, nullptr, &lossy);
    if (lossy)
        return std::nullopt;
    // The count comes from the sizing call; an empty text gives a count of 0 and an empty string.
    std::string narrow(static_cast<std::size_t>(count), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()),
                        narrow.data(), count, nullptr, nullptr);
    return narrow;
}

}  // namespace

std::wstring toWide(const std::string& text) {
    if (text.empty())
        return {};
    int count =
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(count), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), count);
    return wide;
}

std::string fromWide(const std::wstring& text) {
    if (text.empty())
        return {};
    int count = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                    0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(count), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), narrow.data(), count,
                        nullptr, nullptr);
    return narrow;
}

std::string windowText(HWND window) {
    // The +1 leaves room for the terminator that GetWindowTextW writes; the resize then trims the
    // string to the count actually copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return fromWide(text);
}

std::optional<std::string> ansiPath(const std::wstring& path) {
    if (auto narrow = exactly(path))
        return narrow;
    // Only a path that exists has a short form. The first call's length includes the terminator
    // and the second call's return value does not, so the resize drops the terminator.
    if (DWORD length = GetShortPathNameW(path.c_str(), nullptr, 0); length > 0) {
        std::wstring shortPath(length, L'\0');
        shortPath.resize(GetShortPathNameW(path.c_str(), shortPath.data(), length));
        return exactly(shortPath);
    }
    // A file still to be written has no short name of its own; its folder may.
    std::size_t slash = path.find_last_of(L"\\/");
    // With no separator, or only a leading one, there is no folder left to recurse on.
    if (slash == std::wstring::npos || slash == 0)
        return std::nullopt;
    auto folder = ansiPath(path.substr(0, slash));
    // The name keeps its leading separator, so folder plus name rejoins the path with the original
    // slash.
    auto name = exactly(path.substr(slash));
    if (!folder || !name)
        return std::nullopt;
    return *folder + *name;
}

// Explorer hands over any name: one the code page cannot spell is opened by its short form.
std::string firstProgramArgument() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::string first;
    // arguments[0] is the program itself. When no ANSI spelling exists, the lossy conversion is
    // used as a last resort.
    if (arguments && count > 1)
        first = ansiPath(arguments[1]).value_or(fromWide(arguments[1]));
    LocalFree(arguments);
    return first;
}

}  // namespace vz
