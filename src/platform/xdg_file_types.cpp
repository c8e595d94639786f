// The texts of the desktop entry, the MIME package and the user's mimeapps.list.
#include <algorithm>
#include <sstream>
#include <vector>

#include "platform/error.h"
#include "platform/xdg_file_types.h"

namespace vz {
namespace {

// The desktop's own ISO type first; the others are defined by mimePackage().
constexpr const char* kAssociatedTypes[] = {"application/x-cd-image", "application/x-dax-image",
                                            "application/x-compressed-iso",
                                            "application/x-vortel-list", "application/x-zso-image"};
// Marks an entry that the association toggle wrote, so that it never removes another one.
constexpr const char* kFolderMark = "X-Vortel-Zaduvuv-Carpeta=true\n";
constexpr const char* kDefaultGroup = "Default Applications";
constexpr const char* kAddedGroup = "Added Associations";
constexpr const char* kRemovedGroup = "Removed Associations";

bool validUtf8(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        auto lead = static_cast<unsigned char>(text[at]);
        std::size_t length = lead < 0x80                   ? 1
                             : lead >= 0xC2 && lead < 0xE0 ? 2
                             : lead >= 0xE0 && lead < 0xF0 ? 3
                             : lead >= 0xF0 && lead < 0xF5 ? 4
                                                           : 0;
        if (length == 0 || at + length > text.size())
            return false;
        for (std::size_t i = 1; i < length; ++i) {
            if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
                return false;
        }
        at += length;
    }
    return true;
}

// A path as the value of a string key. Line breaks and other control characters would end
// or corrupt the line; a '%' is written as "%%" in Exec as the format says, but GLib then
// looks for a program with "%%" in its name and refuses the whole entry.
std::string entryPath(const std::string& path) {
    bool safe = validUtf8(path) && std::none_of(path.begin(), path.end(), [](char c) {
                    auto byte = static_cast<unsigned char>(c);
                    return byte < 0x20 || byte == 0x7F || c == '%';
                });
    if (!safe) {
        throw Error(
            "No se pueden asociar los archivos: la ruta del programa contiene "
            "caracteres que el escritorio no admite (%, saltos de linea u otros "
            "caracteres de control): " +
            path);
    }
    std::string escaped;
    for (char c : path)
        escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return escaped;
}

// The argument quoted for an Exec key, then escaped as a string value.
std::string execArgument(const std::string& argument) {
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return entryPath(quoted + "\"");
}

std::string desktopEntry(const std::string& tryExec, const std::string& exec,
                         const std::string& icon, const std::string& mark) {
    std::string text =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Version=1.0\n"
        "Name=Vortel Zaduvuv\n"
        "GenericName=Conversor de imágenes PSP\n"
        "Comment=Comprime y descomprime imágenes de discos PSP: ISO, DAX y CSO\n"
        "TryExec=" +
        tryExec + "\nExec=" + exec + "\nIcon=" + icon +
        "\n"
        "Terminal=false\n"
        "Categories=Utility;Archiving;\n"
        "Keywords=PSP;ISO;DAX;CSO;CISO;ZSO;\n"
        "MimeType=";
    for (const char* type : kAssociatedTypes)
        text += std::string(type) + ";";
    text += "\nActions=Comprimir;Descomprimir;Listar;\n" + mark;
    for (const char* action : {"Comprimir", "Descomprimir", "Listar"}) {
        std::string name = std::string(action) == "Listar" ? "Listar Con Vortel"
                                                           : std::string(action) + " con Vortel";
        text += "\n[Desktop Action " + std::string(action) + "]\nName=" + name + "\nExec=" + exec +
                "\n";
    }
    return text;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

std::string trimmed(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t");
    std::size_t last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

bool associatedType(const std::string& key) {
    return std::any_of(std::begin(kAssociatedTypes), std::end(kAssociatedTypes),
                       [&](const char* type) { return key == type; });
}

// A "type=a.desktop;b.desktop;" line with our entry taken out and, when asked, put first;
// nothing when no entry is left.
std::string rewrittenList(const std::string& key, const std::string& value, bool putFirst) {
    std::string list = putFirst ? std::string(kDesktopEntryName) + ";" : "";
    for (const std::string& id : split(value, ';')) {
        std::string entry = trimmed(id);
        if (!entry.empty() && entry != kDesktopEntryName)
            list += entry + ";";
    }
    return list.empty() ? "" : key + "=" + list;
}

}  // namespace

std::string desktopExecLine(const std::string& executable) {
    return execArgument(executable) + " %f";
}

std::string folderDesktopEntry(const std::string& executable, const std::string& icon) {
    // The program's path first, so that a refusal names it rather than the icon's.
    std::string tryExec = entryPath(executable);
    std::string exec = desktopExecLine(executable);
    return desktopEntry(tryExec, exec, entryPath(icon), kFolderMark);
}

bool isFolderDesktopEntry(const std::string& text) {
    return text.find(std::string("\n") + kFolderMark) != std::string::npos;
}

std::string installedDesktopEntry() {
    return desktopEntry("vortel", "vortel %f", "vortel-zaduvuv", "");
}

std::string mimePackage() {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    struct Type {
        const char* name;
        const char* comment;
        const char* glob;
    };
    for (const Type& type : {Type{kAssociatedTypes[1], "Imagen DAX", "*.dax"},
                             Type{kAssociatedTypes[2], "Imagen CISO", "*.cso"},
                             Type{kAssociatedTypes[3], "Lista Procesos Vortel Zaduvuv", "*.lvt"},
                             Type{kAssociatedTypes[4], "Imagen ZSO", "*.zso"}}) {
        text += std::string("  <mime-type type=\"") + type.name + "\">\n    <comment>" +
                type.comment + "</comment>\n    <glob pattern=\"" + type.glob +
                "\"/>\n  </mime-type>\n";
    }
    return text + "</mime-info>\n";
}

std::string withAssociations(const std::string& mimeapps, bool associate) {
    std::vector<std::string> lines = split(mimeapps, '\n');
    std::vector<std::string> seenGroups;
    std::vector<std::string> seenTypes;
    std::string group;
    std::vector<std::string> out;
    // The types a group of ours lacks go after its last line that is not blank.
    auto addMissing = [&] {
        if (!associate || (group != kDefaultGroup && group != kAddedGroup))
            return;
        auto at = std::find_if(out.rbegin(), out.rend(),
                               [](const std::string& line) { return !trimmed(line).empty(); });
        auto position = at.base();
        for (const char* type : kAssociatedTypes) {
            if (std::find(seenTypes.begin(), seenTypes.end(), type) == seenTypes.end())
                position = out.insert(position, rewrittenList(type, "", true)) + 1;
        }
    };
    for (const std::string& line : lines) {
        std::string text = trimmed(line);
        if (text.starts_with('[') && text.ends_with(']')) {
            addMissing();
            group = text.substr(1, text.size() - 2);
            seenGroups.push_back(group);
            seenTypes.clear();
            out.push_back(line);
            continue;
        }
        std::size_t equals = line.find('=');
        std::string key = equals == std::string::npos ? "" : trimmed(line.substr(0, equals));
        bool ours =
            group == kDefaultGroup || group == kAddedGroup || (associate && group == kRemovedGroup);
        if (!ours || !associatedType(key)) {
            out.push_back(line);
            continue;
        }
        seenTypes.push_back(key);
        std::string list =
            rewrittenList(key, line.substr(equals + 1), associate && group != kRemovedGroup);
        if (!list.empty())
            out.push_back(list);
    }
    addMissing();
    if (associate) {
        for (const char* wanted : {kDefaultGroup, kAddedGroup}) {
            if (std::find(seenGroups.begin(), seenGroups.end(), wanted) != seenGroups.end())
                continue;
            if (!out.empty() && !trimmed(out.back()).empty())
                out.push_back("");
            out.push_back(std::string("[") + wanted + "]");
            group = wanted;
            seenTypes.clear();
            addMissing();
        }
    }
    std::string text;
    for (const std::string& line : out)
        text += line + "\n";
    return text;
}

}  // namespace vz
