/*
 * Measures a command by running this program again in its --measure mode. measure builds a shell
 * line for that and reads the child's output through popen. measureMode, in that fresh process,
 * forks and execs the command and prints its wall time, peak resident memory and exit status as
 * one MEASURED line. measure keeps every other line, and an OUTPUT line sets the output size.
 */
#include "measured_run.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace vz::bench {

int measureMode(char** command) {
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        // execv does no PATH search, so command[0] must be a path. If it fails, the child exits
        // with 127.
        execv(command[0], command);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 fills rusage for that one child, so ru_maxrss is the command's peak alone, not this
    // process's.
    wait4(pid, &status, 0, &usage);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("MEASURED %.6f %ld %d\n", seconds, usage.ru_maxrss,
                WIFEXITED(status) ? WEXITSTATUS(status) : 128);
    return 0;
}

Figures measure(const std::vector<std::string>& command) {
    // Every word goes in single quotes for the shell popen starts.
    std::string line = "'" + std::filesystem::canonical("/proc/self/exe").string() + "' --measure";
    for (const auto& part : command)
        line += " '" + part + "'";
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("popen");
    Figures figures;
    char text[4096];
    int code = -1;
    while (std::fgets(text, sizeof text, pipe)) {
        unsigned long long output;
        if (std::sscanf(text, "OUTPUT %llu", &output) == 1)
            figures.outputBytes = output;
        // Every line but the MEASURED one is kept in lines.
        if (std::sscanf(text, "MEASURED %lf %ld %d", &figures.seconds, &figures.peakKiB, &code) !=
            3) {
            figures.lines.push_back(text);
        }
    }
    pclose(pipe);
    // With no MEASURED line, code stays -1, so that case throws too.
    if (code != 0)
        throw std::runtime_error("failed: " + line);
    return figures;
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    // For an even count it averages the middle two: {1, 4, 2, 3} gives (2 + 3) / 2 = 2.5.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace vz::bench
