// The cancel event on Windows: one the window named but that cannot be opened is a bad call,
// refused before any file is touched.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vz::test
