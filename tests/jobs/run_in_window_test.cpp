// The window's side of a run, with stand-in tools the test drives: what stays on screen, the
// tray, leaving during a run, and the end-of-run actions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "jobs/progress_form.h"
#include "shell/principal.h"
#include "support/scripted_host.h"
#include "support/scripted_tool.h"
#include "support/tool_support.h"

namespace vz {
namespace {

namespace fs = std::filesystem;
using Events = std::vector<std::string>;

// Each test gets a window on a ScriptedHost and a FakeSystem. Tools start and end only when the
// test says so, and whatever a tool posts waits for host.runPosted.
class RunInWindowTest : public testing::Test {
  protected:
    RunInWindowTest() {
        // The executable is placed in this folder, and the settings file and the failure report
        // are expected there too.
        fs::create_directories(program);
        // The question before DAX with NC areas has tests of its own.
        test::dismissNcNotice(program);
        system.executable = (program / "vortel").string();
        system.events = &host.events;
        // Every tool the window starts goes to ScriptedTools, where tools.count and tools.last can
        // see it.
        system.toolStarter = [this](const CommandLine& line, ToolEvents events) {
            return tools.start(line, std::move(events));
        };
        form.create("");
        form.setVisible(true);
        // Clearing after create leaves only what the test's own clicks add to the event list.
        host.events.clear();
    }

    // Fills the input and output boxes with paths in the temporary folder and starts. With the
    // default options the summary stays on screen, as the first test shows.
    void startSingle() {
        form.editiso.setText((temp / "juego.iso").string());
        form.editdax.setText((temp / "juego.dax").string());
        form.Iniciar.click();
    }
    // The running tool says its lines and ends; what that posts runs at once.
    void toolEnds(const std::vector<std::string>& lines, int code) {
        tools.finish(lines, code);
        // Until this call the tool's end stays queued and the window still shows the run going on.
        host.runPosted();
    }
    TProgreso& progress() { return *form.progressForm(); }

    // Members are built in declaration order: program is built from temp, and form comes last
    // because it holds references to host and system.
    test::TempDir temp;
    fs::path program = temp / "programa";
    test::ScriptedHost host;
    test::FakeSystem system;
    test::ScriptedTools tools;
    TPrincipal form{host, system};
};

// The main window hides while the run goes on and comes back only once the summary is closed with
// Cerrar. Until then the run counts as going on, so Iniciar starts nothing.
TEST_F(RunInWindowTest, DejarResumenKeepsTheSummaryUntilItIsClosed) {
    startSingle();
    ASSERT_EQ(tools.count(), 1u);
    EXPECT_FALSE(form.visible());
    EXPECT_TRUE(progress().visible());
    toolEnds({"progress 100 100", "juego.iso -> juego.dax", "  input 1.0 MiB"}, 0);
    EXPECT_TRUE(progress().visible()) << "the summary waits to be read";
    EXPECT_TRUE(progress().finished());
    EXPECT_EQ(progress().botonCancelar.caption(), "Cerrar");
    EXPECT_EQ(progress().memoResultados.lines(),
              (Events{"juego.iso -> juego.dax: correcto", "    juego.iso -> juego.dax",
                      "      input 1.0 MiB"}));
    EXPECT_FALSE(form.visible()) << "the window comes back only once it is read";
    EXPECT_TRUE(form.runGoingOn());
    form.Iniciar.click();
    EXPECT_EQ(tools.count(), 1u) << "one run at a time";
    progress().botonCancelar.click();
    EXPECT_FALSE(progress().visible());
    EXPECT_TRUE(form.visible());
    EXPECT_FALSE(form.runGoingOn());
}

TEST_F(RunInWindowTest, AGoodRunWithoutDejarResumenEndsAtOnce) {
    // With the summary not kept and a sound asked for, a good end plays the sound and then
    // restores the window; these are the last two events.
    form.pausaresumen.setChecked(false);
    form.ReproSoundalFin.setChecked(true);
    startSingle();
    toolEnds({"juego.iso -> juego.dax"}, 0);
    EXPECT_FALSE(progress().visible());
    EXPECT_TRUE(form.visible());
    EXPECT_EQ(host.events.back(), "restored");
    // rfind with position 0 tests whether the second-last event begins with "sound ".
    EXPECT_EQ(host.events[host.events.size() - 2].rfind("sound ", 0), 0u);
}

TEST_F(RunInWindowTest, AnEndSoundThatFailedIsToldUntilTheNextRunStarts) {
    // Panel 0 holds where the output will load. A failed end sound replaces that text until the
    // next Iniciar.
    auto status = [this] { return form.suiStatusBar1.panels().at(0).text; };
    form.pausaresumen.setChecked(false);
    form.ReproSoundalFin.setChecked(true);
    system.soundFails = true;
    const std::string loadLine = status();
    ASSERT_NE(loadLine, "") << "where the output will load";
    startSingle();
    toolEnds({}, 0);
    EXPECT_EQ(status(), "No se pudo reproducir el sonido al terminar");
    system.soundFails = false;
    startSingle();
    EXPECT_EQ(status(), loadLine) << "gone as the next run starts";
    toolEnds({}, 0);
    EXPECT_EQ(status(), loadLine);
    // Panel 1 holds the version text, which the sound message does not touch.
    EXPECT_EQ(form.suiStatusBar1.panels().at(1).text, "v2.5");
}

TEST_F(RunInWindowTest, TheTrayNamesTheJobAndThePercent) {
    startSingle();
    // The tray icon appears as soon as Iniciar is clicked, before any tool line arrives. Its hint
    // follows the job and, once a progress line has been handled, the percent.
    EXPECT_TRUE(form.FormTrayIcon1.visible()) << "in the tray before the tool starts";
    EXPECT_EQ(form.FormTrayIcon1.hint(), "Trabajo 1 de 1");
    tools.say("progress 45 100");
    host.runPosted();
    EXPECT_EQ(form.FormTrayIcon1.hint(), "Trabajo 1 de 1: 45 %");
    // During a run, both Restaurar and a double click on the tray show the progress window, not
    // the main one.
    form.Restaurar1.click();
    EXPECT_FALSE(form.visible()) << "during a run Restaurar shows the progress";
    EXPECT_EQ(host.events.back(), "shown TProgreso");
    form.FormTrayIcon1.doubleClick();
    EXPECT_EQ(host.events.back(), "shown TProgreso");
    toolEnds({}, 0);
    progress().botonCancelar.click();
    // Closing the summary ends the run and empties the hint.
    EXPECT_EQ(form.FormTrayIcon1.hint(), "");
}

TEST_F(RunInWindowTest, CancelledRunsNeitherPowerOffNorPlay) {
    form.ApagaWindows.setChecked(true);
    form.ReproSoundalFin.setChecked(true);
    startSingle();
    // A click on the button during the run asks the tool to stop, and exit code 143 then ends the
    // run.
    progress().botonCancelar.click();
    EXPECT_TRUE(tools.last().stopRequested);
    toolEnds({"daxcr: cancelled"}, 143);
    // Only the window events appear, with no power off and no sound, even though both options were
    // checked.
    EXPECT_EQ(host.events, (Events{"minimized", "shown TProgreso", "restored"}));
    EXPECT_FALSE(form.closed());
    EXPECT_TRUE(form.visible());
}

TEST_F(RunInWindowTest, SalirDuringARunAsksThenCancelsAndClosesOnceTheToolHasEnded) {
    startSingle();
    // The answer scripted for the first question keeps the run going, as the expectation below
    // says.
    host.messageAnswers = {2};
    form.Salir2.click();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "¿Cancelar la conversión en curso y salir?");
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Stop);
    EXPECT_EQ(host.messages[0].buttonCount, 2);
    EXPECT_FALSE(tools.last().stopRequested) << "Cancelar keeps the run";

    // The second Salir asks the tool to stop, but the window closes only after the tool has ended.
    form.Salir2.click();
    EXPECT_TRUE(tools.last().stopRequested);
    EXPECT_FALSE(form.closed()) << "the tool cleans up first";
    toolEnds({}, 143);
    EXPECT_TRUE(form.closed());
    EXPECT_TRUE(fs::exists(program / "vortelcfg.ini")) << "closing writes the settings";
}

TEST_F(RunInWindowTest, SalirStillClosesWhenTheRunEndsWhileTheQuestionIsOpen) {
    form.pausaresumen.setChecked(false);
    startSingle();
    // whileMessage lets the run end while the question is still open. When the answer comes back
    // there is nothing left to cancel, so the window closes without asking the tool to stop.
    host.whileMessage = [this] { toolEnds({"juego.iso -> juego.dax"}, 0); };
    form.Salir2.click();
    EXPECT_TRUE(form.closed());
    EXPECT_FALSE(tools.last().stopRequested) << "nothing left to cancel";
}

TEST_F(RunInWindowTest, SalirWhileTheResultsWaitToBeReadClosesWithoutAsking) {
    startSingle();
    toolEnds({"juego.iso -> juego.dax"}, 0);
    ASSERT_TRUE(form.runGoingOn());
    // With the results waiting, the run still counts as going on, yet Salir closes without a
    // question and hides the progress window.
    form.Salir2.click();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(form.closed());
    EXPECT_FALSE(progress().visible());
}

TEST_F(RunInWindowTest, AWarningKeepsTheResultsOnScreenUntilRead) {
    // CSO is chosen and the summary option is unchecked; a warning from the tool still keeps the
    // results up until Cerrar.
    form.formatocso.click();
    form.pausaresumen.setChecked(false);
    form.editiso.setText((temp / "juego.iso").string());
    form.editdax.setText((temp / "juego.cso").string());
    form.Iniciar.click();
    // The warning line is read apart from the others, so the memo shows the Spanish notice and
    // only the remaining line as summary.
    toolEnds({"warning partial-sector juego.iso: 4097 bytes", "juego.iso -> juego.cso"}, 0);
    EXPECT_TRUE(progress().visible());
    EXPECT_TRUE(form.runGoingOn()) << "waits to be read";
    EXPECT_EQ(progress().memoResultados.lines(),
              (Events{"juego.iso -> juego.cso: correcto (aviso: el último sector parcial no lo "
                      "leen PPSSPP ni el menú de PRO)",
                      "    juego.iso -> juego.cso"}));
    progress().botonCancelar.click();
    EXPECT_TRUE(form.visible());
}

TEST_F(RunInWindowTest, APoweredOffRunLeavesItsFailuresForTheNextStart) {
    // With power-off checked, a failing run closes the window and powers off at once, writing its
    // failures to a report in the program folder.
    form.ApagaWindows.setChecked(true);
    startSingle();
    toolEnds({"daxcr: juego.iso: cannot open: No such file or directory"}, 2);
    EXPECT_TRUE(form.closed()) << "the power-off does not wait for anybody";
    EXPECT_FALSE(progress().visible());
    ASSERT_NE(std::find(host.events.begin(), host.events.end(), "power off"), host.events.end());
    const fs::path report = program / "vortel-informe.txt";
    ASSERT_TRUE(fs::exists(report));

    bool keptWhileShown = false;
    // Records whether the report still exists while its message is shown.
    host.whileMessage = [&] { keptWhileShown = fs::exists(report); };
    // A second window on the same host and system reads the report when it is created, shows it
    // once, and removes it only after the message has closed.
    TPrincipal next{host, system};
    next.create("");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("daxcr: juego.iso: cannot open"), std::string::npos);
    EXPECT_TRUE(keptWhileShown) << "a start that ends before it is read keeps it";
    EXPECT_FALSE(fs::exists(report)) << "shown once";
}

TEST_F(RunInWindowTest, ASingleJobWhoseOutputIsItsInputIsRefusedWithNothingElse) {
    const fs::path input = temp / "juego.cso";
    std::ofstream(input) << "imagen";
    // With mtrans chosen and BorrarIsoFin checked, both the plain path and a spelling through "."
    // must be refused before anything runs.
    form.mtrans.click();
    form.BorrarIsoFin.setChecked(true);
    for (const fs::path& output : {input, temp / "." / "juego.cso"}) {
        host.messages.clear();
        host.events.clear();
        form.editiso.setText(input.string());
        form.editdax.setText(output.string());
        form.Iniciar.click();
        ASSERT_EQ(host.messages.size(), 1u) << output;
        EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);
        EXPECT_EQ(host.messages[0].text,
                  "La salida no puede ser el mismo archivo que la entrada: se perdería la "
                  "entrada.");
        // The refusal comes before any tool starts, before any event and before the window hides.
        EXPECT_EQ(tools.count(), 0u);
        EXPECT_TRUE(host.events.empty());
        EXPECT_TRUE(form.visible());
    }
    // The input is still there after both tries.
    EXPECT_TRUE(fs::exists(input));
}

TEST_F(RunInWindowTest, WithoutANotificationAreaTheWindowIsOnlyMinimised) {
    // Without a notification area, the tray command only minimises to the taskbar and no tray icon
    // appears. The progress window still shows during a run.
    host.notificationArea = false;
    form.MinimizaralTray1.click();
    EXPECT_EQ(host.events, Events{"minimized to taskbar"});
    EXPECT_TRUE(form.visible());
    EXPECT_FALSE(form.FormTrayIcon1.visible());
    startSingle();
    EXPECT_TRUE(progress().visible()) << "the run stays reachable";
    toolEnds({}, 0);
}

}  // namespace
}  // namespace vz
