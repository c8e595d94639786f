/*
 * Holds every path of the list as taken, by its case-folded file key; claim derives an output
 * name, steps through numbered variants until one is free, and marks that one taken before
 * returning it.
 */
#include "batch/free_output_names.h"

#include "forms/controls.h"
#include "platform/paths.h"

namespace vz {

void FreeOutputNames::takeRows(const StringGrid& list) {
    for (int row = 0; row < list.rowCount(); ++row) {
        take(list.cell(0, row));
        take(list.cell(1, row));
    }
}

void FreeOutputNames::take(const std::string& path) {
    if (!path.empty())
        taken_.insert(caselessName(keys_.keyOf(path)));
}

std::string FreeOutputNames::claim(
    const std::string& input, const std::function<std::string(const std::string&)>& outputFor) {
    std::string output = outputFor(input);
    // n is 1 on the first test, so the plain name fails only when taken; numbered names such as
    // "Juego-1.iso" and "Juego-2.iso" also fail when their key has a non-empty identity.
    for (int n = 1; taken(output, n > 1); ++n) {
        output =
            outputFor(changeExtension(input, "") + "-" + std::to_string(n) + extensionOf(input));
    }
    take(output);
    return output;
}

bool FreeOutputNames::taken(const std::string& path, bool renamed) {
    FileKey key = keys_.keyOf(path);
    // A renamed output replaces nothing of the user's.
    return taken_.contains(caselessName(key)) || (renamed && !key.identity.empty());
}

}  // namespace vz
