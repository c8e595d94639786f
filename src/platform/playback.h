// A sound that plays on its own while the program goes on, and learning how it ended without
// waiting for it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vz {

// Dropping it lets the sound play on; only its end is no longer told.
class Playback {
  public:
    virtual ~Playback() = default;
};

// Runs `play` on a thread of its own and tells `ended` what it returned, from that thread,
// unless the playback was dropped first.
std::unique_ptr<Playback> playInBackground(std::function<bool()> play,
                                           std::function<void(bool played)> ended);

// Runs the task on a thread of its own that nobody waits for; false when none could start.
bool runOnOwnThread(std::function<void()> task);

// POSIX: runs each player command (its program by full path) in turn, with no output of its
// own, until one ends well; true when one did. Blocks until then.
bool playWithFirstThatWorks(const std::vector<std::vector<std::string>>& players);

}  // namespace vz
