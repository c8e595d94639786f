// The progress lines the window reads: their form, their pace and their end.
#include "cli/progress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace vz::cli {
namespace {

using namespace std::chrono_literals;

// Progress writes both its streams into one temporary file and reads the clock from `now`, so a
// test moves time by hand and compares everything written at the end.
class ProgressLines : public testing::Test {
  protected:
    ProgressLines() : out(std::tmpfile()) {}
    ~ProgressLines() override { std::fclose(out); }

    // The lambda captures this, so the Progress sees each change to `now`; the fixture must
    // outlive it.
    Progress make(ProgressMode mode) {
        return Progress(
            mode, [this] { return now; }, out, out);
    }
    // ftell gives how much has been written so far; the text is cut to what fread actually
    // returned.
    std::string written() {
        std::string text(static_cast<std::size_t>(std::ftell(out)), '\0');
        std::rewind(out);
        std::size_t got = std::fread(text.data(), 1, text.size(), out);
        text.resize(got);
        return text;
    }

    std::FILE* out;
    std::chrono::steady_clock::time_point now{};
};

// Trace: start prints 0 at time 0; 100 at 0 ms is held; 200 at 100 ms prints; 300 at 150 ms is
// held; at 210 ms the held 300 prints rather than the lower 250; 1000 at 410 ms is not printed,
// and finish prints it.
TEST_F(ProgressLines, StartAtZeroKeepTenASecondAndEndAtTheTotalOnlyWhenFinished) {
    Progress progress = make(ProgressMode::Lines);
    progress.start(1000);
    progress.update(100, 1000);  // within the first tenth of a second: held back
    now += 100ms;
    progress.update(200, 1000);
    now += 50ms;
    progress.update(300, 1000);  // held back
    now += 60ms;
    progress.update(250, 1000);  // never goes back
    now += 200ms;
    progress.update(1000, 1000);  // the total is for finish() to say
    progress.finish();
    EXPECT_EQ(written(),
              "progress 0 1000\n"
              "progress 200 1000\n"
              "progress 300 1000\n"
              "progress 1000 1000\n");
}

// With a total of 0, start and finish each still print "0 0".
TEST_F(ProgressLines, AnEmptyInputStillStartsAndEnds) {
    Progress progress = make(ProgressMode::Lines);
    progress.start(0);
    progress.finish();
    EXPECT_EQ(written(), "progress 0 0\nprogress 0 0\n");
}

TEST_F(ProgressLines, NothingWithoutAMode) {
    Progress progress = make(ProgressMode::None);
    progress.start(10);
    progress.update(5, 10);
    progress.finish();
    EXPECT_EQ(written(), "");
}

// Trace: 189 of 1000 MiB is 18.9 %, shown as 18; 189 MiB in 1 s is 189.0 MiB/s, and 811 MiB at
// that rate is about 4.3 s, shown as 0:04. Then 999 MiB in 2 s is 499.5 MiB/s. Each line starts
// with "\r" and has no newline, so on a terminal it rewrites the previous one.
TEST_F(ProgressLines, ThePersonsLineShowsTheWholePercentAsTheWindowDoes) {
    Progress progress = make(ProgressMode::Terminal);
    progress.start(1000 << 20);
    now += 1s;
    progress.update(189 << 20, 1000 << 20);
    now += 1s;
    progress.update(999 << 20, 1000 << 20);  // 99.9 is not yet all of it
    EXPECT_EQ(written(),
              "\r 18 %    189.0 MiB/s  0:04 left "
              "\r 99 %    499.5 MiB/s  0:00 left ");
}

// Quiet does not hide the warning line a program reads. finish still prints 10 of 10 with no
// update in between.
TEST_F(ProgressLines, AWarningIsALineOfItsOwnForAProgramAndForAPerson) {
    Progress lines = make(ProgressMode::Lines);
    lines.start(10);
    lines.warn("ciso", "partial-sector", "juego.iso: the last partial sector", true);
    lines.finish();
    EXPECT_EQ(written(),
              "progress 0 10\n"
              "warning partial-sector juego.iso: the last partial sector\n"
              "progress 10 10\n");
}

// Each Progress here is a temporary. In None and in Terminal mode, only the warning that is not
// quiet is printed, so two lines are expected.
TEST_F(ProgressLines, APersonGetsTheWarningUnlessQuiet) {
    for (ProgressMode mode : {ProgressMode::None, ProgressMode::Terminal}) {
        make(mode).warn("ciso", "partial-sector", "dicho", false);
        make(mode).warn("ciso", "partial-sector", "callado", true);
    }
    EXPECT_EQ(written(), "ciso: warning: dicho\nciso: warning: dicho\n");
}

// The variable is set for the whole test process and unset before the last check, which reads
// options alone.
TEST(ProgressMode, TheEnvironmentAsksForLinesWhateverQuietSays) {
    CommonOptions quiet;
    quiet.quiet = true;
    quiet.progress = true;
    setenv("VORTEL_PROGRESS", "lines", 1);
    EXPECT_EQ(progressMode(quiet), ProgressMode::Lines);
    setenv("VORTEL_PROGRESS", "other", 1);
    EXPECT_EQ(progressMode(quiet), ProgressMode::None);
    unsetenv("VORTEL_PROGRESS");
    CommonOptions forced;
    forced.progress = true;
    EXPECT_EQ(progressMode(forced), ProgressMode::Terminal);
}

}  // namespace
}  // namespace vz::cli
