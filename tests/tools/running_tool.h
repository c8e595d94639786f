// A tool started the way the window starts it, with extra environment variables, whose
// standard output is read line by line while it runs; standard error is kept apart. On
// Windows it is given a cancel event in VORTEL_CANCEL_EVENT, as the window gives it, unless
// the environment names one already.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vz::test {

using Environment = std::vector<std::pair<std::string, std::string>>;

class RunningTool {
  public:
    RunningTool(const std::string& program, const std::vector<std::string>& arguments,
                const Environment& environment);
    // Ends a tool still running, without waiting politely: only for a test that failed.
    ~RunningTool();
    RunningTool(const RunningTool&) = delete;
    RunningTool& operator=(const RunningTool&) = delete;

    // The next line of standard output, without its end; nothing once the output ended.
    std::optional<std::string> nextLine();
    // Asks the tool to stop as the window does: SIGTERM, or on Windows the cancel event.
    void cancel();
    // Ends it at once, as a crash would: SIGKILL, or on Windows TerminateProcess.
    void kill();
    // Reads the rest of the output and waits for the end: the exit code, or on POSIX
    // 128 + the signal that ended the tool.
    int wait();
    // Standard error, once the tool ended; lines end in "\n" on either system.
    const std::string& errors() const { return errors_; }

  private:
    bool readMore();

    std::intptr_t process_ = -1;
    std::intptr_t output_ = -1;  // the read end of standard output
    std::intptr_t errorFile_ = -1;
    std::intptr_t cancelEvent_ = -1;  // Windows
    std::string pending_;
    std::string errors_;
    std::optional<int> exitCode_;
};

// "progress DONE TOTAL" read back; nothing when the line has another form.
struct ProgressLine {
    std::uint64_t done = 0;
    std::uint64_t total = 0;
};
std::optional<ProgressLine> parseProgress(const std::string& line);

// Where the tools of the build tree are.
std::string toolPath(const std::string& name);

// The process id of a program that has ended: a tool that names it as its parent must stop.
std::string endedProcessId();

}  // namespace vz::test
