// Starting a console tool, following its output, and stopping it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vz {

// A tool's command line: the program by its full path, the arguments it receives, and the
// one-string text of the line. The program is always started by its path: on POSIX with the
// argument list as it is, on Windows with the text, so no path is searched for or re-split.
struct CommandLine {
    std::string program;
    std::vector<std::string> arguments;
    std::string text;
    bool operator==(const CommandLine&) const = default;
};

// What a started tool reports. Both are called from a thread of the tool's own, never from
// the caller's: the lines of its standard output and standard error as they come, then its
// exit code once (-1 when it could not be started), after its last line.
struct ToolEvents {
    std::function<void(const std::string& line)> line;
    std::function<void(int exitCode)> exit;
};

// A tool that runs. Destroying it waits for its end; ask it to stop first.
class ToolProcess {
  public:
    virtual ~ToolProcess() = default;
    // Asks the tool to stop the way that lets it remove its unfinished output.
    virtual void stop() = 0;
};

// Asked of every tool the program starts, through its environment: progress lines meant for
// programs ("progress DONE TOTAL") instead of a terminal's progress line.
inline constexpr const char* kProgressVariable = "VORTEL_PROGRESS";
inline constexpr const char* kProgressLines = "lines";
// Also named there: the program's own process id, so that a tool whose program is gone stops
// as on a cancel instead of writing on behind it.
inline constexpr const char* kParentVariable = "VORTEL_PARENT";

// Starts the tool with no console of its own, its input empty and its output read through a
// pipe.
std::unique_ptr<ToolProcess> startToolProcess(const CommandLine& line, ToolEvents events);

// This program's process id, and whether a process with that id is running.
int ownProcessId();
bool processRunning(int id);

// Starts a helper program of the platform's own and blocks until it ends: its exit code, or -1
// when it cannot be started. Never for a tool of a run, which must not block the windows.
int runAndWait(const CommandLine& line);

}  // namespace vz
