// Where the time of a conversion goes, stage by stage: for measuring, not for running.
#pragma once

#include <chrono>
#include <mutex>

namespace vz::image {

// Seconds of the workers' time, summed over the workers.
struct StageTimes {
    double reading = 0;  // the input, in order
    double working = 0;  // inflating and compressing
    double writing = 0;  // the output and its index, in order
    double waiting = 0;  // for a free batch, or for a turn to read
};

// Splits one worker's time between the stages from mark to mark, and adds it to the totals
// at the end; without totals to fill it does nothing.
class StageClock {
  public:
    StageClock(std::mutex& mutex, StageTimes* totals) : mutex_(mutex), totals_(totals) {
        if (totals_)
            last_ = std::chrono::steady_clock::now();
    }
    ~StageClock() {
        if (!totals_)
            return;
        std::lock_guard lock(mutex_);
        totals_->reading += own_.reading;
        totals_->working += own_.working;
        totals_->writing += own_.writing;
        totals_->waiting += own_.waiting;
    }
    StageClock(const StageClock&) = delete;
    StageClock& operator=(const StageClock&) = delete;

    // The time since the last mark went to `stage`.
    void mark(double StageTimes::*stage) {
        if (!totals_)
            return;
        auto now = std::chrono::steady_clock::now();
        own_.*stage += std::chrono::duration<double>(now - last_).count();
        last_ = now;
    }

  private:
    std::mutex& mutex_;
    StageTimes* totals_;
    StageTimes own_;
    std::chrono::steady_clock::time_point last_;
};

}  // namespace vz::image
