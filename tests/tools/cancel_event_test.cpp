// Cancelling on Windows: a cancel event the window named but that cannot be opened is a bad
// call, refused before any file is touched; the end of the window that started the tool
// cancels the run.
#include <windows.h>

#include <gtest/gtest.h>

#include "cli/cancel.h"
#include "running_tool.h"
#include "support/tool_support.h"

namespace vz::test {
namespace {

TEST(CancelEvent, ThatCannotBeOpenedIsABadCall) {
    TempDir dir;
    writeFile(dir / "juego.iso", textBytes(20000, 61));
    RunningTool running(toolPath("ciso"),
                        {"9", (dir / "juego.iso").string(), (dir / "juego.cso").string()},
                        {{"VORTEL_CANCEL_EVENT", "vz-test-no-such-event"}});
    EXPECT_EQ(running.wait(), 1);
    EXPECT_EQ(running.errors().rfind(
                  "ciso: VORTEL_CANCEL_EVENT: cannot open the event 'vz-test-no-such-event'", 0),
              0u)
        << running.errors();
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"juego.iso"});
}

TEST(ParentOfATool, ThatEndsInTheMiddleCancelsTheRunAndLeavesNoFile) {
    TempDir dir;
    writeFile(dir / "grande.iso", textBytes(48 << 20, 62));
    // The window's stand-in: a program that stays until it is ended.
    std::string program = toolPath("ciso");
    std::string line = "\"" + program + "\" --version";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION parent{};
    ASSERT_TRUE(CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE,
                               CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                               &parent));
    CloseHandle(parent.hThread);
    RunningTool running(
        toolPath("ciso"),
        {"--threads", "1", "9", (dir / "grande.iso").string(), (dir / "grande.cso").string()},
        {{"VORTEL_PROGRESS", "lines"}, {"VORTEL_PARENT", std::to_string(parent.dwProcessId)}});
    for (;;) {
        auto progress = parseProgress(running.nextLine().value_or(""));
        ASSERT_TRUE(progress) << "ended before its window did";
        ASSERT_LT(progress->done, progress->total) << "finished before its window ended";
        if (progress->done > 0)
            break;
    }
    TerminateProcess(parent.hProcess, 1);
    CloseHandle(parent.hProcess);
    EXPECT_EQ(running.wait(), cli::kCancelledExit);
    EXPECT_EQ(running.errors(), "ciso: cancelled\n");
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"grande.iso"});
}

}  // namespace
}  // namespace vz::test
