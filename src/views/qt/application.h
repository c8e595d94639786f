// What the program sets on the application object before it shows any window.
#pragma once

#include <memory>

class QApplication;

namespace vz {

// The application object. Where the toolkit finds no display it would abort; instead the
// program says so in one line on standard error and ends with status 1: here with nothing
// made when no display is named, and once the toolkit has said why when the one named
// cannot be opened.
std::unique_ptr<QApplication> openApplication(int& argc, char** argv);

// The program's look and icon, and Spanish for the toolkit's own texts (dialog buttons, the
// file dialog). No application display name is set: the window system would append it to
// every window's title, and each window's title is exactly its form's caption.
void setUpApplication(QApplication& application);

// Loads the toolkit's Spanish texts, from beside the program first (a copy that brings its
// own) and then from the toolkit's own folder; false when neither has them.
bool loadSpanishTexts(QApplication& application);

}  // namespace vz
