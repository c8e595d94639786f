/*
 * Formats the closing summary of a conversion: sizes in MiB, the output as a percentage of the
 * input, block counts, time and throughput.
 */
#include "cli/summary.h"

#include <algorithm>
#include <cstdio>

namespace vz::cli {

std::string mebibytes(std::uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / 1048576.0);
    return text;
}

double percentOf(std::uint64_t part, std::uint64_t whole) {
    // An empty whole counts as 100%, which avoids a division by zero.
    return whole ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 100.0;
}

std::string summaryText(const std::string& input, const std::string& output,
                        const image::ConversionStats& stats, double seconds, const char* blockWord,
                        const char* storedWord) {
    double ratio = percentOf(stats.outputBytes, stats.inputBytes);
    // The rate is taken over the larger side, so 100 MiB in and 40 MiB out over 4 s gives 25 MiB/s
    // whichever way the conversion ran.
    std::uint64_t larger = std::max(stats.inputBytes, stats.outputBytes);
    double rate = seconds > 0 ? static_cast<double>(larger) / 1048576.0 / seconds : 0;
    char text[512];
    std::snprintf(text, sizeof text,
                  "%s -> %s\n  input %s, output %s (%.1f%%), %llu %s, %llu %s, %.2f s, "
                  "%.1f MiB/s\n",
                  input.c_str(), output.c_str(), mebibytes(stats.inputBytes).c_str(),
                  mebibytes(stats.outputBytes).c_str(), ratio,
                  static_cast<unsigned long long>(stats.blocks), blockWord,
                  static_cast<unsigned long long>(stats.storedBlocks), storedWord, seconds, rate);
    return text;
}

}  // namespace vz::cli
