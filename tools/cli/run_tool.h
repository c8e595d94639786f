// A tool's body, and the one line and exit code that any failure of it ends in.
#pragma once

#include <functional>

namespace vz::cli {

// Runs the body, watching for a cancel, and turns an escaping error into "tool: message" and
// its exit code.
int runTool(const char* tool, const std::function<void()>& body);

}  // namespace vz::cli
