#include "cli/overwrite.h"

#include <cstdio>
#include <filesystem>

#include "cli/terminal.h"
#include "image/tool_error.h"

namespace vz::cli {

void confirmOverwrite(const std::string& path, const CommonOptions& options) {
    std::error_code error;
    // Only a regular file is ever replaced; anything else is refused when it is opened.
    if (options.force || !std::filesystem::is_regular_file(path, error))
        return;
    if (!stdinIsTerminal() || !stderrIsTerminal())
        return;
    std::fprintf(stderr, "%s exists; overwrite? [y/N] ", path.c_str());
    std::fflush(stderr);
    char answer[64] = "";
    if (!std::fgets(answer, sizeof answer, stdin))
        std::fputc('\n', stderr);  // Ctrl-D: the next line starts on a line of its own
    if (answer[0] == 'y' || answer[0] == 'Y')
        return;
    throw image::ToolError(image::ExitCode::NotDone,
                           path + ": exists; not overwritten (-f replaces it)");
}

}  // namespace vz::cli
