#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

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

// The per-user entry and MIME package of a copy run from its folder, and what was generated
// from them. An entry without our mark (a menu editor's copy, say) is the user's and stays.
void removeFolderFileTypes(const std::string& dataHome) {
    fs::path applications = fs::path(dataHome) / "applications";
    fs::path mime = fs::path(dataHome) / "mime";
    fs::path entry = applications / kDesktopEntryName;
    std::error_code error;
    std::optional<std::string> entryText = readFileIfPresent(entry.string());
    bool entryRemoved = entryText && isFolderDesktopEntry(*entryText) && fs::remove(entry, error);
    bool mimeRemoved = fs::remove(mime / "packages" / kMimeName, error);
    if (mimeRemoved) {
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

bool holdsKeys(const std::string& text) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with('#') && line.find('=') != std::string::npos)
            return true;
    }
    return false;
}

// The user's defaults, in the file that takes precedence over every other mimeapps.list.
void associate(const std::string& configHome, bool on) {
    fs::path list = fs::path(configHome) / "mimeapps.list";
    std::optional<std::string> text = readFileIfPresent(list.string());
    if (!on && !text)
        return;
    std::string changed = withAssociations(text.value_or(""), on);
    std::error_code error;
    if (!holdsKeys(changed)) {
        fs::remove(list, error);
        return;
    }
    if (changed != text) {
        fs::create_directories(configHome);
        replaceFile(list.string(), changed);
    }
}

}  // namespace

XdgFolders userXdgFolders() {
    std::string home = environmentOr("HOME", "");
    return {environmentOr("XDG_DATA_HOME", home + "/.local/share"),
            environmentOr("XDG_CONFIG_HOME", home + "/.config")};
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
    std::string installedEntry = installedEntryOf(executable);
    std::error_code error;
    if (!installedEntry.empty() && fs::is_regular_file(installedEntry, error)) {
        // A per-user entry of the same name would hide the installed one.
        removeFolderFileTypes(folders.dataHome);
    } else {
        fs::path icon = fs::path(executable).parent_path() / "xtras" / "vortel-zaduvuv.png";
        // Made first: a path an entry cannot carry stops the toggle before anything is written.
        std::string entry = folderDesktopEntry(executable, icon.string());
        fs::path applications = fs::path(folders.dataHome) / "applications";
        fs::path packages = fs::path(folders.dataHome) / "mime" / "packages";
        fs::create_directories(applications);
        fs::create_directories(packages);
        replaceFile((packages / kMimeName).string(), mimePackage());
        replaceFile((applications / kDesktopEntryName).string(), entry);
        refresh("update-mime-database", fs::path(folders.dataHome) / "mime");
        refresh("update-desktop-database", applications);
    }
    associate(folders.configHome, true);
}

void unregisterXdgFileTypes(const XdgFolders& folders) {
    removeFolderFileTypes(folders.dataHome);
    associate(folders.configHome, false);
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
    std::istringstream shared(environmentOr("XDG_DATA_DIRS", "/usr/local/share:/usr/share"));
    for (std::string folder; std::getline(shared, folder, ':');)
        dataFolders.push_back(folder);
    for (const std::string& folder : dataFolders) {
        if (auto entry = readFileIfPresent(folder + "/applications/" + id))
            return isWebBrowserEntry(*entry);
    }
    return false;
}

}  // namespace vz
