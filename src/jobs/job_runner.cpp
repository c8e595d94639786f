/*
 * Runs a plan's jobs one after another without blocking. Each job becomes a list of steps (an
 * optional unpack into a temporary ISO, the conversion, an optional comparison), and each step
 * starts one tool process. The tool's lines and exit code come back through post to the runner,
 * which parses them and then starts the next step or job. Results collect per job and go to the
 * listener as each job and the run end.
 */
#include "jobs/job_runner.h"

#include "jobs/progress_line.h"
#include "platform/paths.h"
#include "platform/same_file.h"
#include "platform/system.h"

namespace vz {

JobRunner::JobRunner(RunPlan plan, System& system, Post post, RunListener& listener)
    : plan_(std::move(plan)),
      system_(system),
      post_(std::move(post)),
      listener_(listener),
      self_(std::make_shared<JobRunner*>(this)),
      record_(plan_.temporaryRecord, system) {}

JobRunner::~JobRunner() {
    *self_ = nullptr;
    if (tool_)
        tool_->stop();
}

void JobRunner::start() {
    running_ = true;
    results_.assign(plan_.jobs.size(), JobResult{});
    // Temporary names exist only for conversions, the only mode in which startJob reads them.
    if (plan_.mode == Mode::Conversion)
        temporaryNames_.emplace(plan_, files_);
    job_ = 0;
    startJob();
}

void JobRunner::cancel() {
    if (!running_ || cancelled_)
        return;
    cancelled_ = true;
    if (tool_)
        tool_->stop();
}

void JobRunner::startJob() {
    // A cancel lets the current tool end and then ends the run here, before the next job; with no
    // jobs the run ends at once.
    if (job_ == plan_.jobs.size() || cancelled_) {
        endRun();
        return;
    }
    const RunJob& job = plan_.jobs[job_];
    listener_.jobStarted(job_, plan_.jobs.size(), job);
    // A job refused while planning fails with the refusal text and runs no tool.
    if (!job.refusal.empty()) {
        results_[job_] = {.outcome = JobOutcome::Failed, .message = job.refusal};
        endJob();
        return;
    }
    steps_.clear();
    temporary_.clear();
    std::string input = job.source;
    // The source is first unpacked with the partner tool into the temporary ISO, and the
    // conversion step then reads that ISO instead of the source.
    if (plan_.mode == Mode::Conversion) {
        temporary_ = temporaryNames_->pathFor(job);
        steps_.push_back({StepKind::Unpack,
                          unpackLine(plan_.partner->tool, plan_.programFolder, input, temporary_)});
        input = temporary_;
    }
    MainLine line = plan_.pieces;
    line.input = input;
    line.output = job.output;
    line.log = job.log;
    steps_.push_back({StepKind::Convert, mainLine(plan_.format->tool, plan_.programFolder, line)});
    // The input goes only once the output is known to hold the same image.
    if (plan_.deleteInput) {
        steps_.push_back(
            {StepKind::Verify, compareLine(plan_.programFolder, job.output, job.source)});
    }
    step_ = 0;
    startStep();
}

void JobRunner::startStep() {
    const Step& step = steps_[step_];
    // From here on the temporary ISO is complete: a crash would leave it behind.
    if (step.kind == StepKind::Convert && !temporary_.empty())
        record_.add(temporary_);
    listener_.stepStarted(static_cast<int>(step_) + 1, static_cast<int>(steps_.size()), step.kind);
    EjecutarYEsperar(step.line);
}

void JobRunner::EjecutarYEsperar(const CommandLine& line) {
    stepStart_ = std::chrono::steady_clock::now();
    lastMessage_.clear();
    failure_.reset();
    std::weak_ptr<JobRunner*> runner = self_;
    // Each tool callback is wrapped so it runs through post, and only while the runner still
    // exists.
    auto onRunner = [runner, post = post_](auto action) {
        post([runner, action = std::move(action)] {
            if (auto self = runner.lock(); self && *self)
                action(**self);
        });
    };
    tool_ = system_.startTool(
        line,
        {.line =
             [onRunner](const std::string& text) {
                 onRunner([text](JobRunner& self) { self.toolLine(text); });
             },
         .exit = [onRunner](
                     int code) { onRunner([code](JobRunner& self) { self.toolEnded(code); }); }});
}

void JobRunner::toolLine(const std::string& text) {
    // A line is tried as progress, then failure, then warning, and only otherwise kept in the
    // summary; empty lines are dropped.
    if (auto progress = parseProgressLine(text)) {
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - stepStart_).count();
        listener_.progress(progress->done, progress->total, seconds);
        return;
    }
    if (auto failure = parseFailureLine(text)) {
        failure_ = std::move(failure);
        return;
    }
    if (auto warning = parseWarningLine(text)) {
        results_[job_].warnings.push_back(std::move(*warning));
        return;
    }
    if (text.empty())
        return;
    // Kept to build the failure message if the tool then exits with an error.
    lastMessage_ = text;
    results_[job_].summary.push_back(text);
}

void JobRunner::toolEnded(int exitCode) {
    tool_.reset();
    JobResult& result = results_[job_];
    // A non-zero exit counts as cancelled when the tool's failure line says so, even without a
    // call to cancel().
    if (cancelled_ || (exitCode != 0 && failure_ && failure_->cancelled())) {
        result.outcome = JobOutcome::Cancelled;
        result.message = "cancelado";
    } else if (exitCode != 0) {
        result.outcome = JobOutcome::Failed;
        result.message = failureMessage(exitCode, failure_, lastMessage_,
                                        steps_[step_].kind == StepKind::Verify);
        // The result line says it; what the tool said below it does not repeat it.
        if (!result.summary.empty() && result.summary.back() == lastMessage_)
            result.summary.pop_back();
    }
    // Skipped here means no step has failed or been cancelled yet, so the next step starts; after
    // the last step the job is marked Done.
    if (result.outcome == JobOutcome::Skipped && ++step_ < steps_.size()) {
        startStep();
        return;
    }
    if (result.outcome == JobOutcome::Skipped)
        result.outcome = JobOutcome::Done;
    endJob();
}

void JobRunner::endJob() {
    const RunJob& job = plan_.jobs[job_];
    // A temporary ISO that could not be removed stays listed, for the next start.
    if (!temporary_.empty() && !system_.deleteFile(temporary_).has_value())
        record_.forget(temporary_);
    // The user's input goes only when every tool run of the job succeeded and the output is
    // there, and is another file.
    JobResult& result = results_[job_];
    if (plan_.deleteInput && result.outcome == JobOutcome::Done && system_.fileExists(job.output) &&
        !sameFile(job.source, job.output)) {
        // Holds the failure text, or is empty when the input was deleted.
        result.inputKept = system_.deleteFile(job.source).value_or("");
    }
    listener_.jobEnded(job_, job, result);
    ++job_;
    startJob();
}

void JobRunner::endRun() {
    running_ = false;
    listener_.runEnded(results_, cancelled_);
}

}  // namespace vz
