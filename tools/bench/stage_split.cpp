/*
 * Runs one compression inside this process with the library's CSO or DAX code. The library is
 * handed a StageTimes to fill with its reading, working, writing and waiting times, summed over
 * the workers. The figures go out as one SPLIT line that printSplit parses. The wall time covers
 * opening the input, the conversion and the commit; the last figure is the commit alone.
 */
#include "stage_split.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "image/cso.h"
#include "image/dax.h"
#include "image/file_io.h"

namespace vz::bench {

int splitMode(char** arguments) {
    using namespace vz::image;
    const std::string tool = arguments[0];
    auto start = std::chrono::steady_clock::now();
    FileSource input(arguments[3]);
    StageTimes times;
    ConversionOptions options;
    // The arguments after the tool are WORKERS, LEVEL, IN and OUT, in that order.
    options.threads = static_cast<unsigned>(std::stoul(arguments[1]));
    options.times = &times;
    const int level = std::stoi(arguments[2]);
    std::unique_ptr<ByteSink> output;
    if (tool == "ciso") {
        output = std::make_unique<OutputFile>(arguments[4]);
        compressToCso(input, *output, level, options);
    } else {
        DaxCompressOptions dax;
        dax.level = level;
        // compressToDax opens the output through the lambda and hands back its sink. The sink is
        // kept here so it can be committed below.
        output =
            compressToDax(
                input, [&] { return std::make_unique<OutputFile>(arguments[4]); }, dax, options)
                .sink;
    }
    auto converted = std::chrono::steady_clock::now();
    // Committed after the converted timestamp, so the commit's time is measured on its own.
    static_cast<OutputFile&>(*output).commit();
    auto end = std::chrono::steady_clock::now();
    auto seconds = [](auto from, auto to) {
        return std::chrono::duration<double>(to - from).count();
    };
    std::printf("SPLIT %.6f %.6f %.6f %.6f %.6f %.6f\n", seconds(start, end), times.reading,
                times.working, times.writing, times.waiting, seconds(converted, end));
    return 0;
}

}  // namespace vz::bench
