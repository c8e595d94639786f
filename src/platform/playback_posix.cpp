/*
 * Runs player commands as silent child processes through posix_spawn and waits for each one. It
 * also starts detached standard threads. playWithFirstThatWorks tries the commands in order
 * through playsToItsEnd and stops at the first that exits with code zero.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>

#include "platform/playback.h"

extern char** environ;

namespace vz {
namespace {

bool playsToItsEnd(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& part : command)
        argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // All three standard streams go to /dev/null, so the player neither reads input nor prints
    // anything.
    for (int stream = 0; stream < 3; ++stream)
        posix_spawn_file_actions_addopen(&actions, stream, "/dev/null", O_RDWR, 0);
    pid_t pid = 0;
    // posix_spawn searches no PATH, so argv[0] must already be the program's full path.
    int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return false;
    int status = 0;
    // A wait cut short by a signal is retried. Any other failure counts as not played.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    // Death by a signal counts as failure, just as a nonzero exit does.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool runOnOwnThread(std::function<void()> task) {
    try {
        std::thread(std::move(task)).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

bool playWithFirstThatWorks(const std::vector<std::vector<std::string>>& players) {
    return std::any_of(players.begin(), players.end(), [](const auto& player) {
        return !player.empty() && !player[0].empty() && playsToItsEnd(player);
    });
}

}  // namespace vz
