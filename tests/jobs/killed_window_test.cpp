// The window killed in the middle of a conversion, as by a crash or a forced logout: its tool
// notices, stops as on "Cancelar" and leaves no file of its own; the complete temporary ISO
// of the first step is removed at the next start, and a user's temp.iso is not.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "shell/principal.h"
#include "support/scripted_host.h"
#include "support/tool_support.h"
#include "tools/running_tool.h"

namespace vz {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

class KilledWindow : public testing::Test {
  protected:
    KilledWindow() {
        // The tool the killed window leaves becomes this process's, to be waited for.
        prctl(PR_SET_CHILD_SUBREAPER, 1);
        fs::create_directories(games);
        fs::create_directories(config);
        test::dismissNcNotice(config);
        test::writeFile(games / "juego.iso", test::textBytes(24 << 20, 71));
        test::RunResult packed =
            test::runProgram(VZ_PROGRAM_DIR "/kvt/ciso", {"9", at("juego.iso"), at("juego.cso")});
        EXPECT_EQ(packed.exitCode, 0) << packed.output;
        fs::remove(games / "juego.iso");
    }
    ~KilledWindow() override {
        if (tool_ > 0) {
            kill(tool_, SIGKILL);
            waitpid(tool_, nullptr, 0);
        }
        prctl(PR_SET_CHILD_SUBREAPER, 0);
    }

    std::string at(const std::string& name) const { return (games / name).string(); }
    // Kills the window while the tool of the step is in the middle of its work; how the tool
    // ended then: 128 + the signal, or its exit code.
    int killTheWindowDuringStep(const char* step) {
        test::RunningTool window(
            VZ_STAND_IN, {config.string() + "/", at("juego.cso"), at("juego.dax"), step}, {});
        std::string said = window.nextLine().value_or("");
        EXPECT_EQ(said.rfind("herramienta ", 0), 0u) << said << window.errors();
        tool_ = std::atoi(said.c_str() + said.find(' ') + 1);
        if (tool_ <= 0)
            return -1;
        window.kill();
        EXPECT_EQ(window.wait(), 128 + SIGKILL);
        kill(tool_, SIGCONT);
        int status = 0;
        EXPECT_EQ(waitpid(tool_, &status, 0), tool_);
        tool_ = 0;
        return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    }

    test::TempDir dir;
    fs::path games = dir / "juegos";
    fs::path config = dir / "config";

  private:
    pid_t tool_ = 0;
};

TEST_F(KilledWindow, DuringTheUnpackingTheToolStopsAndLeavesNothing) {
    EXPECT_EQ(killTheWindowDuringStep("1"), 128 + SIGTERM) << "as on \"Cancelar\"";
    EXPECT_EQ(test::folderEntries(games), Names{"juego.cso"});
}

TEST_F(KilledWindow, DuringTheSecondStepTheToolStopsAndTheNextStartRemovesTheTemporaryIso) {
    fs::create_directories(dir / "otros");
    test::writeFile(dir / "otros" / "temp.iso", test::textBytes(4096, 72));
    EXPECT_EQ(killTheWindowDuringStep("2"), 128 + SIGTERM);
    EXPECT_EQ(test::folderEntries(games), (Names{"juego.cso", "temp.iso"}))
        << "only the complete temporary ISO, listed beside the settings";

    test::ScriptedHost host;
    test::FakeSystem system;
    system.executable = VZ_PROGRAM_DIR "/vortel";
    system.keepSettingsIn(config.string() + "/");
    TPrincipal next{host, system};
    next.create("");
    EXPECT_EQ(test::folderEntries(games), Names{"juego.cso"});
    EXPECT_TRUE(fs::exists(dir / "otros" / "temp.iso")) << "a temp.iso of the user's stays";
}

}  // namespace
}  // namespace vz
