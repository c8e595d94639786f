/*
 * Reads a process id from VORTEL_PARENT. It returns 0 when the variable is unset or empty, and
 * throws a usage error for anything but a positive decimal number.
 */
#include "cli/named_parent.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "image/tool_error.h"

namespace vz::cli {

long namedParent() {
    const char* named = std::getenv("VORTEL_PARENT");
    if (!named || !*named)
        return 0;
    errno = 0;
    long parent = std::strtol(named, nullptr, 10);
    // The digit check rejects signs, blanks and trailing text that strtol would accept or skip,
    // and errno catches a number too large for long.
    if (std::strspn(named, "0123456789") != std::strlen(named) || errno != 0 || parent <= 0)
        throw image::usageError(std::string("VORTEL_PARENT: not a process id: '") + named + "'");
    return parent;
}

}  // namespace vz::cli
