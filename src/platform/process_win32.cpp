/*
 * Starts console tools through CreateProcess with no window. Their merged standard output and
 * standard error come back through an anonymous pipe. A watcher thread splits that output into
 * lines with LineSplitter, then waits for the process and reports its exit code. Stopping is
 * cooperative: each tool gets a uniquely named manual-reset event in its environment, and stop
 * only sets that event. The destructor joins the watcher, which waits for the tool to end, and
 * then closes the process handle and the event handle.
 */
#include <windows.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/process.h"
#include "platform/tool_output.h"

namespace vz {
namespace {

// Named in the tool's environment; the tool stops cleanly when it is set.
constexpr const char* kCancelVariable = "VORTEL_CANCEL_EVENT";

// The process id plus a counter shared by the whole process keep event names apart, both between
// tools and between instances of the program.
std::string uniqueEventName() {
    static std::atomic<unsigned> counter{0};
    return "Local\\VortelZaduvuv-cancel-" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(++counter);
}

// The program's environment block with the progress lines asked for, the cancel event named
// and this program named as the tool's parent; variables the program already had under these
// names are replaced.
std::vector<char> toolEnvironment(const std::string& cancelEvent) {
    const std::string progress = std::string(kProgressVariable) + "=";
    const std::string cancel = std::string(kCancelVariable) + "=";
    const std::string parent = std::string(kParentVariable) + "=";
    std::vector<char> block;
    // Each entry ends in a NUL and the block ends with one more, which is the layout
    // CreateProcessA expects for an ANSI environment.
    auto add = [&](const std::string& entry) {
        block.insert(block.end(), entry.begin(), entry.end());
        block.push_back('\0');
    };
    char* current = GetEnvironmentStringsA();
    // The block is a run of NUL-ended strings closed by an empty one, so an entry that starts with
    // NUL ends the loop.
    for (const char* entry = current; *entry; entry += std::strlen(entry) + 1) {
        std::string text(entry);
        // Windows variable names ignore case, so these matches ignore case too, unlike the POSIX
        // version.
        if (_strnicmp(entry, progress.c_str(), progress.size()) != 0 &&
            _strnicmp(entry, cancel.c_str(), cancel.size()) != 0 &&
            _strnicmp(entry, parent.c_str(), parent.size()) != 0) {
            add(text);
        }
    }
    FreeEnvironmentStringsA(current);
    add(progress + kProgressLines);
    add(cancel + cancelEvent);
    add(parent + std::to_string(GetCurrentProcessId()));
    block.push_back('\0');
    return block;
}

class Win32Tool final : public ToolProcess {
  public:
    Win32Tool(const CommandLine& line, ToolEvents events) : events_(std::move(events)) {
        std::string eventName = uniqueEventName();
        // A manual-reset event stays set once stop signals it, however many times the tool checks
        // it.
        cancel_ = CreateEventA(nullptr, TRUE, FALSE, eventName.c_str());
        // Handles created with these attributes are inheritable, so the tool can receive them as
        // its standard handles.
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE readEnd = nullptr;
        HANDLE writeEnd = nullptr;
        // With NUL as its standard input, any read by the tool ends at once.
        HANDLE nothing = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     &inherit, OPEN_EXISTING, 0, nullptr);
        // Whichever step failed, an opened NUL handle is closed here. The event, if it was
        // created, is closed by the destructor.
        if (!cancel_ || nothing == INVALID_HANDLE_VALUE ||
            !CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
            if (nothing != INVALID_HANDLE_VALUE)
                CloseHandle(nothing);
            finishWithoutStart();
            return;
        }
        // Only the tool's ends are inherited.
        SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = nothing;
        startup.hStdOutput = writeEnd;
        startup.hStdError = writeEnd;
        // CreateProcess may write into the command line; give it a copy of any length.
        std::vector<char> text(line.text.begin(), line.text.end());
        text.push_back('\0');
        std::vector<char> environment = toolEnvironment(eventName);
        // The application name is given explicitly, so an unquoted folder with blanks is
        // never searched piece by piece.
        BOOL started = CreateProcessA(line.program.c_str(), text.data(), nullptr, nullptr, TRUE,
                                      CREATE_NO_WINDOW | NORMAL_PRIORITY_CLASS, environment.data(),
                                      nullptr, &startup, &process_);
        // The parent's copies of the tool's handles are closed, so the pipe reaches end of file
        // once the tool side closes its write end.
        CloseHandle(writeEnd);
        CloseHandle(nothing);
        if (!started) {
            CloseHandle(readEnd);
            finishWithoutStart();
            return;
        }
        // The thread handle is not needed. hProcess stays open for the wait and for reading the
        // exit code.
        CloseHandle(process_.hThread);
        // The watcher takes ownership of readEnd and closes it when reading ends.
        watcher_ = std::thread([this, readEnd] { watch(readEnd); });
    }

    ~Win32Tool() override {
        if (watcher_.joinable())
            watcher_.join();
        if (process_.hProcess)
            CloseHandle(process_.hProcess);
        if (cancel_)
            CloseHandle(cancel_);
    }

    // Setting the event only asks the tool to stop. A tool that ignores it keeps running, and the
    // destructor waits for it.
    void stop() override {
        if (cancel_)
            SetEvent(cancel_);
    }

  private:
    void finishWithoutStart() {
        watcher_ = std::thread([this] { events_.exit(-1); });
    }

    void watch(HANDLE output) {
        LineSplitter lines(events_.line);
        char buffer[4096];
        DWORD count = 0;
        // ReadFile fails once every write end is closed, and that ends the loop just as a
        // zero-byte read does.
        while (ReadFile(output, buffer, sizeof buffer, &count, nullptr) && count > 0)
            lines.add(std::string_view(buffer, count));
        CloseHandle(output);
        lines.finish();
        // The pipe can close before the process ends, so the exit code is read only after this
        // wait.
        WaitForSingleObject(process_.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(process_.hProcess, &code);
        // Exit codes with the top bit set come out negative after the cast.
        events_.exit(static_cast<int>(code));
    }

    ToolEvents events_;
    HANDLE cancel_ = nullptr;
    PROCESS_INFORMATION process_{};
    std::thread watcher_;
};

}  // namespace

std::unique_ptr<ToolProcess> startToolProcess(const CommandLine& line, ToolEvents events) {
    return std::make_unique<Win32Tool>(line, std::move(events));
}

int ownProcessId() {
    return static_cast<int>(GetCurrentProcessId());
}

bool processRunning(int id) {
    // SYNCHRONIZE is the only access needed to wait on the process.
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
    // Access denied means a process with that id exists but cannot be opened by this program.
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED;
    // A zero-timeout wait that times out means the process has not ended yet.
    bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

}  // namespace vz
