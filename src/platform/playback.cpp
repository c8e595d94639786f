#include "platform/playback.h"

#include <mutex>

namespace vz {
namespace {

// What the thread and the playback share: the thread may outlive the playback.
struct Listener {
    std::mutex mutex;
    std::function<void(bool played)> ended;
};

class BackgroundPlayback final : public Playback {
  public:
    explicit BackgroundPlayback(std::shared_ptr<Listener> listener)
        : listener_(std::move(listener)) {}
    // Waits for a report that is being told, so none comes after.
    ~BackgroundPlayback() override {
        std::lock_guard lock(listener_->mutex);
        listener_->ended = nullptr;
    }

  private:
    std::shared_ptr<Listener> listener_;
};

}  // namespace

std::unique_ptr<Playback> playInBackground(std::function<bool()> play,
                                           std::function<void(bool played)> ended) {
    auto listener = std::make_shared<Listener>();
    listener->ended = std::move(ended);
    // Nobody waits for the thread, so that a long sound does not hold up the program's end.
    bool started = runOnOwnThread([listener, play = std::move(play)] {
        bool played = play();
        std::lock_guard lock(listener->mutex);
        if (listener->ended)
            listener->ended(played);
    });
    if (!started)
        listener->ended(false);
    return std::make_unique<BackgroundPlayback>(std::move(listener));
}

}  // namespace vz
