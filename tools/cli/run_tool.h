// A tool's body, and the one line and exit code that any failure of it ends in.
#pragma once

#include <functional>

namespace vz::cli {

// Runs the body, watching for a cancel, and turns an escaping error into "tool: message" and
// its exit code. With VORTEL_PROGRESS=lines, a line "failure KIND [FORMAT] [FILE]" follows on
// standard output: the kind of failure (image::failureName), the image format for the kinds
// that have one, and the file it is about.
int runTool(const char* tool, const std::function<void()>& body);

}  // namespace vz::cli
