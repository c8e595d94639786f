#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/playback.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/system.h"
#include "platform/xdg_file_types.h"

namespace vz {
namespace {

// Starts a helper program without waiting for it; true when it could be started. The
// intermediate child ends at once, so the helper is never left a zombie of ours; a pipe that
// the helper's exec closes tells whether the exec succeeded.
bool startDetached(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const auto& part : command)
        argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return false;
    pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        pid_t helper = fork();
        if (helper == 0) {
            int null = open("/dev/null", O_RDWR);
            for (int fd = 0; fd < 3; ++fd)
                dup2(null, fd);
            execv(argv[0], argv.data());
            int error = errno;
            [[maybe_unused]] ssize_t written = write(report[1], &error, sizeof error);
            _exit(127);
        }
        _exit(helper < 0 ? 1 : 0);
    }
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    while ((got = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
}

std::string findProgram(const std::string& name) {
    for (const char* folder : {"/usr/bin", "/bin", "/usr/local/bin"}) {
        std::string path = std::string(folder) + "/" + name;
        if (access(path.c_str(), X_OK) == 0)
            return path;
    }
    return "";
}

bool exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// The players to try for a sound, those of the sound servers that run first; aplay, which
// plays through ALSA, last.
std::vector<std::vector<std::string>> soundPlayers(const std::string& path) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string sockets = runtime ? runtime : "";
    std::vector<std::vector<std::string>> players;
    if (std::getenv("PULSE_SERVER") || exists(sockets + "/pulse/native"))
        players.push_back({"paplay", path});
    if (exists(sockets + "/pipewire-0"))
        players.push_back({"pw-play", path});
    players.push_back({"aplay", "-q", path});
    return players;
}

class PosixSystem final : public System {
  public:
    std::string executablePath() override {
        std::string path(PATH_MAX, '\0');
        ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length <= 0)
            throw Error("No se puede determinar la carpeta del programa");
        path.resize(static_cast<std::size_t>(length));
        return path;
    }

    bool fileExists(const std::string& path) override {
        struct stat info {};
        return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    }

    bool installedCopy() override {
        std::string entry = installedEntryOf(executablePath());
        return !entry.empty() && fileExists(entry);
    }

    std::optional<std::string> deleteFile(const std::string& path) override {
        if (unlink(path.c_str()) == 0 || errno == ENOENT)
            return std::nullopt;
        return std::strerror(errno);
    }

    bool folderWritable(const std::string& folder) override {
        return access(folder.c_str(), W_OK | X_OK) == 0;
    }

    std::string userConfigFolder() override {
        return userXdgFolders().configHome + "/vortel-zaduvuv/";
    }

    bool createFolders(const std::string& folder) override {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        return std::filesystem::is_directory(folder, error);
    }

    void powerOff() override {
        // systemd-logind decides, with the desktop's policy, whether this user may.
        std::string systemctl = findProgram("systemctl");
        if (!systemctl.empty())
            startDetached({systemctl, "poweroff"});
    }

    bool openAddress(const std::string& address) override {
        // Only a browser, never whatever else claims HTML: a text editor shows a page's source.
        std::string opener = findProgram("xdg-open");
        if (!opener.empty() && htmlOpensInABrowser(userXdgFolders()) &&
            startDetached({opener, address})) {
            return true;
        }
        // Debian's choice of the system's graphical browser.
        std::string browser = findProgram("x-www-browser");
        return !browser.empty() && startDetached({browser, address});
    }

    void startProgram(const CommandLine& line) override {
        std::vector<std::string> command{line.program};
        command.insert(command.end(), line.arguments.begin(), line.arguments.end());
        startDetached(command);
    }

    std::unique_ptr<ToolProcess> startTool(const CommandLine& line, ToolEvents events) override {
        return startToolProcess(line, std::move(events));
    }

    std::unique_ptr<Playback> playSound(const std::string& path,
                                        std::function<void(bool played)> ended) override {
        std::vector<std::vector<std::string>> players;
        if (fileExists(path)) {
            players = soundPlayers(path);
            for (std::vector<std::string>& player : players)
                player[0] = findProgram(player[0]);
        }
        return playInBackground([players] { return playWithFirstThatWorks(players); },
                                std::move(ended));
    }

    // No registry here: the registry algorithm runs over keys that live for the run, and the
    // desktop's own conventions carry the associations.
    Registry& classesRoot() override { return registry_; }
    void notifyAssociationsChanged() override {}
    void registerDesktopFileTypes(const std::string& executable) override {
        registerXdgFileTypes(userXdgFolders(), executable);
    }
    void unregisterDesktopFileTypes() override {
        unregisterXdgFileTypes(userXdgFolders(), executablePath());
    }

  private:
    MemoryRegistry registry_;
};

}  // namespace

System& realSystem() {
    static PosixSystem system;
    return system;
}

}  // namespace vz
