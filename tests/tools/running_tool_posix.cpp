/*
 * Starts a tool with posix_spawn: standard input is /dev/null, standard output goes to a pipe read
 * by readMore, and standard error goes to an unlinked temporary file. wait drains the pipe, reaps
 * the process and only then reads the error file. cancel and kill only send signals. The
 * destructor kills and reaps only when wait never recorded a code.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "running_tool.h"

extern char** environ;

namespace vz::test {

RunningTool::RunningTool(const std::string& program, const std::vector<std::string>& arguments,
                         const Environment& environment) {
    // An inherited entry is dropped when it starts with a given name and "=", so each given
    // variable appears once, with the given value.
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        std::string variable = *entry;
        bool replaced = false;
        for (const auto& [name, value] : environment)
            replaced = replaced || variable.rfind(name + "=", 0) == 0;
        if (!replaced)
            variables.push_back(variable);
    }
    for (const auto& [name, value] : environment)
        variables.push_back(name + "=" + value);
    // envp and argv point into variables and words, which must stay alive until posix_spawn
    // returns.
    std::vector<char*> envp;
    for (auto& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    int pipeEnds[2];
    // O_CLOEXEC keeps both ends out of the tool; it gets only the copy on descriptor 1, which dup2
    // makes without the flag.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    // The tmpfile has no name; dup keeps the file open after fclose.
    std::FILE* errors = std::tmpfile();
    errorFile_ = dup(fileno(errors));
    std::fclose(errors);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, static_cast<int>(errorFile_), 2);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end so that read returns 0 once the tool's copy closes;
    // otherwise readMore would block for ever.
    close(pipeEnds[1]);
    output_ = pipeEnds[0];
    if (spawned != 0)
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(spawned));
    process_ = pid;
}

RunningTool::~RunningTool() {
    if (!exitCode_) {
        ::kill(static_cast<pid_t>(process_), SIGKILL);
        waitpid(static_cast<pid_t>(process_), nullptr, 0);
    }
    close(static_cast<int>(output_));
    close(static_cast<int>(errorFile_));
}

// A read interrupted by a signal is retried; end of file or any other error ends the output.
bool RunningTool::readMore() {
    char buffer[4096];
    for (;;) {
        ssize_t got = read(static_cast<int>(output_), buffer, sizeof buffer);
        if (got > 0) {
            pending_.append(buffer, static_cast<std::size_t>(got));
            return true;
        }
        if (got == 0 || errno != EINTR)
            return false;
    }
}

void RunningTool::cancel() {
    ::kill(static_cast<pid_t>(process_), SIGTERM);
}

void RunningTool::kill() {
    ::kill(static_cast<pid_t>(process_), SIGKILL);
}

// The pipe is drained before waitpid, so a tool blocked on a full pipe can still end. A tool
// killed by SIGKILL (9) gives 137. The error file is read with pread from offset 0, because the
// offset it shares with the tool sits at the end.
int RunningTool::wait() {
    if (exitCode_)
        return *exitCode_;
    while (readMore()) {
    }
    int status = 0;
    waitpid(static_cast<pid_t>(process_), &status, 0);
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    char buffer[4096];
    ssize_t got;
    for (off_t at = 0; (got = pread(static_cast<int>(errorFile_), buffer, sizeof buffer, at)) > 0;
         at += got) {
        errors_.append(buffer, static_cast<std::size_t>(got));
    }
    return *exitCode_;
}

std::string toolPath(const std::string& name) {
    return VZ_TOOLS_DIR "/" + name;
}

// The child exits at once and is reaped, so its pid names a process that has ended.
std::string endedProcessId() {
    pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return std::to_string(child);
}

}  // namespace vz::test
