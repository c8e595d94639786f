// The runner on data, with stand-in tools the test drives: progress, failures, cancel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "jobs/job_runner.h"
#include "platform/file_text.h"
#include "support/scripted_host.h"
#include "support/scripted_tool.h"
#include "support/tool_support.h"

namespace vz {
namespace {

namespace fs = std::filesystem;

// Records what the runner reports, as one line per report.
class Recorder final : public RunListener {
  public:
    // One line per report, in the order the runner calls back.
    std::vector<std::string> log;
    // Every result given to jobEnded, in job order.
    std::vector<JobResult> results;
    // Set from runEnded's flag. Only a cancel of the run itself sets it; a single tool reporting a
    // cancel does not.
    bool cancelled = false;
    bool ended = false;

    // The index is zero-based; the log writes it one-based, so the first job shows as "job 1/N".
    void jobStarted(std::size_t index, std::size_t count, const RunJob&) override {
        log.push_back("job " + std::to_string(index + 1) + "/" + std::to_string(count));
    }
    void stepStarted(int step, int steps, StepKind) override {
        log.push_back("step " + std::to_string(step) + "/" + std::to_string(steps));
    }
    // Elapsed seconds are ignored, so the log does not depend on timing.
    void progress(std::uint64_t done, std::uint64_t total, double) override {
        log.push_back("progress " + std::to_string(done) + "/" + std::to_string(total));
    }
    void jobEnded(std::size_t index, const RunJob&, const JobResult& result) override {
        log.push_back("ended " + std::to_string(index + 1));
        results.push_back(result);
    }
    // The results vector is not kept, because results already arrive one by one through jobEnded.
    void runEnded(const std::vector<JobResult>&, bool wasCancelled) override {
        ended = true;
        cancelled = wasCancelled;
    }
};

// The runner gets a FakeSystem whose tools are ScriptedTools, and an executor that runs each task
// at once. Every tool line and end is therefore handled inside the tools call that makes it.
class RunnerTest : public testing::Test {
  protected:
    RunnerTest() {
        system.toolStarter = [this](const CommandLine& line, ToolEvents events) {
            return tools.start(line, std::move(events));
        };
    }

    // Creates a real file with some text, so steps that check or delete the input find it, and
    // returns its full path.
    std::string file(const std::string& name) {
        fs::path path = dir / name;
        std::ofstream(path) << "imagen";
        return path.string();
    }
    // Gives a path in the folder without creating anything, for outputs and for files that must
    // not exist yet.
    std::string at(const std::string& name) const { return (dir / name).string(); }

    RunPlan plan(Format format, Mode mode, std::vector<RunJob> jobs) {
        RunPlan result;
        result.format = &traitsOf(format);
        // partner is the other compressed format: CSO for a DAX plan, DAX otherwise.
        result.partner = &traitsOf(format == Format::Dax ? Format::Cso : Format::Dax);
        result.mode = mode;
        result.listRun = jobs.size() > 1;
        result.programFolder = "/opt/vortel/";
        // The level text carries a leading space, yet the ciso arguments in the conversion test
        // start with "9".
        result.pieces.csoLevel = " 9";
        result.jobs = std::move(jobs);
        return result;
    }
    // Each call replaces the previous runner and starts at once. start launches the first tool, so
    // tools.last() is ready right after.
    void run(RunPlan runPlan) {
        runner = std::make_unique<JobRunner>(
            std::move(runPlan), system, [](std::function<void()> task) { task(); }, recorder);
        runner->start();
    }

    test::TempDir dir;
    test::FakeSystem system;
    test::ScriptedTools tools;
    Recorder recorder;
    std::unique_ptr<JobRunner> runner;
};

TEST_F(RunnerTest, ProgressLinesBecomeProgressAndTheRestIsTheSummary) {
    run(plan(Format::Cso, Mode::Comprimir, {{file("a.iso"), at("a.cso"), {}}}));
    // Lines of the form "progress done total" with numbers become progress reports. A line that
    // does not parse, like "progress x 4096", goes to the summary, and an empty line is dropped.
    tools.finish({"progress 0 4096", "progress 2048 4096", "progress x 4096", "",
                  "progress 4096 4096", "a.iso -> a.cso", "  input 0.0 MiB"},
                 0);
    // There is one step only: without deleteInput, Comprimir runs no comparison.
    EXPECT_EQ(recorder.log,
              (std::vector<std::string>{"job 1/1", "step 1/1", "progress 0/4096",
                                        "progress 2048/4096", "progress 4096/4096", "ended 1"}));
    ASSERT_EQ(recorder.results.size(), 1u);
    EXPECT_EQ(recorder.results[0].outcome, JobOutcome::Done);
    EXPECT_EQ(recorder.results[0].summary,
              (std::vector<std::string>{"progress x 4096", "a.iso -> a.cso", "  input 0.0 MiB"}));
    EXPECT_TRUE(recorder.ended);
    EXPECT_FALSE(runner->running());
}

TEST_F(RunnerTest, WarningsAreKeptForTheJobApartFromTheSummaryAndTheError) {
    run(plan(Format::Cso, Mode::Comprimir,
             {{file("a.iso"), at("a.cso"), {}}, {file("b.iso"), at("b.cso"), {}}}));
    // Only "warning <kind> <text>" with a kind counts as a warning. A bare "warning", one whose
    // kind is empty because of two spaces, and "warnings" all stay in the summary.
    tools.finish({"progress 0 4097", "warning partial-sector a.iso: 4097 bytes", "warning",
                  "warning  sin tipo", "warnings x y", "progress 4097 4097", "a.iso -> a.cso"},
                 0);
    // A warning with no text keeps an empty text, and the error message comes from the tool's
    // error line, not from the warning before it.
    tools.finish({"warning partial-sector", "ciso: b.iso: cannot write"}, 3);
    ASSERT_EQ(recorder.results.size(), 2u);
    EXPECT_EQ(recorder.results[0].warnings,
              (std::vector<ToolWarning>{{"partial-sector", "a.iso: 4097 bytes"}}));
    EXPECT_EQ(recorder.results[0].summary,
              (std::vector<std::string>{"warning", "warning  sin tipo", "warnings x y",
                                        "a.iso -> a.cso"}));
    EXPECT_EQ(recorder.results[1].warnings, (std::vector<ToolWarning>{{"partial-sector", ""}}));
    EXPECT_EQ(recorder.results[1].message, "ciso: b.iso: cannot write")
        << "a warning is never taken for the error";
}

TEST_F(RunnerTest, AFailingJobInTheMiddleIsReportedAndTheRunGoesOn) {
    RunPlan list = plan(Format::Cso, Mode::Comprimir,
                        {{file("a.iso"), at("a.cso"), {}},
                         {file("b.iso"), at("b.cso"), {}},
                         {file("c.iso"), at("c.cso"), {}}});
    // With deleteInput, each good job runs a comparison and then deletes its input. A failure in
    // the middle skips only that job's comparison and deletion.
    list.deleteInput = true;
    run(std::move(list));
    // The output is written as the compressing tool would write it, before its end is reported.
    std::ofstream(at("a.cso")) << "salida";
    tools.finish({"a.iso -> a.cso"}, 0);
    tools.end(0);  // the comparison before the deletion
    tools.finish({"progress 0 10", "ciso: b.iso: not an ISO 9660 image"}, 2);
    std::ofstream(at("c.cso")) << "salida";
    tools.end(0);
    tools.end(0);
    // a runs compress and compare, b runs compress only, and c runs compress and compare: five
    // tools in all.
    EXPECT_EQ(tools.count(), 5u) << "no comparison for the failed job";
    ASSERT_EQ(recorder.results.size(), 3u);
    EXPECT_EQ(recorder.results[0].outcome, JobOutcome::Done);
    EXPECT_EQ(recorder.results[1].outcome, JobOutcome::Failed);
    EXPECT_EQ(recorder.results[1].message, "ciso: b.iso: not an ISO 9660 image");
    EXPECT_EQ(recorder.results[2].outcome, JobOutcome::Done);
    EXPECT_FALSE(fs::exists(at("a.iso"))) << "a finished job's input goes when asked";
    EXPECT_TRUE(fs::exists(at("b.iso"))) << "a failed job's input stays";
    EXPECT_FALSE(fs::exists(at("c.iso")));
    EXPECT_FALSE(recorder.cancelled);
}

TEST_F(RunnerTest, FailuresSayWhatHappenedOnce) {
    struct Case {
        int code;
        std::vector<std::string> lines;
        std::string message;
        std::vector<std::string> summary;
    };
    // Each case runs one DAX decompression. Exit -1 means the tool could not start, and a nonzero
    // code with no lines gives the code. Otherwise the message is the tool's error line, and a
    // later progress line does not replace it. A "failure <kind> <path>" line with a known kind
    // gives a Spanish text with the file name.
    for (const Case& c :
         {Case{-1, {}, "no se pudo iniciar", {}}, Case{3, {}, "terminó con el código 3", {}},
          Case{2,
               {"daxcr: x.dax: truncated DAX image (tables)", "progress 1 2"},
               "daxcr: x.dax: truncated DAX image (tables)",
               {}},
          // The kind the tool names is said in Spanish with the file's name, and its English
          // line is not shown below it.
          Case{2,
               {"progress 0 2", "daxcr: /d/mi x.dax: truncated DAX image (tables)",
                "failure damaged /d/mi x.dax"},
               "mi x.dax: la imagen está dañada",
               {}},
          Case{3,
               {"daxcr: /d/x.iso: write error: No space left on device",
                "failure no-space /d/x.iso"},
               "x.iso: no queda espacio en el disco",
               {}},
          // A kind the window does not know: the tool's own line.
          Case{1,
               {"daxcr: -q: unknown option", "failure usage"},
               "daxcr: -q: unknown option",
               {}}}) {
        // A fresh Recorder per case, since the fixture is shared by every round.
        recorder = Recorder{};
        // The same x.dax is written again each round, and run replaces the previous runner.
        run(plan(Format::Dax, Mode::Descomprimir, {{file("x.dax"), at("x.iso"), {}}}));
        tools.finish(c.lines, c.code);
        ASSERT_EQ(recorder.results.size(), 1u);
        EXPECT_EQ(recorder.results[0].outcome, JobOutcome::Failed) << c.code;
        EXPECT_EQ(recorder.results[0].message, c.message) << c.code;
        // The summary stays empty in every case: neither the error line nor the failure line is
        // repeated there.
        EXPECT_EQ(recorder.results[0].summary, c.summary) << c.message;
    }
}

TEST_F(RunnerTest, AToolCancelledFromOutsideReadsAsCancelledAndTheRunGoesOn) {
    run(plan(Format::Cso, Mode::Comprimir,
             {{file("a.iso"), at("a.cso"), {}}, {file("b.iso"), at("b.cso"), {}}}));
    // A tool that ends with its own cancel lines marks only that job Cancelled. The runner starts
    // the next job, and the run is not counted as cancelled.
    tools.finish({"progress 0 10", "ciso: cancelled", "failure cancelled"}, 143);
    ASSERT_EQ(tools.count(), 2u) << "the window did not cancel the run";
    tools.end(0);
    ASSERT_EQ(recorder.results.size(), 2u);
    EXPECT_EQ(recorder.results[0].outcome, JobOutcome::Cancelled);
    EXPECT_EQ(recorder.results[0].message, "cancelado");
    EXPECT_EQ(recorder.results[1].outcome, JobOutcome::Done);
    EXPECT_FALSE(recorder.cancelled);
}

TEST_F(RunnerTest, CancelDuringTheFirstStepOfAConversionCleansUpAndSkipsTheRest) {
    // In a list conversion from CSO to DAX, the first step is ciso writing temp.iso in the inputs'
    // folder.
    RunPlan list = plan(Format::Dax, Mode::Conversion,
                        {{file("a.cso"), at("a.dax"), {}}, {file("b.cso"), at("b.dax"), {}}});
    list.deleteInput = true;
    run(std::move(list));
    ASSERT_EQ(tools.count(), 1u);
    EXPECT_EQ(tools.programs(), std::vector<std::string>{"ciso"});
    const std::string temporary = tools.last().line.arguments.back();
    EXPECT_EQ(temporary, at("temp.iso"));
    std::ofstream(temporary) << "a medias";
    tools.say("progress 10 100");
    // cancel only asks the tool to stop; the runner waits for the tool's end before reporting
    // anything.
    runner->cancel();
    EXPECT_TRUE(tools.last().stopRequested);
    EXPECT_TRUE(runner->running()) << "the run ends when the tool has ended";
    tools.end(143);
    EXPECT_EQ(tools.count(), 1u) << "no second step and no second job";
    // The partial temporary is removed. Both inputs stay despite deleteInput, and no further step
    // or job starts.
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_TRUE(fs::exists(at("a.cso"))) << "the input of an unfinished job stays";
    EXPECT_TRUE(fs::exists(at("b.cso")));
    ASSERT_EQ(recorder.results.size(), 1u);
    EXPECT_EQ(recorder.results[0].outcome, JobOutcome::Cancelled);
    EXPECT_TRUE(recorder.ended);
    EXPECT_TRUE(recorder.cancelled);
    EXPECT_FALSE(runner->running());
}

TEST_F(RunnerTest, ARefusedRowRunsNoToolAndTheNextRowRuns) {
    const std::string own = file("a.cso");
    // A job that comes with a refusal text fails with that text as its message and starts no tool.
    // Its input stays even with deleteInput, and the next job runs with b.cso as argument 1 of its
    // first tool.
    RunPlan list =
        plan(Format::Dax, Mode::Conversion,
             {{own, at("x.dax"), {}, kOutputIsOtherInput}, {file("b.cso"), at("b.dax"), {}}});
    list.deleteInput = true;
    run(std::move(list));
    ASSERT_EQ(recorder.results.size(), 1u);
    EXPECT_EQ(recorder.results[0].outcome, JobOutcome::Failed);
    EXPECT_EQ(recorder.results[0].message, kOutputIsOtherInput);
    ASSERT_EQ(tools.count(), 1u) << "the next row runs";
    EXPECT_EQ(tools.last().line.arguments[1], at("b.cso"));
    EXPECT_TRUE(fs::exists(own));
}

TEST_F(RunnerTest, TheInputGoesOnlyWhenTheOutputComparesEqual) {
    RunPlan list = plan(Format::Cso, Mode::Comprimir,
                        {{file("a.iso"), at("a.cso"), {}}, {file("b.iso"), at("b.cso"), {}}});
    // With deleteInput, step 2/2 compares the output against the input, and the input is deleted
    // only when that comparison ends with 0.
    list.deleteInput = true;
    run(std::move(list));
    std::ofstream(at("a.cso")) << "salida";
    tools.end(0);
    ASSERT_EQ(tools.count(), 2u);
    EXPECT_EQ(tools.last().line.arguments,
              (std::vector<std::string>{"--compare", at("a.cso"), at("a.iso")}));
    EXPECT_EQ(recorder.log.back(), "step 2/2");
    // A "differ" failure becomes a Spanish message saying the input was kept, and the tool's own
    // line is not put in the summary.
    tools.finish({"ciso: a.cso and a.iso differ at byte 1234", "failure differ"}, 4);
    std::ofstream(at("b.cso")) << "salida";
    tools.end(0);
    tools.end(0);
    ASSERT_EQ(recorder.results.size(), 2u);
    EXPECT_EQ(recorder.results[0].outcome, JobOutcome::Failed);
    EXPECT_EQ(recorder.results[0].message,
              "la salida no coincide con la entrada; la entrada no se ha borrado");
    EXPECT_TRUE(recorder.results[0].summary.empty()) << "the English reason is not repeated";
    EXPECT_TRUE(fs::exists(at("a.iso")));
    EXPECT_TRUE(fs::exists(at("a.cso"))) << "the output is left for the user to look at";
    EXPECT_EQ(recorder.results[1].outcome, JobOutcome::Done);
    EXPECT_FALSE(fs::exists(at("b.iso")));
}

TEST_F(RunnerTest, TheTemporaryIsoIsNeverTheOutputItself) {
    // The temporary beside the output would be a.iso, the output itself, so the runner takes
    // a-1.iso instead.
    run(plan(Format::Dax, Mode::Conversion, {{file("a.cso"), at("a.iso"), {}}}));
    EXPECT_EQ(tools.last().line.arguments.back(), at("a-1.iso"));
}

TEST_F(RunnerTest, AConversionRunsBothStepsThroughTheTemporaryIso) {
    // From DAX to CSO, daxcr writes the temporary ISO beside the output. ciso then compresses it
    // at level 9 into the output, and the temporary is removed at the end.
    run(plan(Format::Cso, Mode::Conversion, {{file("a.dax"), at("a.cso"), {}}}));
    const std::string temporary = tools.last().line.arguments.back();
    EXPECT_EQ(temporary, at("a.iso"));
    std::ofstream(temporary) << "iso";
    tools.end(0);
    ASSERT_EQ(tools.count(), 2u);
    EXPECT_EQ(tools.programs(), (std::vector<std::string>{"daxcr", "ciso"}));
    EXPECT_EQ(tools.last().line.arguments, (std::vector<std::string>{"9", temporary, at("a.cso")}));
    tools.end(0);
    EXPECT_EQ(recorder.log,
              (std::vector<std::string>{"job 1/1", "step 1/2", "step 2/2", "ended 1"}));
    EXPECT_FALSE(fs::exists(temporary));
}

TEST_F(RunnerTest, TheTemporaryIsoIsListedFromTheStepThatReadsItUntilItIsRemoved) {
    auto listed = [this](const std::string& file) {
        return readFileIfPresent(at("temporales.txt")).value_or("").find(file) != std::string::npos;
    };
    RunPlan list = plan(Format::Dax, Mode::Conversion,
                        {{file("a.cso"), at("a.dax"), {}}, {file("b.cso"), at("b.dax"), {}}});
    // The record lists a temporary ISO only once its first step has ended well, and drops it when
    // the ISO is removed. The record file itself goes when nothing is left listed.
    list.temporaryRecord = at("temporales.txt");
    run(std::move(list));
    const std::string temporary = tools.last().line.arguments.back();
    std::ofstream(temporary) << "a medias";
    EXPECT_FALSE(listed(temporary)) << "an unfinished one is the tool's to remove";
    std::ofstream(temporary) << "iso entera";
    tools.end(0);
    EXPECT_TRUE(listed(temporary)) << "listed before the second step starts";
    tools.end(0);
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_FALSE(fs::exists(at("temporales.txt")));

    // The second job's temporary ISO cannot be removed: it stays listed for the next start.
    std::ofstream(temporary) << "iso entera";
    // undeletable makes the removal fail with this error text, so the second job's temporary stays
    // on disk and in the record after both of its steps end well.
    system.undeletable[temporary] = "Permission denied";
    tools.end(0);
    tools.end(0);
    EXPECT_TRUE(listed(temporary));
    EXPECT_TRUE(recorder.ended);
}

}  // namespace
}  // namespace vz
