/*
 * Starts a tool with CreateProcessA, with standard input on NUL, standard output on a pipe read by
 * readMore, and standard error on a temporary file that deletes itself. Unless the caller names
 * one, the constructor creates a named manual-reset event, and cancel sets it. wait drains the
 * pipe, waits for the process, then reads the error file from its start and removes "\r". The
 * destructor terminates a tool that wait never saw end, then closes each handle it holds.
 */
#include <windows.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "running_tool.h"

namespace vz::test {
namespace {

HANDLE handle(std::intptr_t value) {
    return reinterpret_cast<HANDLE>(value);
}

// Windows variable names ignore case, so "Path=x" matches "PATH". The character right after the
// name must be "=", so "PATHEXT=" does not match "PATH".
bool named(const std::string& variable, const std::string& name) {
    return variable.size() > name.size() && variable[name.size()] == '=' &&
           CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, variable.c_str(),
                          static_cast<int>(name.size()), name.c_str(),
                          static_cast<int>(name.size())) == CSTR_EQUAL;
}

// The parent's environment with the variables given replacing any of the same name.
std::string environmentBlock(const Environment& environment) {
    // The block is a series of NUL-terminated "name=value" strings closed by one more NUL. The
    // loop stops at the empty string that ends GetEnvironmentStringsA's block.
    std::string block;
    char* strings = GetEnvironmentStringsA();
    for (const char* at = strings; *at; at += std::strlen(at) + 1) {
        std::string variable = at;
        bool replaced = false;
        for (const auto& [name, value] : environment)
            replaced = replaced || named(variable, name);
        if (!replaced)
            block += variable + '\0';
    }
    FreeEnvironmentStringsA(strings);
    for (const auto& [name, value] : environment)
        block += name + "=" + value + '\0';
    return block + '\0';
}

}  // namespace

// The process id plus a counter gives each RunningTool in this test process its own event name.
// The event is manual-reset and starts unset, so once cancel sets it, it stays set for every wait
// on it. When the caller names an event, cancelEvent_ stays -1.
RunningTool::RunningTool(const std::string& program, const std::vector<std::string>& arguments,
                         const Environment& given) {
    Environment environment = given;
    bool hasEvent = false;
    for (const auto& [name, value] : given)
        hasEvent = hasEvent || name == "VORTEL_CANCEL_EVENT";
    if (!hasEvent) {
        static std::atomic<int> counter{0};
        std::string name = "vz-test-cancel-" + std::to_string(GetCurrentProcessId()) + "-" +
                           std::to_string(counter++);
        cancelEvent_ =
            reinterpret_cast<std::intptr_t>(CreateEventA(nullptr, TRUE, FALSE, name.c_str()));
        environment.push_back({"VORTEL_CANCEL_EVENT", name});
    }
    // All three handles for the child are made inheritable; the read end is then excluded, so the
    // tool holds only the write end.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readOut = nullptr;
    HANDLE writeOut = nullptr;
    if (!CreatePipe(&readOut, &writeOut, &inherit, 0))
        throw std::runtime_error("pipe failed");
    SetHandleInformation(readOut, HANDLE_FLAG_INHERIT, 0);
    output_ = reinterpret_cast<std::intptr_t>(readOut);
    char folder[MAX_PATH];
    char name[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    GetTempFileNameA(folder, "vzt", 0, name);
    // FILE_FLAG_DELETE_ON_CLOSE removes the file once the last handle closes, the child's
    // inherited one included.
    HANDLE errors = CreateFileA(name, GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                                CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    errorFile_ = reinterpret_cast<std::intptr_t>(errors);
    HANDLE input = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                               OPEN_EXISTING, 0, nullptr);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = writeOut;
    startup.hStdError = errors;
    // Each argument is wrapped in quotes, so one containing spaces stays one word.
    std::string line = "\"" + program + "\"";
    for (const auto& argument : arguments)
        line += " \"" + argument + "\"";
    std::string block = environmentBlock(environment);
    PROCESS_INFORMATION process{};
    // TRUE lets the child inherit the marked handles. block is an ANSI environment block, which
    // matches CreateProcessA's default.
    BOOL started = CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                                  CREATE_NO_WINDOW, block.data(), nullptr, &startup, &process);
    // Closing the parent's write end lets ReadFile fail once the tool ends; without it readMore
    // would wait for ever.
    CloseHandle(writeOut);
    CloseHandle(input);
    if (!started)
        throw std::runtime_error("cannot start " + program);
    CloseHandle(process.hThread);
    process_ = reinterpret_cast<std::intptr_t>(process.hProcess);
}

// A value of -1 or 0 means that handle was never obtained.
RunningTool::~RunningTool() {
    if (process_ != -1 && !exitCode_) {
        TerminateProcess(handle(process_), 1);  // a failed test only
        WaitForSingleObject(handle(process_), INFINITE);
    }
    for (std::intptr_t owned : {process_, output_, errorFile_, cancelEvent_}) {
        if (owned != -1 && owned != 0)
            CloseHandle(handle(owned));
    }
}

// ReadFile fails with a broken pipe once every write end is closed, which ends the output.
bool RunningTool::readMore() {
    char buffer[4096];
    DWORD got = 0;
    if (!ReadFile(handle(output_), buffer, sizeof buffer, &got, nullptr) || got == 0)
        return false;
    pending_.append(buffer, got);
    return true;
}

void RunningTool::cancel() {
    SetEvent(handle(cancelEvent_));
}

void RunningTool::kill() {
    TerminateProcess(handle(process_), 1);
}

// The code is what Windows reports, with no 128 + signal form; a tool ended by kill gives 1.
int RunningTool::wait() {
    if (exitCode_)
        return *exitCode_;
    while (readMore()) {
    }
    WaitForSingleObject(handle(process_), INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(handle(process_), &code);
    exitCode_ = static_cast<int>(code);
    // The handle's position is shared with the tool and sits where it stopped writing, so it is
    // moved back to the start.
    SetFilePointer(handle(errorFile_), 0, nullptr, FILE_BEGIN);
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(handle(errorFile_), buffer, sizeof buffer, &got, nullptr) && got > 0)
        errors_.append(buffer, got);
    std::erase(errors_, '\r');
    return *exitCode_;
}

// The tools are found from the test program's own folder, through the relative part
// VZ_TOOLS_FROM_TESTS, and the path is normalized.
std::string toolPath(const std::string& name) {
    char self[MAX_PATH * 4];
    DWORD length = GetModuleFileNameA(nullptr, self, sizeof self);
    auto folder = std::filesystem::path(std::string(self, length)).parent_path();
    return (folder / VZ_TOOLS_FROM_TESTS / (name + ".exe")).lexically_normal().string();
}

// Runs "ciso --version" to its end and returns that process's id once the process has exited.
std::string endedProcessId() {
    std::string program = toolPath("ciso");
    std::string line = "\"" + program + "\" --version";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                        nullptr, nullptr, &startup, &process)) {
        throw std::runtime_error("cannot start " + program);
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return std::to_string(process.dwProcessId);
}

}  // namespace vz::test
