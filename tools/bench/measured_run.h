// Runs a command as its own process and measures it: wall time, peak memory, exit code, and
// an "OUTPUT n" figure it may print.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vz::bench {

struct Figures {
    double seconds = 0;
    std::uint64_t outputBytes = 0;
    long peakKiB = 0;
    std::vector<std::string> lines;  // what it printed
};

// "--measure PROGRAM ARGS...": this program, freshly started, runs the command and prints
// "MEASURED seconds peakKiB exitCode", so that the peak is the command's own.
int measureMode(char** command);

// Runs the command through the measuring mode of this program; a failure throws.
Figures measure(const std::vector<std::string>& command);

double median(std::vector<double> values);

}  // namespace vz::bench
