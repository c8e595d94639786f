#include "cli/run_tool.h"

#include <cstdio>
#include <exception>
#include <new>

#include "cli/cancel.h"
#include "cli/progress.h"
#include "image/tool_error.h"

namespace vz::cli {

using image::ExitCode;
using image::ToolError;

namespace {

// After the English line, for the program that asked for lines: what kind of failure it was,
// so that it can say so in its own words.
void nameFailure(const char* words) {
    if (!programWantsLines())
        return;
    std::fflush(stderr);
    std::fprintf(stdout, "failure %s\n", words);
    std::fflush(stdout);
}

// The kind's name, then the image format of the kinds that have one, then the file, which may
// hold blanks, of the kinds about a file.
std::string failureWords(const ToolError& error) {
    std::string words = image::failureName(error.failure());
    for (const std::string* part : {&error.format(), &error.file()}) {
        if (!part->empty())
            words += " " + *part;
    }
    return words;
}

}  // namespace

int runTool(const char* tool, const std::function<void()>& body) {
    try {
        watchForCancel(tool);
        body();
        return static_cast<int>(ExitCode::Done);
    } catch (const ToolError& error) {
        std::fprintf(stderr, "%s: %s\n", tool, error.what());
        nameFailure(failureWords(error).c_str());
        return static_cast<int>(error.code());
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: not enough memory to finish; nothing was written\n", tool);
        nameFailure(image::failureName(image::Failure::NoMemory));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: could not finish (%s); nothing was written\n", tool,
                     error.what());
        nameFailure(image::failureName(image::Failure::NotDone));
    }
    // Not the input's fault: the run could not be done.
    return static_cast<int>(ExitCode::NotDone);
}

}  // namespace vz::cli
