/*
 * Checks playInBackground, which runs a play function away from the caller and reports its boolean
 * result to a callback. The callback must get that result on a thread other than the caller's.
 * Once the returned handle is dropped, the play still runs but the callback is not called. Waits
 * poll shared atomics with a one-minute cap.
 */
#include "platform/playback.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace vz {
namespace {

using namespace std::chrono_literals;

// Polled rather than awaited: the test must not depend on the waiting it checks.
bool becomes(const std::atomic<bool>& flag) {
    // Sleeps 1 ms between checks until the flag is set or 60 s have passed, then returns the last
    // value read, so false means the deadline passed.
    for (auto deadline = std::chrono::steady_clock::now() + 60s;
         !flag && std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(1ms);
    }
    return flag;
}

TEST(Playback, TheEndIsToldFromAThreadOfItsOwn) {
    for (bool result : {true, false}) {
        std::atomic<bool> told = false;
        // Starts opposite to the expected value, so a callback that never ran could not pass the
        // equality check by chance.
        bool played = !result;
        std::thread::id thread;
        auto playback = playInBackground([result] { return result; },
                                         [&](bool ended) {
                                             played = ended;
                                             thread = std::this_thread::get_id();
                                             told = true;
                                         });
        ASSERT_TRUE(becomes(told));
        EXPECT_EQ(played, result);
        EXPECT_NE(thread, std::this_thread::get_id());
    }
}

TEST(Playback, ADroppedPlaybackPlaysOnButItsEndIsNotTold) {
    std::atomic<bool> release = false;
    std::atomic<bool> played = false;
    std::atomic<bool> told = false;
    // The returned handle is discarded at the end of this statement, before release lets the play
    // function finish, so what follows observes a dropped playback.
    playInBackground(
        [&] {
            while (!release)
                std::this_thread::sleep_for(1ms);
            played = true;
            return true;
        },
        [&](bool) { told = true; });
    release = true;
    ASSERT_TRUE(becomes(played));
    // The report would follow at once; give it the time to be wrongly made.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(told);
}

}  // namespace
}  // namespace vz
