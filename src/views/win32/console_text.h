// A window program's text for whoever started it from a command line.
#pragma once

#include <string>

namespace vz {

// Writes the text where its reader is: to the file or pipe the program's output goes to, as
// ANSI text as the program's files are; else to the console the program was started from;
// else, started from Explorer or a shortcut, in a message box with the title.
void showOnConsole(const std::string& text, const std::string& title);

}  // namespace vz
