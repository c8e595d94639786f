// "Iniciar": the window's side of a run. It checks the fields, takes a snapshot of the options
// and the jobs, shows the run in the progress window and the tray, and carries out the
// end-of-run actions once the runner is done.
#include "forms/dispatch.h"
#include "forms/host.h"
#include "jobs/job_runner.h"
#include "jobs/plan_confirmation.h"
#include "jobs/progress_form.h"
#include "jobs/run_report.h"
#include "jobs/temporary_record.h"
#include "platform/paths.h"
#include "platform/same_file.h"
#include "platform/system.h"
#include "shell/principal.h"

namespace vz {
namespace {

// Shows the runner's news in the progress window and the tray, and hands the end back.
class WindowRunView final : public RunListener {
  public:
    WindowRunView(TPrincipal& window, TProgreso& progress, bool summaries)
        : w_(window), progress_(progress), summaries_(summaries) {}

    void jobStarted(std::size_t index, std::size_t count, const RunJob& job) override {
        progress_.showJob(index, count, job.source, job.output);
        jobText_ = "Trabajo " + std::to_string(index + 1) + " de " + std::to_string(count);
        w_.FormTrayIcon1.setHint(jobText_);
    }
    void stepStarted(int step, int steps, StepKind kind) override {
        progress_.showStep(step, steps, kind == StepKind::Verify);
    }
    void progress(std::uint64_t done, std::uint64_t total, double seconds) override {
        progress_.showProgress(done, total, seconds);
        w_.FormTrayIcon1.setHint(jobText_ + ": " +
                                 std::to_string(progress_.barraProgreso.position()) + " %");
    }
    void jobEnded(std::size_t, const RunJob& job, const JobResult& result) override {
        progress_.showResult(job.source, job.output, result, summaries_);
    }
    void runEnded(const std::vector<JobResult>& results, bool cancelled) override {
        w_.runEnded(results, cancelled);
    }

  private:
    TPrincipal& w_;
    TProgreso& progress_;
    bool summaries_;  // a single job shows what its tools said
    std::string jobText_;
};

std::string endText(const std::vector<JobResult>& results, bool cancelled) {
    std::size_t done = 0;
    std::size_t failed = 0;
    std::size_t kept = 0;
    for (const JobResult& result : results) {
        done += result.outcome == JobOutcome::Done;
        failed += result.outcome == JobOutcome::Failed;
        kept += !result.inputKept.empty();
    }
    std::string text = cancelled ? "Cancelado: " : "Terminado: ";
    text += std::to_string(done) + (done == 1 ? " correcto" : " correctos");
    if (failed > 0)
        text += ", " + std::to_string(failed) + " con errores";
    if (kept > 0)
        text += ", " + std::to_string(kept) +
                (kept == 1 ? " entrada sin borrar" : " entradas sin borrar");
    return text;
}

// A failure, or an input that should have gone and is still there.
bool needsReading(const std::vector<JobResult>& results) {
    for (const JobResult& result : results) {
        if (result.outcome == JobOutcome::Failed || !result.inputKept.empty())
            return true;
    }
    return false;
}

bool anyWarned(const std::vector<JobResult>& results) {
    for (const JobResult& result : results) {
        if (!result.warnings.empty())
            return true;
    }
    return false;
}

}  // namespace

struct TPrincipal::WindowRun {
    // One window for every run of the program, so its view is made once.
    TProgreso progress;
    std::unique_ptr<WindowRunView> view;
    std::unique_ptr<JobRunner> runner;
    bool powerOff = false;
    bool sound = false;
    bool holdSummary = false;  // the tool's summary waits to be read, as " -w" asks
    bool closeAfterRun = false;
    bool awaitingRead = false;
};

void TPrincipal::WindowRunDeleter::operator()(WindowRun* run) const {
    delete run;
}

TProgreso* TPrincipal::progressForm() const {
    return run_ ? &run_->progress : nullptr;
}

DaxOptionPieces TPrincipal::OpcionesDAX() const {
    return daxOptionPieces(suiComboBox1.text(), areasNC.checked(), editframe.text(),
                           areasNCvideos.checked(), areasNCaudio.checked());
}

RunPlan TPrincipal::runPlan(const FormatTraits& chosen, bool listRun) const {
    RunPlan plan;
    plan.format = &chosen;
    plan.partner = &partnerOf(chosen);
    plan.mode = mode();
    plan.listRun = listRun;
    plan.programFolder = programFolder_;
    plan.deleteInput = BorrarIsoFin.checked();
    plan.temporaryRecord = temporaryRecordBeside(settingsPath());
    const bool decompress = plan.mode == Mode::Descomprimir;
    plan.pieces.wait = !listRun && pausaresumen.checked();
    plan.pieces.decompress = decompress;
    plan.pieces.csoLevel = csoLevelPiece(decompress, suiComboBox1.text());
    if (!decompress) {
        plan.pieces.options = OpcionesDAX();
        plan.pieces.formatPiece = chosen.formatPiece;
    }
    // A log only where the tool takes one: a DAX job that compresses.
    auto logFor = [&](const std::string& source) -> std::optional<std::string> {
        if (decompress || !crealog.checked())
            return std::nullopt;
        return listRun ? changeExtension(source, ".txt") : editlog.text();
    };
    if (listRun) {
        for (int row = 0; row < suiStringGrid1.rowCount(); ++row) {
            const std::string& source = suiStringGrid1.cell(0, row);
            plan.jobs.push_back({source, suiStringGrid1.cell(1, row), logFor(source)});
        }
    } else {
        plan.jobs.push_back({editiso.text(), editdax.text(), logFor(editiso.text())});
    }
    return plan;
}

void TPrincipal::IniciarClick() {
    if (runGoingOn())
        return;
    const bool listRun = !listEmpty();
    if (!listRun && (editiso.text().empty() || editdax.text().empty())) {
        MiMensaje.show(
            "Introducir Datos",
            "Debe rellenar los datos de entrada y salida para poder iniciar algun proceso",
            MessageIcon::Warning, 1);
        return;
    }
    if (!confirmNcAreas())
        return;
    const FormatTraits* chosen = format();
    if (!chosen)
        return;
    if (!listRun && sameFile(editiso.text(), editdax.text())) {
        MiMensaje.show("Introducir Datos",
                       "La salida no puede ser el mismo archivo que la entrada: se perdería la "
                       "entrada.",
                       MessageIcon::Warning, 1);
        return;
    }
    RunPlan plan = runPlan(*chosen, listRun);
    if (!confirmPlan(plan, MiMensaje))
        return;
    // In a single job the loader configuration window comes first, while the window is shown.
    if (!listRun && chosen->loaderOptions && plan.mode != Mode::Descomprimir && creaini.checked() &&
        configurationForm_) {
        host.showModal(*configurationForm_);
    }
    if (!run_) {
        run_.reset(new WindowRun);
        run_->progress.onCancelar = [this] { run_->runner->cancel(); };
        run_->progress.onCerrar = [this] { endOfRun(false); };
    }
    WindowRun& run = *run_;
    run.powerOff = ApagaWindows.checked();
    run.sound = ReproSoundalFin.checked();
    run.holdSummary = plan.pieces.wait && chosen->loaderOptions;
    run.closeAfterRun = false;
    run.awaitingRead = false;
    clearEarlierRunMessages();
    minimizeToTray();
    run.progress.begin(plan.jobs.size());
    host.showForm(run.progress);
    run.view = std::make_unique<WindowRunView>(*this, run.progress, !listRun);
    run.runner = std::make_unique<JobRunner>(
        std::move(plan), system,
        [this](std::function<void()> task) {
            host.post([this, task = std::move(task)] { dispatch(host, task); });
        },
        *run.view);
    run.runner->start();
}

bool TPrincipal::runGoingOn() const {
    return run_ && ((run_->runner && run_->runner->running()) || run_->awaitingRead);
}

void TPrincipal::runEnded(const std::vector<JobResult>& results, bool cancelled) {
    WindowRun& run = *run_;
    run.progress.finish(endText(results, cancelled));
    if (run.closeAfterRun) {
        endOfRun(true);
        close();
        return;
    }
    const bool failed = needsReading(results);
    if (!cancelled && run.powerOff) {
        // Nobody is there to read a failure: it waits for the next start.
        if (failed)
            writeRunReport(runReportPath(), run.progress.memoResultados.lines());
        endOfRun(false);
        return;
    }
    if (!cancelled && (failed || anyWarned(results) || run.holdSummary)) {
        // The results stay until the user has read them, as the console waited for Enter.
        run.awaitingRead = true;
        host.showForm(run.progress);
        return;
    }
    endOfRun(cancelled);
}

void TPrincipal::endOfRun(bool cancelled) {
    WindowRun& run = *run_;
    run.awaitingRead = false;
    run.progress.setVisible(false);
    FormTrayIcon1.setHint("");
    if (!cancelled) {
        if (run.powerOff) {
            system.powerOff();
            close();
        }
        if (run.sound)
            playEndSound();
    }
    restoreFromTray();
}

void TPrincipal::showRunProgress() {
    host.showForm(run_->progress);
}

void TPrincipal::leaveDuringRun() {
    WindowRun& run = *run_;
    if (run.runner->running() &&
        MiMensaje.show("Salir", "¿Cancelar la conversión en curso y salir?", MessageIcon::Stop,
                       2) != 1) {
        return;
    }
    // The run may have ended while the question was open.
    if (run.runner->running()) {
        run.closeAfterRun = true;
        run.runner->cancel();
        return;
    }
    if (run.awaitingRead)
        endOfRun(true);
    close();
}

}  // namespace vz
