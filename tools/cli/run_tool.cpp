#include "cli/run_tool.h"

#include <cstdio>
#include <exception>
#include <new>

#include "cli/cancel.h"
#include "image/tool_error.h"

namespace vz::cli {

using image::ExitCode;
using image::ToolError;

int runTool(const char* tool, const std::function<void()>& body) {
    try {
        watchForCancel(tool);
        body();
        return static_cast<int>(ExitCode::Done);
    } catch (const ToolError& error) {
        std::fprintf(stderr, "%s: %s\n", tool, error.what());
        return static_cast<int>(error.code());
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: not enough memory to finish; nothing was written\n", tool);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: could not finish (%s); nothing was written\n", tool,
                     error.what());
    }
    // Not the input's fault: the run could not be done.
    return static_cast<int>(ExitCode::NotDone);
}

}  // namespace vz::cli
