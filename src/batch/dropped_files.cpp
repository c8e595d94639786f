// Files and folders dropped on the window, and folders handed over at start, as jobs.
#include <algorithm>
#include <iterator>

#include "batch/free_output_names.h"
#include "platform/ascii.h"
#include "platform/error.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "shell/path_list.h"
#include "shell/principal.h"

namespace vz {
namespace {

// The extension of the images the mode takes as input, as its input picker offers them.
std::string inputExtension(Mode mode, const FormatTraits& chosen, const FormatTraits& partner) {
    switch (mode) {
        case Mode::Descomprimir:
            return chosen.extension;
        case Mode::Conversion:
            return partner.extension;
        case Mode::Comprimir:
            break;
    }
    return ".iso";
}

bool hasExtension(const std::string& path, const std::string& extension) {
    return upperAscii(extensionOf(path)) == upperAscii(extension);
}

// The kinds the command-line open takes: ISO, list and compressed images.
bool opensAsAtStart(const std::string& path) {
    if (hasExtension(path, ".iso") || hasExtension(path, ".lvt"))
        return true;
    return std::any_of(std::begin(kFormats), std::end(kFormats), [&](Format format) {
        return hasExtension(path, traitsOf(format).extension);
    });
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The order of a file manager: letter case aside, and a run of digits by its value, so that
// "Disco 2" comes before "Disco 10".
bool beforeByName(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            std::size_t aEnd = i;
            std::size_t bEnd = j;
            while (aEnd < a.size() && isDigit(a[aEnd]))
                ++aEnd;
            while (bEnd < b.size() && isDigit(b[bEnd]))
                ++bEnd;
            while (i + 1 < aEnd && a[i] == '0')
                ++i;
            while (j + 1 < bEnd && b[j] == '0')
                ++j;
            if (aEnd - i != bEnd - j)
                return aEnd - i < bEnd - j;
            if (int order = a.compare(i, aEnd - i, b, j, bEnd - j); order != 0)
                return order < 0;
            i = aEnd;
            j = bEnd;
            continue;
        }
        if (lowerAscii(a[i]) != lowerAscii(b[j]))
            return static_cast<unsigned char>(lowerAscii(a[i])) <
                   static_cast<unsigned char>(lowerAscii(b[j]));
        ++i;
        ++j;
    }
    if ((i == a.size()) != (j == b.size()))
        return i == a.size();
    return a < b;
}

// The folder's images of the kind, in name order; none when it cannot be read.
std::vector<std::string> imagesIn(const std::string& folder, const std::string& extension) {
    std::vector<std::string> names;
    try {
        names = filesIn(folder);
    } catch (const Error&) {
        return {};
    }
    std::erase_if(names, [&](const std::string& name) { return !hasExtension(name, extension); });
    std::sort(names.begin(), names.end(), beforeByName);
    for (std::string& name : names)
        name = joinPath(folder, name);
    return names;
}

}  // namespace

void TPrincipal::FormDropFiles(const std::vector<std::string>& paths) {
    if (paths.size() == 1 && system.fileExists(paths[0]) && opensAsAtStart(paths[0])) {
        // The window may be in any mode, and an ISO image only compresses; the other kinds
        // choose their mode and format themselves.
        const FormatTraits* chosen = format();
        if (hasExtension(paths[0], ".iso") && chosen) {
            mcom.setChecked(true);
            takeInput(paths[0], *chosen);
        } else {
            AbrirArchivo(paths[0]);
        }
        return;
    }
    addJobsFor(paths);
}

void TPrincipal::addJobsFor(const std::vector<std::string>& paths) {
    const FormatTraits* chosen = format();
    if (!chosen) {
        MiMensaje.show("Archivos no Admitidos",
                       "Elija primero un formato (" + formatodax.caption() + " o " +
                           formatocso.caption() + ") para poder añadir archivos a la lista.",
                       MessageIcon::Warning, 1);
        return;
    }
    const std::string extension = inputExtension(mode(), *chosen, partnerOf(*chosen));
    std::vector<std::string> inputs;
    std::vector<std::string> refused;
    for (const std::string& path : paths) {
        std::vector<std::string> found;
        if (isFolder(path)) {
            found = imagesIn(path, extension);
        } else if (system.fileExists(path) && hasExtension(path, extension)) {
            found = {path};
        }
        if (found.empty())
            refused.push_back(path);
        inputs.insert(inputs.end(), found.begin(), found.end());
    }
    FreeOutputNames outputs;
    if (!listEmpty())
        outputs.takeRows(suiStringGrid1);
    for (const std::string& input : inputs)
        outputs.take(input);
    for (const std::string& input : inputs) {
        appendJob(input, outputs.claim(input, [&](const std::string& named) {
            return outputFor(named, *chosen);
        }));
    }
    if (!inputs.empty())
        usarlotes.setChecked(true);
    if (refused.empty())
        return;
    MiMensaje.show("Archivos no Admitidos",
                   "No se pueden usar:\n" + pathList(refused) +
                       "\nSuelte un archivo .ISO, .DAX, .CSO, .ZSO o .LVT para abrirlo, o "
                       "archivos " +
                       upperAscii(extension) +
                       " y carpetas que los contengan para añadirlos a la lista.",
                   MessageIcon::Warning, 1);
}

}  // namespace vz
