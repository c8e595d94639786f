// Runs the jobs of one press of "Iniciar" from a snapshot of the window's options, one tool at
// a time through the process seam, without ever blocking the caller's event loop.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "jobs/command_lines.h"
#include "jobs/plan_check.h"
#include "jobs/progress_line.h"
#include "jobs/temporary_record.h"
#include "jobs/tool_failure.h"
#include "platform/process.h"
#include "shell/formats.h"

namespace vz {

class System;

struct RunJob {
    std::string source;  // the input as the user named it; a conversion reads a temporary ISO
    std::string output;
    std::optional<std::string> log;
    std::string refusal{};  // why the job is not run; empty when it is
};

// Everything the runner needs, read from the window once.
struct RunPlan {
    const FormatTraits* format = nullptr;
    const FormatTraits* partner = nullptr;  // what a conversion starts from
    Mode mode = Mode::Comprimir;
    bool listRun = false;
    std::string programFolder;
    MainLine pieces;  // the option pieces of every main line; the paths are the job's
    bool deleteInput = false;
    std::vector<RunJob> jobs;
    // Where the temporary ISOs are listed while they exist; empty for nowhere.
    std::string temporaryRecord;
};

enum class JobOutcome { Done, Failed, Cancelled, Skipped };

// Why an input whose output did not compare equal was kept.
inline constexpr const char* kOutputDiffers =
    "la salida no coincide con la entrada; la entrada no se ha borrado";

struct JobResult {
    JobOutcome outcome = JobOutcome::Skipped;
    // Why it failed, in Spanish where the tool named the kind of failure (tool_failure.h).
    std::string message;
    // What the tools said besides their progress and the failure the message gives.
    std::vector<std::string> summary{};
    std::string inputKept{};              // why the input to be deleted is still there
    std::vector<ToolWarning> warnings{};  // what the tools warned of
};

// A conversion first unpacks its input; a job whose input is to be deleted ends by comparing
// the output with the input.
enum class StepKind { Unpack, Convert, Verify };

// What the runner tells whoever shows the run, always on the caller's thread.
class RunListener {
  public:
    virtual ~RunListener() = default;
    virtual void jobStarted(std::size_t index, std::size_t count, const RunJob& job) = 0;
    virtual void stepStarted(int step, int steps, StepKind kind) = 0;
    virtual void progress(std::uint64_t done, std::uint64_t total, double seconds) = 0;
    virtual void jobEnded(std::size_t index, const RunJob& job, const JobResult& result) = 0;
    virtual void runEnded(const std::vector<JobResult>& results, bool cancelled) = 0;
};

// Runs `task` on the caller's thread soon; safe to call from any thread.
using Post = std::function<void(std::function<void()> task)>;

class JobRunner {
  public:
    JobRunner(RunPlan plan, System& system, Post post, RunListener& listener);
    ~JobRunner();
    JobRunner(const JobRunner&) = delete;
    JobRunner& operator=(const JobRunner&) = delete;

    void start();
    // Stops the running tool and skips the rest; the run ends once the tool has ended.
    void cancel();
    bool running() const { return running_; }

  private:
    struct Step {
        StepKind kind;
        CommandLine line;
    };

    void startJob();
    void startStep();
    // Starts one tool; the runner goes on when it has ended, and the caller's loop runs on.
    void EjecutarYEsperar(const CommandLine& line);
    void toolLine(const std::string& line);
    void toolEnded(int exitCode);
    void endJob();
    void endRun();

    RunPlan plan_;
    System& system_;
    Post post_;
    RunListener& listener_;
    std::shared_ptr<JobRunner*> self_;  // posted events find the runner through this
    std::vector<JobResult> results_;
    std::size_t job_ = 0;
    std::vector<Step> steps_;
    std::size_t step_ = 0;
    SystemFileKeys files_;
    std::optional<TemporaryNames> temporaryNames_;  // in a conversion
    TemporaryRecord record_;
    std::string temporary_;
    std::unique_ptr<ToolProcess> tool_;
    std::chrono::steady_clock::time_point stepStart_;
    std::string lastMessage_;
    std::optional<ToolFailure> failure_;  // the kind the tool named, once it failed
    bool running_ = false;
    bool cancelled_ = false;
};

}  // namespace vz
