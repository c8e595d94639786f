/*
 * Splits and builds paths as pure text by the rules in PathRules, without touching the file
 * system. Every split rests on nameStart, the index just past the last component-ending character.
 * extensionStart builds on it and finds the last dot at or after that index.
 */
#include "platform/paths.h"

namespace vz {
namespace {

std::size_t nameStart(std::string_view path, const PathRules& rules) {
    std::size_t last = path.find_last_of(rules.componentEnds);
    return last == std::string_view::npos ? 0 : last + 1;
}

std::size_t extensionStart(std::string_view path, const PathRules& rules) {
    std::size_t start = nameStart(path, rules);
    std::size_t dot = path.rfind('.');
    // For "a.b/c" with POSIX rules, the name starts at 4 and the only dot, at 1, lies before it.
    // So the extension is empty, and changeExtension appends the new one. A leading dot counts, so
    // ".profile" is all extension.
    return dot == std::string_view::npos || dot < start ? path.size() : dot;
}

}  // namespace

std::string namePart(std::string_view path, const PathRules& rules) {
    return std::string(path.substr(nameStart(path, rules)));
}

std::string folderPart(std::string_view path, const PathRules& rules) {
    return std::string(path.substr(0, nameStart(path, rules)));
}

std::string extensionOf(std::string_view path, const PathRules& rules) {
    return std::string(path.substr(extensionStart(path, rules)));
}

std::string changeExtension(std::string_view path, std::string_view extension,
                            const PathRules& rules) {
    std::string result(path.substr(0, extensionStart(path, rules)));
    result += extension;
    return result;
}

std::string joinPath(std::string_view folder, std::string_view name, const PathRules& rules) {
    std::string result(folder);
    // No separator is added when the folder already ends in a component end, such as "C:". An
    // empty folder gives the bare name.
    if (!result.empty() && rules.componentEnds.find(result.back()) == std::string_view::npos)
        result += rules.separator;
    result += name;
    return result;
}

std::string relativePath(std::initializer_list<std::string_view> components,
                         const PathRules& rules) {
    std::string result;
    for (std::string_view component : components) {
        // A leading empty component leaves the result empty, so the next component gets no
        // separator before it.
        if (!result.empty())
            result += rules.separator;
        result += component;
    }
    return result;
}

}  // namespace vz
