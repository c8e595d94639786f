#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/error.h"
#include "platform/file_text.h"
#include "platform/process.h"
#include "platform/xdg_file_types.h"

namespace vz {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMimeName = "vortel-zaduvuv.xml";

// Runs a database tool of the desktop when it is installed.
void refresh(const char* tool, const fs::path& folder) {
    for (const char* bin : {"/usr/bin/", "/usr/local/bin/"}) {
        std::string program = std::string(bin) + tool;
        if (access(program.c_str(), X_OK) == 0) {
            runAndWait({program, {folder.string()}, program + " " + folder.string()});
            return;
        }
    }
}

bool holdsAny(const fs::path& folder, const std::string& extension) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() == extension)
            return true;
    }
    return false;
}

void removeIfEmpty(const fs::path& folder) {
    std::error_code error;
    if (fs::is_directory(folder, error) && fs::is_empty(folder, error))
        fs::remove(folder, error);
}

std::string environmentOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

bool holdsKeys(const std::string& text) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with('#') && line.find('=') != std::string::npos)
            return true;
    }
    return false;
}

// The user's defaults, in the file that takes precedence over every other mimeapps.list.
void changeUserList(const std::string& configHome,
                    const std::function<std::string(const std::string&)>& change) {
    fs::path list = fs::path(configHome) / "mimeapps.list";
    std::optional<std::string> text = readFileIfPresent(list.string());
    std::string changed = change(text.value_or(""));
    std::error_code error;
    if (!holdsKeys(changed)) {
        if (text)
            fs::remove(list, error);
        return;
    }
    if (changed != text) {
        fs::create_directories(configHome);
        replaceFile(list.string(), changed);
    }
}

// The entries a copy run from its folder wrote, by path, with the text of each; an earlier
// version gave them the installed program's name.
std::vector<std::pair<fs::path, std::string>> folderEntries(const std::string& dataHome) {
    std::vector<std::pair<fs::path, std::string>> entries;
    std::error_code error;
    for (const auto& file : fs::directory_iterator(fs::path(dataHome) / "applications", error)) {
        std::string name = file.path().filename().string();
        if (!name.starts_with("vortel-zaduvuv") || !name.ends_with(".desktop"))
            continue;
        std::optional<std::string> text;
        try {
            text = readFileIfPresent(file.path().string());
        } catch (const Error&) {
            continue;
        }
        if (text && isFolderDesktopEntry(*text))
            entries.emplace_back(file.path(), *text);
    }
    return entries;
}

// Removes the copies' entries that the test picks, with their defaults; the MIME package goes
// with the last of them, and what was generated from each is made again or removed.
void removeFolderEntries(const XdgFolders& folders,
                         const std::function<bool(const fs::path&, const std::string&)>& picked) {
    fs::path applications = fs::path(folders.dataHome) / "applications";
    fs::path mime = fs::path(folders.dataHome) / "mime";
    std::error_code error;
    bool entryRemoved = false;
    bool entryLeft = false;
    for (const auto& [path, text] : folderEntries(folders.dataHome)) {
        if (!picked(path, text)) {
            entryLeft = true;
            continue;
        }
        if (!fs::remove(path, error)) {
            entryLeft = true;
            continue;
        }
        entryRemoved = true;
        // The installed program's name stays in the defaults: it is the installed entry's too.
        const std::string name = path.filename().string();
        if (name != kDesktopEntryName) {
            changeUserList(folders.configHome, [&](const std::string& list) {
                return withoutAssociations(list, name);
            });
        }
    }
    if (!entryLeft && fs::remove(mime / "packages" / kMimeName, error)) {
        // The user's MIME folder holds its packages and what was generated from them: with
        // no package left, all of it is stale.
        if (holdsAny(mime / "packages", ".xml")) {
            refresh("update-mime-database", mime);
        } else {
            fs::remove_all(mime, error);
        }
    }
    if (entryRemoved) {
        if (holdsAny(applications, ".desktop")) {
            refresh("update-desktop-database", applications);
        } else {
            fs::remove(applications / "mimeinfo.cache", error);
            removeIfEmpty(applications);
        }
    }
}

// The entry the executable registers under: the installed one where it is installed.
std::string entryNameOf(const std::string& executable) {
    std::string installedEntry = installedEntryOf(executable);
    std::error_code error;
    if (!installedEntry.empty() && fs::is_regular_file(installedEntry, error))
        return kDesktopEntryName;
    return folderEntryName(executable);
}

std::vector<std::string> pathsFrom(const char* variable, const std::string& fallback) {
    std::vector<std::string> paths;
    std::istringstream in(environmentOr(variable, fallback));
    for (std::string path; std::getline(in, path, ':');) {
        if (!path.empty())
            paths.push_back(path);
    }
    return paths;
}

// What the desktop reads besides the user's mimeapps.list, in its order.
OtherAssociations otherAssociations(const XdgFolders& folders) {
    std::vector<fs::path> listFolders{folders.configHome};
    listFolders.insert(listFolders.end(), folders.configDirs.begin(), folders.configDirs.end());
    std::vector<fs::path> applicationFolders{fs::path(folders.dataHome) / "applications"};
    for (const std::string& dataDir : folders.dataDirs)
        applicationFolders.push_back(fs::path(dataDir) / "applications");
    listFolders.insert(listFolders.end(), applicationFolders.begin(), applicationFolders.end());
    OtherAssociations others;
    auto add = [](std::vector<std::string>& texts, const fs::path& path) {
        try {
            if (std::optional<std::string> text = readFileIfPresent(path.string()))
                texts.push_back(*text);
        } catch (const Error&) {
            // One the desktop cannot read either.
        }
    };
    for (const fs::path& folder : listFolders) {
        for (const std::string& desktop : folders.desktops)
            add(others.mimeappsLists, folder / (desktop + "-mimeapps.list"));
        // The user's own list is the one changed, not one of the others.
        if (folder != fs::path(folders.configHome))
            add(others.mimeappsLists, folder / "mimeapps.list");
        add(others.mimeappsLists, folder / "defaults.list");
    }
    for (const fs::path& folder : applicationFolders)
        add(others.mimeCaches, folder / "mimeinfo.cache");
    return others;
}

}  // namespace

XdgFolders userXdgFolders() {
    std::string home = environmentOr("HOME", "");
    XdgFolders folders{environmentOr("XDG_DATA_HOME", home + "/.local/share"),
                       environmentOr("XDG_CONFIG_HOME", home + "/.config"),
                       pathsFrom("XDG_DATA_DIRS", "/usr/local/share:/usr/share"),
                       pathsFrom("XDG_CONFIG_DIRS", "/etc/xdg"),
                       {}};
    for (std::string desktop : pathsFrom("XDG_CURRENT_DESKTOP", "")) {
        std::transform(desktop.begin(), desktop.end(), desktop.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        folders.desktops.push_back(desktop);
    }
    return folders;
}

std::string installedEntryOf(const std::string& executable) {
    // The build passes the layout of an installation: PREFIX/<program folder>/vortel and
    // PREFIX/<data folder>/applications/.
    std::string folder = fs::path(executable).parent_path().string();
    const std::string layout = "/" VZ_INSTALL_PROGRAM_DIR;
    if (!folder.ends_with(layout))
        return "";
    return folder.substr(0, folder.size() - layout.size()) + "/" VZ_INSTALL_DATA_DIR +
           "/applications/" + kDesktopEntryName;
}

void registerXdgFileTypes(const XdgFolders& folders, const std::string& executable) {
    const std::string entryName = entryNameOf(executable);
    if (entryName == kDesktopEntryName) {
        // A copy's entry under the installed program's name, from an earlier version, hides it.
        removeFolderEntries(folders, [](const fs::path& path, const std::string&) {
            return path.filename() == kDesktopEntryName;
        });
    } else {
        fs::path icon = fs::path(executable).parent_path() / "xtras" / "vortel-zaduvuv.png";
        // Made first: a path an entry cannot carry stops the toggle before anything is written.
        std::string entry = folderDesktopEntry(executable, icon.string());
        // This copy's entry from an earlier version, under the installed program's name.
        removeFolderEntries(folders, [&](const fs::path& path, const std::string& text) {
            return path.filename() == kDesktopEntryName && folderEntryProgram(text) == executable;
        });
        fs::path applications = fs::path(folders.dataHome) / "applications";
        fs::path packages = fs::path(folders.dataHome) / "mime" / "packages";
        fs::create_directories(applications);
        fs::create_directories(packages);
        replaceFile((packages / kMimeName).string(), mimePackage());
        replaceFile((applications / entryName).string(), entry);
        refresh("update-mime-database", fs::path(folders.dataHome) / "mime");
        refresh("update-desktop-database", applications);
    }
    const OtherAssociations others = otherAssociations(folders);
    changeUserList(folders.configHome, [&](const std::string& list) {
        return withAssociations(list, entryName, others);
    });
}

void unregisterXdgFileTypes(const XdgFolders& folders, const std::string& executable) {
    const std::string entryName = entryNameOf(executable);
    removeFolderEntries(folders, [&](const fs::path& path, const std::string& text) {
        return path.filename() == entryName ||
               (path.filename() == kDesktopEntryName && folderEntryProgram(text) == executable);
    });
    changeUserList(folders.configHome,
                   [&](const std::string& list) { return withoutAssociations(list, entryName); });
}

void forgetGoneCopies(const XdgFolders& folders) {
    try {
        removeFolderEntries(folders, [](const fs::path&, const std::string& text) {
            std::error_code error;
            std::string program = folderEntryProgram(text);
            return program.empty() || !fs::exists(program, error);
        });
    } catch (const Error&) {
        // The user's defaults cannot be written now; the next start tries again.
    } catch (const fs::filesystem_error&) {
    }
}

bool htmlOpensInABrowser(const XdgFolders& folders) {
    // The desktop's own tool knows its rules for the default application.
    std::FILE* query = popen("/usr/bin/xdg-mime query default text/html 2>/dev/null", "r");
    if (!query)
        return false;
    std::string id;
    for (int c = std::fgetc(query); c != EOF && c != '\n'; c = std::fgetc(query))
        id += static_cast<char>(c);
    pclose(query);
    if (id.empty() || id.find('/') != std::string::npos)
        return false;
    std::vector<std::string> dataFolders{folders.dataHome};
    dataFolders.insert(dataFolders.end(), folders.dataDirs.begin(), folders.dataDirs.end());
    for (const std::string& folder : dataFolders) {
        if (auto entry = readFileIfPresent(folder + "/applications/" + id))
            return isWebBrowserEntry(*entry);
    }
    return false;
}

}  // namespace vz
