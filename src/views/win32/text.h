// The model's strings are in the ANSI code page, as the files and command lines are; the
// windows speak UTF-16. Every crossing goes through here.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace vz {

std::wstring toWide(const std::string& text);
std::string fromWide(const std::wstring& text);
// The text of a window or control.
std::string windowText(HWND window);
// A path the ANSI functions can open: the path itself when the code page spells it, else its
// short form; nothing when neither can be spelled.
std::optional<std::string> ansiPath(const std::wstring& path);
// The first argument of the program's command line as the ANSI functions can open it;
// empty when there is none.
std::string firstProgramArgument();

}  // namespace vz
