// An output that is already there: a person at a terminal is asked before it is replaced,
// -f/--force replaces it without a question, and without a terminal (as when the window starts
// a tool) it is replaced as ever.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "support/tool_support.h"

namespace vz::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* kQuestion = " exists; overwrite? [y/N] ";

struct TerminalRun {
    int exitCode = -1;
    std::string transcript;  // everything the terminal showed, the echoed answers too
    int questions = 0;
};

// Runs the program on a new pseudo-terminal and answers each question with the next answer;
// `stdinFromNull`: standard input is the null device, standard error still the terminal.
TerminalRun runOnTerminal(const std::string& program, const std::vector<std::string>& arguments,
                          std::vector<std::string> answers, bool stdinFromNull = false) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int terminal = -1;
    pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid < 0)
        throw std::runtime_error("forkpty failed");
    if (pid == 0) {
        if (stdinFromNull) {
            int null = open("/dev/null", O_RDONLY);
            dup2(null, 0);
        }
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    TerminalRun run;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::size_t seen = 0;  // where the next question is looked for
    for (;;) {
        pollfd ready{terminal, POLLIN, 0};
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);  // waiting for an answer nobody was to give
            run.transcript += "\n[no end in 30 s]";
            break;
        }
        if (poll(&ready, 1, 200) <= 0)
            continue;
        char buffer[4096];
        ssize_t got = read(terminal, buffer, sizeof buffer);
        if (got <= 0)
            break;  // EIO once the program has ended
        run.transcript.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t at; (at = run.transcript.find(kQuestion, seen)) != std::string::npos;) {
            seen = at + 1;
            ++run.questions;
            std::string answer = answers.empty() ? "" : answers.front();
            if (!answers.empty())
                answers.erase(answers.begin());
            answer += "\n";
            if (write(terminal, answer.data(), answer.size()) < 0)
                break;
        }
    }
    close(terminal);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

struct OverwriteCase {
    const char* name;
    const char* tool;
    std::vector<std::string> arguments;  // "@x" is the file x in the test folder
    std::vector<std::string> existing;   // files there before the run, with old bytes
    std::vector<std::string> answers;
    int questions;
    int exitCode;
    std::vector<std::string> replaced;  // existing files the run replaced
    std::vector<std::string> added;     // files the run created
    bool onTerminal = true;
    bool stdinFromNull = false;
};

class ExistingOutput : public testing::TestWithParam<OverwriteCase> {};

TEST_P(ExistingOutput, IsReplacedOnlyWhenThePersonAgrees) {
    const OverwriteCase& c = GetParam();
    TempDir dir;
    writeFile(dir / "juego.iso", textBytes(2048 * 30, 61));
    const Bytes old = {'v', 'i', 'e', 'j', 'o'};
    for (const std::string& name : c.existing)
        writeFile(dir / name, old);
    std::vector<std::string> entries = folderEntries(dir.path());
    std::vector<std::string> arguments;
    for (const std::string& word : c.arguments)
        arguments.push_back(word[0] == '@' ? (dir / word.substr(1)).string() : word);
    const std::string program = std::string(VZ_TOOLS_DIR "/") + c.tool;
    int exitCode;
    std::string said;
    if (c.onTerminal) {
        TerminalRun run = runOnTerminal(program, arguments, c.answers, c.stdinFromNull);
        exitCode = run.exitCode;
        said = run.transcript;
        EXPECT_EQ(run.questions, c.questions) << said;
    } else {
        RunResult run = runProgram(program, arguments);
        exitCode = run.exitCode;
        said = run.output;
        EXPECT_EQ(said.find(kQuestion), std::string::npos) << said;
    }
    EXPECT_EQ(exitCode, c.exitCode) << said;
    for (const std::string& name : c.existing) {
        bool replaced = std::find(c.replaced.begin(), c.replaced.end(), name) != c.replaced.end();
        EXPECT_EQ(readFile(dir / name) != old, replaced) << name << "\n" << said;
    }
    if (c.exitCode == 3) {
        EXPECT_NE(said.find("not overwritten (-f replaces it)"), std::string::npos) << said;
    }
    entries.insert(entries.end(), c.added.begin(), c.added.end());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(folderEntries(dir.path()), entries) << "nothing else is written or left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExistingOutput,
    testing::Values(
        OverwriteCase{
            "yes", "ciso", {"9", "@juego.iso", "@a.cso"}, {"a.cso"}, {"y"}, 1, 0, {"a.cso"}, {}},
        OverwriteCase{"yes_in_words",
                      "ciso",
                      {"9", "@juego.iso", "@a.cso"},
                      {"a.cso"},
                      {"Yes"},
                      1,
                      0,
                      {"a.cso"},
                      {}},
        OverwriteCase{"no", "ciso", {"9", "@juego.iso", "@a.cso"}, {"a.cso"}, {"n"}, 1, 3, {}, {}},
        OverwriteCase{
            "enter_keeps_it", "ciso", {"9", "@juego.iso", "@a.cso"}, {"a.cso"}, {""}, 1, 3, {}, {}},
        OverwriteCase{"force",
                      "ciso",
                      {"-f", "9", "@juego.iso", "@a.cso"},
                      {"a.cso"},
                      {},
                      0,
                      0,
                      {"a.cso"},
                      {}},
        OverwriteCase{"force_in_full",
                      "daxcr",
                      {"--force", "@juego.iso", "@a.dax"},
                      {"a.dax"},
                      {},
                      0,
                      0,
                      {"a.dax"},
                      {}},
        OverwriteCase{
            "new_output", "ciso", {"9", "@juego.iso", "@a.cso"}, {}, {}, 0, 0, {}, {"a.cso"}},
        // Both of daxcr's outputs are asked for, before either is written.
        OverwriteCase{"log_kept_writes_no_image",
                      "daxcr",
                      {"@juego.iso", "@a.dax", "@a.txt"},
                      {"a.txt"},
                      {"n"},
                      1,
                      3,
                      {},
                      {}},
        OverwriteCase{"image_and_log",
                      "daxcr",
                      {"@juego.iso", "@a.dax", "@a.txt"},
                      {"a.dax", "a.txt"},
                      {"y", "y"},
                      2,
                      0,
                      {"a.dax", "a.txt"},
                      {}},
        // A run that fails on its input asks nothing about the output it will not write.
        OverwriteCase{"missing_input_asks_nothing",
                      "daxcr",
                      {"-d", "@falta.dax", "@juego.iso"},
                      {},
                      {},
                      0,
                      2,
                      {},
                      {}},
        // Nobody to answer: replaced as the window expects.
        OverwriteCase{"without_a_terminal",
                      "ciso",
                      {"9", "@juego.iso", "@a.cso"},
                      {"a.cso"},
                      {},
                      0,
                      0,
                      {"a.cso"},
                      {},
                      false},
        OverwriteCase{"input_not_a_terminal",
                      "daxcr",
                      {"@juego.iso", "@a.dax"},
                      {"a.dax"},
                      {},
                      0,
                      0,
                      {"a.dax"},
                      {},
                      true,
                      true}),
    [](const testing::TestParamInfo<OverwriteCase>& param) {
        return std::string(param.param.name);
    });

}  // namespace
}  // namespace vz::test
