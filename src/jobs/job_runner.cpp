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
      self_(std::make_shared<JobRunner*>(this)) {}

JobRunner::~JobRunner() {
    *self_ = nullptr;
    if (tool_)
        tool_->stop();
}

void JobRunner::start() {
    running_ = true;
    results_.assign(plan_.jobs.size(), JobResult{});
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
    if (job_ == plan_.jobs.size() || cancelled_) {
        endRun();
        return;
    }
    const RunJob& job = plan_.jobs[job_];
    listener_.jobStarted(job_, plan_.jobs.size(), job);
    // Writing the output would destroy the input before it is read.
    if (sameFile(job.source, job.output)) {
        results_[job_] = {JobOutcome::Failed, kOutputIsInput, {}};
        endJob();
        return;
    }
    steps_.clear();
    temporary_.clear();
    std::string input = job.source;
    if (plan_.mode == Mode::Conversion) {
        temporary_ = freeTemporaryPath(job);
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
    listener_.stepStarted(static_cast<int>(step_) + 1, static_cast<int>(steps_.size()), step.kind);
    EjecutarYEsperar(step.line);
}

void JobRunner::EjecutarYEsperar(const CommandLine& line) {
    stepStart_ = std::chrono::steady_clock::now();
    lastMessage_.clear();
    std::weak_ptr<JobRunner*> runner = self_;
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
    if (auto progress = parseProgressLine(text)) {
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - stepStart_).count();
        listener_.progress(progress->done, progress->total, seconds);
        return;
    }
    if (text.empty())
        return;
    lastMessage_ = text;
    results_[job_].summary.push_back(text);
}

void JobRunner::toolEnded(int exitCode) {
    tool_.reset();
    JobResult& result = results_[job_];
    if (cancelled_) {
        result.outcome = JobOutcome::Cancelled;
        result.message = "cancelado";
    } else if (exitCode != 0) {
        result.outcome = JobOutcome::Failed;
        result.message = exitCode == -1 ? "no se pudo iniciar"
                         : !lastMessage_.empty()
                             ? lastMessage_
                             : "terminó con el código " + std::to_string(exitCode);
        if (steps_[step_].kind == StepKind::Verify)
            result.message = std::string(kOutputDiffers) + " (" + result.message + ")";
    }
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
    if (!temporary_.empty())
        system_.deleteFile(temporary_);
    // The user's input goes only when every tool run of the job succeeded and the output is
    // there, and is another file.
    if (plan_.deleteInput && results_[job_].outcome == JobOutcome::Done &&
        system_.fileExists(job.output) && !sameFile(job.source, job.output)) {
        system_.deleteFile(job.source);
    }
    listener_.jobEnded(job_, job, results_[job_]);
    ++job_;
    startJob();
}

void JobRunner::endRun() {
    running_ = false;
    listener_.runEnded(results_, cancelled_);
}

std::string JobRunner::freeTemporaryPath(const RunJob& job) const {
    std::string wanted =
        plan_.listRun ? folderPart(job.source) + "temp.iso" : changeExtension(job.output, ".iso");
    auto taken = [&](const std::string& path) {
        return system_.fileExists(path) || sameFile(path, job.output) || sameFile(path, job.source);
    };
    std::string candidate = wanted;
    for (int n = 1; taken(candidate); ++n)
        candidate = changeExtension(wanted, "") + "-" + std::to_string(n) + ".iso";
    return candidate;
}

}  // namespace vz
