// A signal that cancels a run removes every temporary output the run holds open.
#include <gtest/gtest.h>
#include <signal.h>

#include "cli/cancel.h"
#include "image/file_io.h"
#include "support/tool_support.h"

namespace vz::test {
namespace {

// The window sees the same code for a cancelled run on either system.
static_assert(cli::kCancelledExit == 128 + SIGTERM);

// What a DAX run may hold open at once: the image, the image laid out again, and the log.
TEST(CancelDeathTest, RemovesEveryTemporaryOutputAtOnce) {
    // Forked, not run afresh, so that the child writes into this very folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    TempDir dir;
    EXPECT_EXIT(
        {
            cli::watchForCancel("daxcr");
            image::OutputFile first(dir.path() / "juego.dax");
            image::OutputFile second(dir.path() / "juego.dax");
            image::OutputFile log(dir.path() / "juego.txt");
            std::vector<std::uint8_t> some(100000, 7);
            first.write(some);
            second.write(some);
            raise(SIGTERM);
        },
        testing::KilledBySignal(SIGTERM), "^daxcr: cancelled\n$");
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace vz::test
