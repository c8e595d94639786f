// The texts of the desktop entry, the MIME package and the user's mimeapps.list.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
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
constexpr const char* kCacheGroup = "MIME Cache";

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

std::string desktopEntry(const std::string& name, const std::string& tryExec,
                         const std::string& exec, const std::string& icon,
                         const std::string& mark) {
    std::string text =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Version=1.0\n"
        "Name=" +
        name +
        "\n"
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
        std::string actionName = std::string(action) == "Listar"
                                     ? "Listar Con Vortel"
                                     : std::string(action) + " con Vortel";
        text += "\n[Desktop Action " + std::string(action) + "]\nName=" + actionName +
                "\nExec=" + exec + "\n";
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

// The installed program's entry and every copy's.
bool ourEntry(const std::string& id) {
    return id.starts_with("vortel-zaduvuv");
}

// The entries a keyfile text lists for the key in the group, in order.
std::vector<std::string> entriesFor(const std::string& text, const std::string& group,
                                    const std::string& key) {
    std::string current;
    std::vector<std::string> entries;
    for (const std::string& line : split(text, '\n')) {
        std::string content = trimmed(line);
        if (content.starts_with('[') && content.ends_with(']')) {
            current = content.substr(1, content.size() - 2);
            continue;
        }
        std::size_t equals = content.find('=');
        if (current != group || equals == std::string::npos ||
            trimmed(content.substr(0, equals)) != key) {
            continue;
        }
        for (const std::string& id : split(content.substr(equals + 1), ';')) {
            if (!trimmed(id).empty())
                entries.push_back(trimmed(id));
        }
    }
    return entries;
}

// The first entry of another application that the texts list for the type in the group.
std::string otherEntry(const std::vector<const std::string*>& texts, const std::string& group,
                       const std::string& type) {
    for (const std::string* text : texts) {
        for (const std::string& id : entriesFor(*text, group, type)) {
            if (!ourEntry(id))
                return id;
        }
    }
    return "";
}

// What the user's defaults get for a type: our entry first, or another application's entry
// written down as the default the desktop takes now; neither when a default names one.
struct DefaultChoice {
    bool ours = true;
    std::string kept;
};

DefaultChoice defaultChoice(const std::string& type, const std::string& mimeapps,
                            const OtherAssociations& others) {
    // The MIME types that only the program's package defines are its own.
    if (type != kAssociatedTypes[0])
        return {};
    std::vector<const std::string*> lists{&mimeapps};
    for (const std::string& text : others.mimeappsLists)
        lists.push_back(&text);
    // A default anywhere comes before every "Open with" list.
    if (!otherEntry(lists, kDefaultGroup, type).empty())
        return {false, ""};
    // Without one the desktop takes the first application that the lists and then the caches
    // name, and the user's "Open with" would put us first.
    std::string kept = otherEntry(lists, kAddedGroup, type);
    if (kept.empty()) {
        std::vector<const std::string*> caches;
        for (const std::string& text : others.mimeCaches)
            caches.push_back(&text);
        kept = otherEntry(caches, kCacheGroup, type);
    }
    return {kept.empty(), kept};
}

// A "type=a.desktop;b.desktop;" line with the entry taken out and, when asked, put first;
// nothing when no entry is left.
std::string rewrittenList(const std::string& key, const std::string& value,
                          const std::string& entry, bool putFirst) {
    std::string list = putFirst ? entry + ";" : "";
    for (const std::string& id : split(value, ';')) {
        std::string trimmedId = trimmed(id);
        if (!trimmedId.empty() && trimmedId != entry)
            list += trimmedId + ";";
    }
    return list.empty() ? "" : key + "=" + list;
}

// The line for an associated type in one of the user's groups of associations, given the
// line as it is, or none when the group lacks one; an empty text drops it or adds none.
using LineRule = std::function<std::string(const std::string& group, const std::string& type,
                                           const std::string* line)>;

std::string valueOf(const std::string* line) {
    return line ? line->substr(line->find('=') + 1) : "";
}

bool associationGroup(const std::string& group) {
    return group == kDefaultGroup || group == kAddedGroup || group == kRemovedGroup;
}

// The user's mimeapps.list with the rule applied to the lines of the four types, and the
// groups it adds lines to made where they are missing; every other line stays as it is.
std::string rewritten(const std::string& mimeapps, const LineRule& rule) {
    std::vector<std::string> out;
    std::vector<std::string> seenGroups;
    std::vector<std::string> seenTypes;
    std::string group;
    auto missingLines = [&] {
        std::vector<std::string> lines;
        for (const char* type : kAssociatedTypes) {
            if (std::find(seenTypes.begin(), seenTypes.end(), type) != seenTypes.end())
                continue;
            if (std::string line = rule(group, type, nullptr); !line.empty())
                lines.push_back(line);
        }
        return lines;
    };
    // The types a group lacks go after its last line that is not blank.
    auto addMissing = [&] {
        if (!associationGroup(group))
            return;
        std::vector<std::string> lines = missingLines();
        auto last = std::find_if(out.rbegin(), out.rend(),
                                 [](const std::string& line) { return !trimmed(line).empty(); });
        out.insert(last.base(), lines.begin(), lines.end());
    };
    for (const std::string& line : split(mimeapps, '\n')) {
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
        if (!associationGroup(group) || !associatedType(key)) {
            out.push_back(line);
            continue;
        }
        seenTypes.push_back(key);
        if (std::string changed = rule(group, key, &line); !changed.empty())
            out.push_back(changed);
    }
    addMissing();
    for (const char* wanted : {kDefaultGroup, kAddedGroup}) {
        if (std::find(seenGroups.begin(), seenGroups.end(), wanted) != seenGroups.end())
            continue;
        group = wanted;
        seenTypes.clear();
        std::vector<std::string> lines = missingLines();
        if (lines.empty())
            continue;
        if (!out.empty() && !trimmed(out.back()).empty())
            out.push_back("");
        out.push_back(std::string("[") + wanted + "]");
        out.insert(out.end(), lines.begin(), lines.end());
    }
    // A group of associations left without any goes, with the blank line before it.
    for (std::size_t at = out.size(); at-- > 0;) {
        std::string heading = trimmed(out[at]);
        if (!heading.starts_with('[') || !associationGroup(heading.substr(1, heading.size() - 2)))
            continue;
        std::size_t end = at + 1;
        while (end < out.size() && trimmed(out[end]).empty())
            ++end;
        if (end < out.size() && !trimmed(out[end]).starts_with('['))
            continue;
        std::size_t begin = at > 0 && trimmed(out[at - 1]).empty() ? at - 1 : at;
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(begin),
                  out.begin() + static_cast<std::ptrdiff_t>(end));
        at = begin;
    }
    std::string text;
    for (const std::string& line : out)
        text += line + "\n";
    return text;
}

std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string folderOf(const std::string& executable) {
    std::size_t slash = executable.find_last_of('/');
    return slash == std::string::npos ? "." : executable.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

std::string desktopExecLine(const std::string& executable) {
    return execArgument(executable) + " %f";
}

std::string folderDesktopEntry(const std::string& executable, const std::string& icon) {
    // The program's path first, so that a refusal names it rather than the icon's.
    std::string tryExec = entryPath(executable);
    std::string exec = desktopExecLine(executable);
    // Beside the installed program's entry and other copies', each names its folder.
    std::string name = "Vortel Zaduvuv (" + entryPath(folderOf(executable)) + ")";
    return desktopEntry(name, tryExec, exec, entryPath(icon), kFolderMark);
}

bool isFolderDesktopEntry(const std::string& text) {
    return text.find(std::string("\n") + kFolderMark) != std::string::npos;
}

std::string installedDesktopEntry() {
    return desktopEntry("Vortel Zaduvuv", "vortel", "vortel %f", "vortel-zaduvuv", "");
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

bool isWebBrowserEntry(const std::string& text) {
    bool mainGroup = false;
    for (const std::string& line : split(text, '\n')) {
        const std::string key = trimmed(line);
        if (key.starts_with("["))
            mainGroup = key == "[Desktop Entry]";
        if (mainGroup && key.starts_with("Categories=")) {
            for (const std::string& category : split(key.substr(11), ';')) {
                if (category == "WebBrowser")
                    return true;
            }
        }
    }
    return false;
}

std::string withAssociations(const std::string& mimeapps, const std::string& entry,
                             const OtherAssociations& others) {
    std::map<std::string, DefaultChoice> choices;
    for (const char* type : kAssociatedTypes)
        choices[type] = defaultChoice(type, mimeapps, others);
    return rewritten(mimeapps,
                     [&](const std::string& group, const std::string& type,
                         const std::string* line) -> std::string {
                         if (group == kAddedGroup)
                             return rewrittenList(type, valueOf(line), entry, true);
                         if (group == kRemovedGroup)
                             return line ? rewrittenList(type, valueOf(line), entry, false) : "";
                         const DefaultChoice& choice = choices[type];
                         if (choice.ours)
                             return rewrittenList(type, valueOf(line), entry, true);
                         if (line)
                             return *line;
                         return choice.kept.empty() ? "" : type + "=" + choice.kept + ";";
                     });
}

std::string withoutAssociations(const std::string& mimeapps, const std::string& entry) {
    return rewritten(mimeapps,
                     [&](const std::string& group, const std::string& type,
                         const std::string* line) -> std::string {
                         if (!line)
                             return "";
                         if (group == kRemovedGroup)
                             return *line;
                         return rewrittenList(type, valueOf(line), entry, false);
                     });
}

std::string folderEntryName(const std::string& executable) {
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx",
                  static_cast<unsigned long long>(fnv1a(folderOf(executable))));
    return std::string("vortel-zaduvuv-carpeta-") + hash + ".desktop";
}

std::string folderEntryProgram(const std::string& text) {
    std::size_t at = text.find("\nTryExec=");
    if (at == std::string::npos)
        return "";
    at += 9;
    std::string value = text.substr(at, text.find('\n', at) - at);
    // The string escapes of the format.
    std::string program;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            program += value[i];
            continue;
        }
        switch (value[++i]) {
            case 's':
                program += ' ';
                break;
            case 'n':
                program += '\n';
                break;
            case 't':
                program += '\t';
                break;
            case 'r':
                program += '\r';
                break;
            default:
                program += value[i];
        }
    }
    return program;
}

}  // namespace vz
