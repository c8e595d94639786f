// The program's file associations on freedesktop desktops: a desktop entry that opens ISO,
// DAX, CSO, ZSO and list files, MIME types for the extensions the system does not know, and
// the user's default applications for those types.
#pragma once

#include <string>
#include <vector>

namespace vz {

// The installed program's entry, by its file name.
inline constexpr const char* kDesktopEntryName = "vortel-zaduvuv.desktop";
// The entry of a copy run from its folder: a name of its own, derived from the folder, so that
// it never hides the installed program's entry or another copy's.
std::string folderEntryName(const std::string& executable);

// The texts; a path that an entry cannot carry is an Error with the text the user sees.
// The Exec value that starts the program with one file.
std::string desktopExecLine(const std::string& executable);
// The entry of a copy run from its folder: program and icon by full path, the folder in its
// name, and TryExec, so that the desktop hides it once the folder is gone.
std::string folderDesktopEntry(const std::string& executable, const std::string& icon);
// The entry installed with the program: found on the PATH, its icon by theme name.
std::string installedDesktopEntry();
// Whether an entry is one that folderDesktopEntry() wrote.
bool isFolderDesktopEntry(const std::string& text);
// The program an entry that folderDesktopEntry() wrote starts.
std::string folderEntryProgram(const std::string& text);
// The shared MIME definitions of ".dax", ".cso", ".lvt" and ".zso".
std::string mimePackage();

// What the desktop reads besides the user's own mimeapps.list, each in the desktop's order:
// the other mimeapps.list files, and the mimeinfo.cache of each folder of applications.
struct OtherAssociations {
    std::vector<std::string> mimeappsLists;
    std::vector<std::string> mimeCaches;
};
// The text of the user's mimeapps.list with the entry added to "Open with" of the four types
// (any removal of it undone) and made the default of its own types. The desktop's ISO type
// keeps an application that handles it already as its default, written down where only the
// desktop's order chose it, since "Open with" of the user would come first; with none, the
// entry becomes its default too. Everything else stays.
std::string withAssociations(const std::string& mimeapps, const std::string& entry,
                             const OtherAssociations& others);
// The same with the entry taken out of the defaults and of "Open with".
std::string withoutAssociations(const std::string& mimeapps, const std::string& entry);

// Where they go, and what the desktop reads besides.
struct XdgFolders {
    std::string dataHome;                 // $XDG_DATA_HOME, or ~/.local/share
    std::string configHome;               // $XDG_CONFIG_HOME, or ~/.config
    std::vector<std::string> dataDirs;    // $XDG_DATA_DIRS, or /usr/local/share and /usr/share
    std::vector<std::string> configDirs;  // $XDG_CONFIG_DIRS, or /etc/xdg
    std::vector<std::string> desktops;    // $XDG_CURRENT_DESKTOP, in lower case
};
XdgFolders userXdgFolders();
// Where an installation of `executable` keeps its desktop entry; empty when the executable
// does not lie where an installation puts it.
std::string installedEntryOf(const std::string& executable);
// An installed program has its entry and MIME types in the system's folders: registering
// then only sets the user's defaults. A copy run from its folder gets per-user ones too.
void registerXdgFileTypes(const XdgFolders& folders, const std::string& executable);
// Removes what registering added for the executable, and the caches generated only for it.
void unregisterXdgFileTypes(const XdgFolders& folders, const std::string& executable);
// Removes the entries of copies whose program is gone with its folder, with their defaults;
// never fails.
void forgetGoneCopies(const XdgFolders& folders);

// Whether a desktop entry is a web browser's: its Categories name WebBrowser.
bool isWebBrowserEntry(const std::string& text);
// Whether the user's default application for HTML pages is a web browser; false when there is
// none or it is another kind of program, such as a text editor, which shows a page's source.
bool htmlOpensInABrowser(const XdgFolders& folders);

}  // namespace vz
