// The program's file associations on freedesktop desktops: a desktop entry that opens ISO,
// DAX, CSO, ZSO and list files, MIME types for the extensions the system does not know, and
// the user's default applications for those types.
#pragma once

#include <string>

namespace vz {

// The entry's file name, the same for the installed entry and a per-user one.
inline constexpr const char* kDesktopEntryName = "vortel-zaduvuv.desktop";

// The texts; a path that an entry cannot carry is an Error with the text the user sees.
// The Exec value that starts the program with one file.
std::string desktopExecLine(const std::string& executable);
// The entry of a copy run from its folder: program and icon by full path, and TryExec, so
// that the entry goes away with the folder.
std::string folderDesktopEntry(const std::string& executable, const std::string& icon);
// The entry installed with the program: found on the PATH, its icon by theme name.
std::string installedDesktopEntry();
// Whether an entry is one that folderDesktopEntry() wrote.
bool isFolderDesktopEntry(const std::string& text);
// The shared MIME definitions of ".dax", ".cso", ".lvt" and ".zso".
std::string mimePackage();
// The text of a mimeapps.list with the entry made the default and an added association of
// its types (any removal of it undone), or taken out of both; everything else stays.
std::string withAssociations(const std::string& mimeapps, bool associate);

// Where they go.
struct XdgFolders {
    std::string dataHome;    // $XDG_DATA_HOME, or ~/.local/share
    std::string configHome;  // $XDG_CONFIG_HOME, or ~/.config
};
XdgFolders userXdgFolders();
// Where an installation of `executable` keeps its desktop entry; empty when the executable
// does not lie where an installation puts it.
std::string installedEntryOf(const std::string& executable);
// An installed program has its entry and MIME types in the system's folders: registering
// then only sets the user's defaults. A copy run from its folder gets per-user ones too.
void registerXdgFileTypes(const XdgFolders& folders, const std::string& executable);
// Removes what registering added, and the caches generated only for it.
void unregisterXdgFileTypes(const XdgFolders& folders);

}  // namespace vz
