#include <windows.h>

#include "cli/terminal.h"

namespace vz::cli {
namespace {

// Only a console has a mode: the null device the window gives a tool passes _isatty as a
// character device, and nobody there would ever press Enter.
bool isConsole(DWORD stream) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(stream), &mode) != 0;
}

}  // namespace

bool stdinIsTerminal() {
    return isConsole(STD_INPUT_HANDLE);
}

bool stderrIsTerminal() {
    return isConsole(STD_ERROR_HANDLE);
}

}  // namespace vz::cli
