// What the progress window shows as a run goes on and ends.
#include "jobs/progress_form.h"

#include <gtest/gtest.h>

#include "jobs/job_runner.h"
#include "platform/paths.h"

namespace vz {
namespace {

// The path has a folder with a space in its name; the captions expected below show only the file
// name.
std::string path(const std::string& name) {
    return relativePath({"PSP juegos", name});
}

TEST(ProgressForm, FollowsJobsStepsAndProgress) {
    TProgreso form;
    // begin already shows the first job, before any showJob call.
    form.begin(5);
    EXPECT_EQ(form.labelTrabajo.caption(), "Trabajo 1 de 5");
    // The job index is zero-based: index 1 of 5 is shown as job 2.
    form.showJob(1, 5, path("juego.cso"), path("juego.dax"));
    EXPECT_EQ(form.labelTrabajo.caption(), "Trabajo 2 de 5");
    EXPECT_EQ(form.labelEntrada.caption(), "Entrada: juego.cso");
    EXPECT_EQ(form.labelSalida.caption(), "Salida: juego.dax");
    form.showStep(1, 2);
    EXPECT_EQ(form.labelPaso.caption(), "Paso 1 de 2");
    // 45 MiB of 100 after 1.0 s gives 45 % and 45,0 MiB/s, with a decimal comma. The 55 MiB left
    // take about 1.2 s at that speed, shown as 0:01.
    form.showProgress(45 * 1048576, 100 * 1048576, 1.0);
    EXPECT_EQ(form.barraProgreso.position(), 45);
    EXPECT_EQ(form.labelDetalle.caption(), "45 %   45,0 MiB/s   quedan 0:01");
    form.showStep(2, 2);
    EXPECT_EQ(form.labelPaso.caption(), "Paso 2 de 2");
    EXPECT_EQ(form.barraProgreso.position(), 0) << "each step fills the bar anew";
    // With a single step, the step line is left empty.
    form.showStep(1, 1);
    EXPECT_EQ(form.labelPaso.caption(), "") << "a job of one step names no step";
    // The third argument marks the checking step and adds its name to the line.
    form.showStep(3, 3, true);
    EXPECT_EQ(form.labelPaso.caption(), "Paso 3 de 3: Comprobando…");
}

TEST(ProgressForm, AWarningOfTheToolsShowsInTheJobsLine) {
    TProgreso form;
    // A known warning kind is shown with the window's own text, and an unknown kind with the
    // tool's text. showResult gets false here, so the summary line is not added below.
    JobResult odd{JobOutcome::Done, "", {"a.iso -> a.cso"}, "", {{"partial-sector", "a.iso: ..."}}};
    JobResult unknown{JobOutcome::Done, "", {}, "", {{"nuevo", "something new"}}};
    form.showResult(path("a.iso"), path("a.cso"), odd, false);
    form.showResult(path("b.iso"), path("b.cso"), unknown, false);
    EXPECT_EQ(form.memoResultados.lines(),
              (std::vector<std::string>{"a.iso -> a.cso: correcto (aviso: el último sector parcial "
                                        "no lo leen PPSSPP ni el menú de PRO)",
                                        "b.iso -> b.cso: correcto (aviso: something new)"}));
}

TEST(ProgressForm, NoSpeedBeforeThereIsAnythingToMeasure) {
    TProgreso form;
    // With nothing done and no time passed, only the percent is shown.
    form.showProgress(0, 1000, 0.0);
    EXPECT_EQ(form.labelDetalle.caption(), "0 %");
    // A total of zero counts as complete instead of leaving the bar empty.
    form.showProgress(0, 0, 1.0);
    EXPECT_EQ(form.barraProgreso.position(), 100) << "an empty image is done at once";
}

TEST(ProgressForm, OneLinePerJobAndTheSummaryOfASingleJob) {
    TProgreso form;
    JobResult done{JobOutcome::Done, "", {"a.iso -> a.dax", "  input 1.0 MiB"}};
    JobResult failed{JobOutcome::Failed, "ciso: b.iso: not an ISO 9660 image", {}};
    JobResult cancelled{JobOutcome::Cancelled, "cancelado", {}};
    // true adds the job's summary below its line, each summary line indented by four more spaces.
    form.showResult(path("a.iso"), path("a.dax"), done, true);
    EXPECT_EQ(form.barraProgreso.position(), 100) << "a finished job fills the bar";
    // A failure shows ERROR: before the message; a cancelled job shows its message alone.
    form.showResult(path("b.iso"), path("b.cso"), failed, false);
    form.showResult(path("c.iso"), path("c.cso"), cancelled, false);
    EXPECT_EQ(form.memoResultados.lines(),
              (std::vector<std::string>{"a.iso -> a.dax: correcto", "    a.iso -> a.dax",
                                        "      input 1.0 MiB",
                                        "b.iso -> b.cso: ERROR: ciso: b.iso: not an ISO 9660 image",
                                        "c.iso -> c.cso: cancelado"}));
    form.begin(1);
    EXPECT_TRUE(form.memoResultados.lines().empty()) << "a new run starts with no results";
}

TEST(ProgressForm, CancelarDuringTheRunCerrarAfterIt) {
    TProgreso form;
    std::string said;
    form.onCancelar = [&] { said += "cancelar "; };
    form.onCerrar = [&] { said += "cerrar "; };
    form.begin(1);
    // While the run goes on, both the button and closing the frame call onCancelar, so the log
    // gets it twice.
    form.botonCancelar.click();
    form.close();  // the frame's close button is the same as the button
    // finish turns the button into Cerrar and puts the closing text on the step line; after that,
    // a click calls onCerrar.
    form.finish("Terminado: 1 correcto");
    EXPECT_EQ(form.botonCancelar.caption(), "Cerrar");
    EXPECT_EQ(form.labelPaso.caption(), "Terminado: 1 correcto");
    form.botonCancelar.click();
    EXPECT_EQ(said, "cancelar cancelar cerrar ");
    // begin brings back the Cancelar caption for the next run.
    form.begin(1);
    EXPECT_EQ(form.botonCancelar.caption(), "Cancelar");
}

TEST(ProgressForm, ClockText) {
    struct Case {
        std::uint64_t seconds;
        const char* text;
    };
    // Under an hour the clock reads m:ss, and from 3600 s it reads h:mm:ss. Hours do not wrap at a
    // day: 90061 s is 25 h, 1 min and 1 s.
    for (const Case& c : {Case{0, "0:00"}, Case{65, "1:05"}, Case{3599, "59:59"},
                          Case{3600, "1:00:00"}, Case{90061, "25:01:01"}}) {
        EXPECT_EQ(clockText(c.seconds), c.text) << c.seconds;
    }
}

}  // namespace
}  // namespace vz
