/*
 * Blocks on a promise that the tool's single exit report fulfils from the tool's own thread, and
 * throws away every output line.
 */
#include <future>

#include "platform/process.h"

namespace vz {

int runAndWait(const CommandLine& line) {
    std::promise<int> ended;
    auto tool = startToolProcess(line, {.line = [](const std::string&) {},
                                        .exit = [&ended](int code) { ended.set_value(code); }});
    return ended.get_future().get();
}

}  // namespace vz
