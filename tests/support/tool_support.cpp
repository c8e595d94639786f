/*
 * Test helpers for temporary folders, child programs, synthetic data and whole-file I/O.
 * freshFolder draws candidate names from one engine seeded once per process, and TempDir removes
 * its folder on destruction. On POSIX, runProgram spawns a program with output and errors joined
 * in one pipe, which makeIsoImage uses to call xorriso.
 */
#include "support/tool_support.h"

#ifndef _WIN32
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <csignal>
#include <fstream>
#include <random>
#include <stdexcept>

#ifndef _WIN32
extern char** environ;
#endif

namespace vz::test {

std::filesystem::path freshFolder(const char* prefix) {
    // Seeded once and shared by every call, so names differ within one run.
    static std::mt19937_64 engine(std::random_device{}());
    for (;;) {
        auto candidate = std::filesystem::temp_directory_path() /
                         (std::string(prefix) + std::to_string(engine() % 1000000000));
        // create_directory returns false when the name is taken, so the loop draws again; a name
        // looks like vz-test-123456789.
        if (std::filesystem::create_directory(candidate))
            return candidate;
    }
}

TempDir::TempDir() : path_(freshFolder("vz-test-")) {}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

#ifndef _WIN32
RunResult runProgram(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output and error both go into the pipe, its read end is closed there,
    // and standard input reads /dev/null.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid;
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end so read reports end of file once the child's copies close.
    close(pipeEnds[1]);
    RunResult result;
    char buffer[4096];
    ssize_t got;
    // All output is read before waitpid, so a child filling the pipe is never left blocked.
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        result.output.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    // When spawning failed, the output is empty and exitCode stays -1.
    if (spawned != 0)
        return result;
    int status = 0;
    waitpid(pid, &status, 0);
    // A death by signal maps to 128 plus its number, e.g. SIGKILL (9) gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

#endif

std::vector<std::uint8_t> randomBytes(std::size_t count, std::uint32_t seed) {
    std::mt19937 engine(seed);
    std::vector<std::uint8_t> bytes(count);
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(engine());
    return bytes;
}

std::vector<std::uint8_t> textBytes(std::size_t count, std::uint32_t seed) {
    static const char* words[] = {"PSP ",   "game ",   "load ",  "sector ", "module ",
                                  "EBOOT ", "UMD ",    "video ", "0x1f2e ", "\n",
                                  "init ",  "render ", "sound ", "frame ",  "data "};
    std::mt19937 engine(seed);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(count + 16);
    // Whole words are appended until count is reached, then cut; the 16 spare bytes of the reserve
    // cover the longest word's overshoot.
    while (bytes.size() < count) {
        const char* word = words[engine() % std::size(words)];
        bytes.insert(bytes.end(), word, word + std::char_traits<char>::length(word));
    }
    bytes.resize(count);
    return bytes;
}

std::vector<std::uint8_t> codeBytes(std::size_t count, std::uint32_t seed) {
    std::mt19937 engine(seed);
    std::vector<std::uint32_t> opcodes(200);
    for (auto& opcode : opcodes)
        opcode = engine() & 0xffff0000u;
    // Operands are mostly small: geometric with p 0.05, mean 19.
    std::geometric_distribution<std::uint32_t> operand(0.05);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(count + 4);
    while (bytes.size() < count) {
        std::uint32_t word = opcodes[engine() % opcodes.size()] | (operand(engine) & 0xffff);
        // Little-endian: opcode 0x12340000 with operand 5 gives bytes 05 00 34 12.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
    }
    bytes.resize(count);
    return bytes;
}

std::vector<std::uint8_t> concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

void dismissNcNotice(const std::filesystem::path& folder) {
    // Overwrites any settings file there, with CRLF line endings.
    std::ofstream(folder / "vortelcfg.ini", std::ios::binary) << "[AVISOS]\r\nDAXconAreasNC=0\r\n";
}

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Checked after writing, so a failed open or a short write both throw.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::vector<std::string> folderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

#ifndef _WIN32
void withFileSizeLimit(std::uint64_t bytes, const std::function<void()>& work) {
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // SIGXFSZ is ignored so an oversize write fails with an error instead of ending the process;
    // only the soft limit changes.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
    work();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
}

void makeIsoImage(const std::filesystem::path& tree, const std::filesystem::path& image) {
    RunResult result =
        runProgram("/usr/bin/xorriso", {"-as", "mkisofs", "-quiet", "-iso-level", "3", "-V",
                                        "VZTEST", "-o", image.string(), tree.string()});
    if (result.exitCode != 0)
        throw std::runtime_error("xorriso failed: " + result.output);
}
#endif

}  // namespace vz::test
