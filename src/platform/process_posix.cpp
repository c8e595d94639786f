/*
 * Starts console tools with posix_spawn and merges their standard output and standard error into
 * one pipe. A watcher thread reads that pipe, splits it into lines through LineSplitter and
 * reports them through ToolEvents. The watcher reaps the child before it reports the exit, so
 * every line arrives before the exit code. stop sends SIGTERM under the mutex, and only while the
 * child is not yet reaped. The destructor joins the watcher and so blocks until the tool has
 * ended.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/process.h"
#include "platform/tool_output.h"

extern char** environ;

namespace vz {
namespace {

// The program's environment with the tool's progress lines asked for and this program named
// as the tool's parent; variables the program already had under these names are replaced.
std::vector<std::string> toolEnvironment() {
    std::vector<std::string> variables;
    const std::string progress = std::string(kProgressVariable) + "=";
    const std::string parent = std::string(kParentVariable) + "=";
    // Entries that start with either name followed by "=" are dropped. Each variable then appears
    // once, with this program's value.
    for (char** entry = environ; *entry; ++entry) {
        if (std::strncmp(*entry, progress.c_str(), progress.size()) != 0 &&
            std::strncmp(*entry, parent.c_str(), parent.size()) != 0) {
            variables.emplace_back(*entry);
        }
    }
    variables.push_back(progress + kProgressLines);
    variables.push_back(parent + std::to_string(getpid()));
    return variables;
}

// The pointers aim into `strings`, which must outlive the result and must not be resized
// meanwhile.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (auto& text : strings)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

class PosixTool final : public ToolProcess {
  public:
    PosixTool(const CommandLine& line, ToolEvents events) : events_(std::move(events)) {
        int pipeEnds[2];
        // O_CLOEXEC keeps the pipe out of other children. The tool gets its own copies through
        // dup2, and those copies are not close-on-exec.
        if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
            finishWithoutStart();
            return;
        }
        std::vector<std::string> arguments{line.program};
        arguments.insert(arguments.end(), line.arguments.begin(), line.arguments.end());
        std::vector<std::string> environment = toolEnvironment();
        // Nobody sees a keyboard prompt: the tool reads from /dev/null and its output, both
        // streams in one, goes to the pipe.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
        pid_t pid = 0;
        // The vectors from pointers() are temporaries that live to the end of this full
        // expression, which covers the spawn.
        int started = posix_spawn(&pid, line.program.c_str(), &actions, nullptr,
                                  pointers(arguments).data(), pointers(environment).data());
        posix_spawn_file_actions_destroy(&actions);
        // The parent's write end must be closed, or the read would never see end of file after the
        // tool exits.
        close(pipeEnds[1]);
        if (started != 0) {
            close(pipeEnds[0]);
            finishWithoutStart();
            return;
        }
        pid_ = pid;
        // The watcher captures this, so the destructor must join it before the members go away.
        watcher_ = std::thread([this, output = pipeEnds[0]] { watch(output); });
    }

    ~PosixTool() override {
        if (watcher_.joinable())
            watcher_.join();
    }

    void stop() override {
        std::lock_guard lock(mutex_);
        if (pid_ > 0 && !reaped_)
            kill(pid_, SIGTERM);
    }

  private:
    void finishWithoutStart() {
        // A failed start still reports from a thread of its own, as ToolEvents requires, and the
        // destructor joins that thread too.
        watcher_ = std::thread([this] { events_.exit(-1); });
    }

    void watch(int output) {
        LineSplitter lines(events_.line);
        char buffer[4096];
        for (;;) {
            // A read interrupted by a signal is retried. End of file or any other error ends the
            // reading.
            ssize_t count = read(output, buffer, sizeof buffer);
            if (count > 0) {
                lines.add(std::string_view(buffer, static_cast<std::size_t>(count)));
            } else if (count == 0 || errno != EINTR) {
                break;
            }
        }
        close(output);
        // A last line without a line end is delivered here, before the exit is reported.
        lines.finish();
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        {
            std::lock_guard lock(mutex_);
            reaped_ = true;
        }
        // Death by a signal is reported the way shells report it, as 128 plus the signal number.
        // SIGTERM (15) sent by stop gives 143.
        events_.exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }

    ToolEvents events_;
    std::mutex mutex_;
    pid_t pid_ = 0;
    bool reaped_ = false;  // after this the process id may belong to another program
    std::thread watcher_;
};

}  // namespace

std::unique_ptr<ToolProcess> startToolProcess(const CommandLine& line, ToolEvents events) {
    return std::make_unique<PosixTool>(line, std::move(events));
}

int ownProcessId() {
    return getpid();
}

// Signal 0 sends nothing; kill then only checks whether the process exists and may be signalled.
bool processRunning(int id) {
    // EPERM: it runs, as another user's.
    return id > 0 && (kill(id, 0) == 0 || errno == EPERM);
}

}  // namespace vz
