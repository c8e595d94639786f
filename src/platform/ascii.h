// Letter case as the system's ANSI functions change it for plain ASCII text.
#pragma once

#include <string>

namespace vz {

// Only the ASCII letters a to z change.
inline std::string upperAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

}  // namespace vz
