/*
 * Parses the options both tools share into CommonOptions, one argument at a time, and turns the
 * thread setting into a worker count. takeCommonOption returns false for an argument it does not
 * know, so the caller can try its own options next.
 */
#include "cli/options.h"

#include <thread>

#include "image/tool_error.h"

namespace vz::cli {

using image::usageError;

bool takeCommonOption(const std::string& argument, const std::function<const char*()>& next,
                      CommonOptions& options) {
    if (argument == "--quiet") {
        options.quiet = true;
    } else if (argument == "--progress") {
        options.progress = true;
    } else if (argument == "-f" || argument == "--force") {
        options.force = true;
    } else if (argument == "--threads" || argument.rfind("--threads=", 0) == 0) {
        std::string value;
        if (argument == "--threads") {
            const char* following = next();
            if (!following)
                throw usageError("--threads needs a number");
            value = following;
        } else {
            // 10 is the length of "--threads=", so "--threads=4" leaves "4".
            value = argument.substr(10);
        }
        // Allowing at most three digits keeps stoi in range: "000" fails the < 1 test, while "007"
        // becomes 7.
        if (value.empty() || value.size() > 3 ||
            value.find_first_not_of("0123456789") != std::string::npos || std::stoi(value) < 1) {
            throw usageError("--threads takes a number from 1 to 999, not '" + value + "'");
        }
        options.threads = static_cast<unsigned>(std::stoi(value));
    } else {
        return false;
    }
    return true;
}

unsigned workerCount(const CommonOptions& options) {
    if (options.threads != 0)
        return options.threads;
    // hardware_concurrency may report 0 when the count is unknown, and one worker is used then.
    unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : cores;
}

}  // namespace vz::cli
