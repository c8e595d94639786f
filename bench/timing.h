// The best of three runs of a piece of work, in seconds.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>

namespace vz::bench {

inline double seconds(const std::function<void()>& work) {
    double best = 1e9;
    for (int round = 0; round < 3; ++round) {
        auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

}  // namespace vz::bench
