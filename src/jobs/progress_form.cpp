/*
 * Fills the progress window as a run moves on. begin resets it for a new run, and showJob and
 * showStep clear the lower lines and the bar for each job and step. showProgress turns byte counts
 * into a percentage, a speed and the time left, and showResult adds one line per job to the
 * results memo. finish marks the run as over and relabels the button. After that,
 * botonCancelarClick sends both the button and the frame's close to onCerrar instead of
 * onCancelar. clockText formats seconds as minutes, or as hours past the hour.
 */
#include "jobs/progress_form.h"

#include <cstdio>

#include "jobs/job_runner.h"
#include "platform/paths.h"
#include "shell/reader_texts.h"

namespace vz {
namespace {

// One decimal, with the comma of the window's language.
std::string decimal(double value) {
    char text[32];
    // %.1f writes at most one point, which the loop turns into a comma: 1.5 becomes "1,5".
    std::snprintf(text, sizeof text, "%.1f", value);
    std::string result = text;
    for (char& c : result) {
        if (c == '.')
            c = ',';
    }
    return result;
}

// In the window's words where it knows the warning, else in the tool's.
std::string warningText(const ToolWarning& warning) {
    // Only "partial-sector" gets the window's own words; any other kind shows the tool's text.
    if (warning.kind == "partial-sector")
        return "el último sector parcial no lo leen " + partialSectorReaders();
    return warning.text;
}

}  // namespace

std::string clockText(std::uint64_t seconds) {
    char text[32];
    // 3725 seconds gives 3725/3600 = 1 hour, 3725/60 % 60 = 2 minutes and 5 seconds, so "1:02:05".
    // Under an hour the minutes are not padded, so 65 gives "1:05".
    if (seconds >= 3600) {
        std::snprintf(text, sizeof text, "%llu:%02llu:%02llu",
                      static_cast<unsigned long long>(seconds / 3600),
                      static_cast<unsigned long long>(seconds / 60 % 60),
                      static_cast<unsigned long long>(seconds % 60));
    } else {
        std::snprintf(text, sizeof text, "%llu:%02llu",
                      static_cast<unsigned long long>(seconds / 60),
                      static_cast<unsigned long long>(seconds % 60));
    }
    return text;
}

TProgreso::TProgreso() : Form("TProgreso", " :: Progreso de la Conversion", 420, 300) {
    // The frame's close button behaves exactly like the window's button.
    onClose = [this] { botonCancelarClick(); };
}

void TProgreso::begin(std::size_t jobs) {
    // Clearing finished_ makes the button cancel again rather than close.
    finished_ = false;
    memoResultados.clear();
    // "Trabajo 1 de n" shows even before the first job starts.
    labelTrabajo.setCaption("Trabajo 1 de " + std::to_string(jobs));
    for (Label* label : {&labelEntrada, &labelSalida, &labelPaso, &labelDetalle})
        label->setCaption("");
    barraProgreso.setPosition(0);
    botonCancelar.setCaption("Cancelar");
    botonCancelar.setEnabled(true);
}

void TProgreso::showJob(std::size_t index, std::size_t count, const std::string& input,
                        const std::string& output) {
    labelTrabajo.setCaption("Trabajo " + std::to_string(index + 1) + " de " +
                            std::to_string(count));
    labelEntrada.setCaption("Entrada: " + namePart(input));
    labelSalida.setCaption("Salida: " + namePart(output));
    labelPaso.setCaption("");
    labelDetalle.setCaption("");
    barraProgreso.setPosition(0);
}

void TProgreso::showStep(int step, int steps, bool checking) {
    std::string caption =
        steps > 1 ? "Paso " + std::to_string(step) + " de " + std::to_string(steps) : "";
    if (checking)
        caption += ": Comprobando…";
    labelPaso.setCaption(caption);
    labelDetalle.setCaption("");
    barraProgreso.setPosition(0);
}

void TProgreso::showProgress(std::uint64_t done, std::uint64_t total, double seconds) {
    // An empty total reads as 100 %. Otherwise the percentage rounds down, so 50 of 200 bytes
    // gives 25.
    int percent = total == 0 ? 100 : static_cast<int>(done * 100 / total);
    barraProgreso.setPosition(percent);
    std::string detail = std::to_string(percent) + " %";
    // Speed and time left appear only after 0.2 s and some bytes, which keeps rate above zero. For
    // example, 104857600 bytes in 10 s gives "10,0 MiB/s"; with a total of 209715200 bytes the
    // time left is 10 s, shown as "0:10". Adding 0.5 rounds to the nearest second.
    if (seconds > 0.2 && done > 0) {
        double rate = static_cast<double>(done) / seconds;
        double left = static_cast<double>(total - done) / rate;
        detail += "   " + decimal(rate / 1048576.0) + " MiB/s   quedan " +
                  clockText(static_cast<std::uint64_t>(left + 0.5));
    }
    labelDetalle.setCaption(detail);
}

void TProgreso::showResult(const std::string& input, const std::string& output,
                           const JobResult& result, bool summary) {
    // Only the file names are shown, without their folders.
    std::string line = namePart(input) + " -> " + namePart(output) + ": ";
    switch (result.outcome) {
        case JobOutcome::Done:
            line += "correcto";
            // A job can succeed and still report that its input could not be deleted, with the
            // reason.
            if (!result.inputKept.empty())
                line += "; la entrada no se pudo borrar: " + result.inputKept;
            for (const ToolWarning& warning : result.warnings)
                line += " (aviso: " + warningText(warning) + ")";
            // Only a finished job fills the bar; a failed or cancelled one leaves it where it
            // stopped.
            barraProgreso.setPosition(100);
            break;
        case JobOutcome::Failed:
            line += "ERROR: " + result.message;
            break;
        case JobOutcome::Cancelled:
            line += "cancelado";
            break;
        case JobOutcome::Skipped:
            line += "no se ha hecho";
            break;
    }
    memoResultados.addLine(line);
    // The tool's summary lines go under the job's line, indented by four spaces.
    if (summary) {
        for (const std::string& said : result.summary)
            memoResultados.addLine("    " + said);
    }
}

void TProgreso::finish(const std::string& text) {
    finished_ = true;
    labelPaso.setCaption(text);
    labelDetalle.setCaption("");
    // After the run the same button closes the window instead of cancelling.
    botonCancelar.setCaption("Cerrar");
}

void TProgreso::botonCancelarClick() {
    if (finished_) {
        if (onCerrar)
            onCerrar();
    } else if (onCancelar) {
        onCancelar();
    }
}

}  // namespace vz
