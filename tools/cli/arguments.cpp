/*
 * Splits the text after the program path into arguments. Blanks and tabs separate arguments
 * outside quotes, and a quote switches quoting on or off. Backslashes are literal unless a run of
 * them ends at a quote: then each pair gives one backslash, and an odd one left over makes the
 * quote literal.
 */
#include "cli/arguments.h"

namespace vz::cli {

std::vector<std::string> splitWindowsArguments(const std::string& text) {
    std::vector<std::string> arguments;
    std::size_t at = 0;
    while (true) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
        if (at >= text.size())
            break;
        std::string argument;
        bool quoted = false;
        while (at < text.size() && (quoted || (text[at] != ' ' && text[at] != '\t'))) {
            std::size_t slashes = 0;
            while (at < text.size() && text[at] == '\\') {
                ++slashes;
                ++at;
            }
            if (at < text.size() && text[at] == '"') {
                // Example: three backslashes then a quote give 3 / 2 = 1 backslash, and since 3 is
                // odd the quote is kept as a character.
                argument.append(slashes / 2, '\\');
                if (slashes % 2 == 1) {
                    argument += '"';
                } else if (quoted && at + 1 < text.size() && text[at + 1] == '"') {
                    argument += '"';  // "" inside quotes is one quote
                    ++at;
                } else {
                    quoted = !quoted;
                }
                ++at;
            } else {
                argument.append(slashes, '\\');
                if (at < text.size() && (quoted || (text[at] != ' ' && text[at] != '\t'))) {
                    argument += text[at++];
                }
            }
        }
        // A quoted empty pair such as "" still enters the loop, so it yields one empty argument.
        arguments.push_back(argument);
    }
    return arguments;
}

}  // namespace vz::cli
