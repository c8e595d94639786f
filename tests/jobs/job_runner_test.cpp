// "Iniciar" end to end with a stand-in tool in kvt/ of a temporary program folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "jobs/progress_form.h"
#include "loader/formini.h"
#include "platform/file_text.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/system.h"
#include "shell/principal.h"
#include "support/run_support.h"
#include "support/scripted_host.h"
#include "support/tool_support.h"

namespace vz {
namespace {

namespace fs = std::filesystem;
using Calls = std::vector<std::string>;

// The stand-in tool, built beside this test program.
fs::path fakeTool() {
    // The path is taken from the running executable's own folder rather than the working
    // directory, so the tool is found wherever the tests are started from.
    return fs::path(realSystem().executablePath()).parent_path() / VZ_FAKE_TOOL;
}

// Builds a program folder under a temporary directory, with kvt/daxcr and kvt/ciso as copies of
// one tool, and a data folder whose name holds a blank. The tool records each call in
// kvt/calls.log as name|arg|arg, copies its input to its output, and exits with the code found in
// kvt/<tool>.exit when that file is there. TPrincipal runs against ScriptedHost and FakeSystem,
// and both record into one ordered event list.
class JobRunnerTest : public testing::Test {
  protected:
    JobRunnerTest() {
        fs::create_directories(program / "kvt");
        for (const char* tool : {"daxcr", "ciso"}) {
            // kExecutableSuffix makes each copy carry the name the builders launch on this
            // platform.
            fs::copy_file(fakeTool(), program / "kvt" / (tool + std::string(kExecutableSuffix)));
        }
        fs::create_directories(data);
        // The question before DAX with NC areas has tests of its own.
        test::dismissNcNotice(program);
        // The executable is placed in the program folder. The expected calls use program/kvt for
        // the tools, and EndOfRunActionsInOrder expects the sound from program/xtras.
        system.executable = (program / "vortel").string();
        // System actions such as "power off" and "sound ..." go into the same list as the window
        // events, so tests can check their relative order.
        system.events = &host.events;
        form.create("");
        // With the configuration form attached, a single DAX compression with creaini set shows it
        // modally, recorded as "modal Tformini".
        form.setConfigurationForm(formini);
        // The observer may run again after the form is closed, so closedSeen keeps "closed" from
        // being recorded more than once.
        form.observe([this] {
            if (form.closed() && !closedSeen) {
                closedSeen = true;
                host.events.push_back("closed");
            }
        });
    }

    // Writes content into the data folder and returns its path. Since the tool copies input to
    // output, later tests can tell whose image ended up where by its content.
    std::string file(const std::string& name, const std::string& content = "imagen") {
        fs::path path = data / name;
        std::ofstream(path) << content;
        return path.string();
    }
    std::string at(const std::string& name) const { return (data / name).string(); }
    // Holds one line per row in the results memo, formatted as "input -> output: result".
    Calls progressLines() const { return form.progressForm()->memoResultados.lines(); }
    // Returns an empty list when calls.log does not exist, because the stream then fails and
    // getline reads nothing. Tests use this to prove that no tool ran.
    Calls calls() const {
        Calls lines;
        std::ifstream in(program / "kvt" / "calls.log");
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The code stays in force for every later call of that tool until the .exit file is removed,
    // as SourceIsDeletedOnlyAfterSuccess does.
    void failTool(const char* tool, int code) {
        std::ofstream(program / "kvt" / (std::string(tool) + ".exit")) << code;
    }
    // Fills only the single-job fields. Form state set earlier, such as format or mode clicks,
    // carries over between calls within one test.
    void single(const std::string& input, const std::string& output) {
        form.editiso.setText(input);
        form.editdax.setText(output);
        start();
    }
    // Presses "Iniciar" and follows the run to its end, closing the results when they wait to
    // be read.
    void start() {
        // A failed ASSERT here returns only from start, and the calling test then goes on to its
        // own checks.
        form.Iniciar.click();
        ASSERT_TRUE(test::followRun(host, form));
    }

    // Members are initialized in declaration order. temp must come before the paths built from it,
    // host and system before the form that takes them, and the form before formini, which takes
    // form.editini.
    test::TempDir temp;
    fs::path program = temp / "Mis Programas";
    fs::path data = temp / "PSP juegos";
    test::ScriptedHost host;
    test::FakeSystem system;
    TPrincipal form{host, system};
    Tformini formini{form.editini};
    bool closedSeen = false;
};

// The defaults give level 0 and frame 8192, and a single run adds -w. TProgreso is shown a second
// time because the results wait to be read.
TEST_F(JobRunnerTest, SingleDaxCompressionRunsDaxcrWithTheWindowsOptions) {
    std::string input = file("juego.iso");
    single(input, at("juego.dax"));
    EXPECT_EQ(calls(), Calls{"daxcr|-w|-l0|-a8192|" + input + "|" + at("juego.dax")});
    EXPECT_TRUE(fs::exists(at("juego.dax")));
    // "Dejar Resumen": the results are shown again until they are closed.
    EXPECT_EQ(host.events, (Calls{"minimized", "shown TProgreso", "shown TProgreso", "restored"}));
}

// Neither the log option nor the forced video areas add arguments to a decompression. Only -w and
// -d reach daxcr.
TEST_F(JobRunnerTest, SingleDaxDecompressionCarriesNoOptions) {
    form.crealog.click();
    form.mdes.click();
    form.areasNCvideos.setChecked(true);
    std::string input = file("juego.dax");
    single(input, at("juego.iso"));
    EXPECT_EQ(calls(), Calls{"daxcr|-w|-d|" + input + "|" + at("juego.iso")});
}

// Clicking pausaresumen drops -w from a single run, unlike the default in the first test. The area
// clicks add -v and -s, and the log path becomes the third file argument.
TEST_F(JobRunnerTest, DaxCompressionWithLogAndForcedAreas) {
    form.crealog.click();
    form.areasNCvideos.click();
    form.areasNCaudio.click();
    form.suiComboBox1.setText("7");
    form.editframe.setText("4096");
    form.pausaresumen.click();
    std::string input = file("juego.iso");
    form.editiso.setText(input);
    form.editdax.setText(at("juego.dax"));
    form.editlog.setText(at("juego.txt"));
    start();
    EXPECT_EQ(calls(), Calls{"daxcr|-l7|-a4096|-v|-s|" + input + "|" + at("juego.dax") + "|" +
                             at("juego.txt")});
}

// A CSO compression at the default level passes 6. After mdes, the same form unpacks with level 0
// into a new ISO.
TEST_F(JobRunnerTest, CsoCompressionAndDecompressionLevels) {
    form.formatocso.click();
    std::string input = file("juego.iso");
    single(input, at("juego.cso"));
    form.mdes.click();
    single(at("juego.cso"), at("vuelta.iso"));
    EXPECT_EQ(calls(), (Calls{"ciso|6|" + input + "|" + at("juego.cso"),
                              "ciso|0|" + at("juego.cso") + "|" + at("vuelta.iso")}));
    EXPECT_TRUE(fs::exists(at("vuelta.iso")));
}

TEST_F(JobRunnerTest, ZsoJobsAskCisoForZsoOnlyWhereItWrites) {
    form.usarZso.click();
    form.formatocso.click();
    const std::string iso = file("juego.iso");
    single(iso, at("juego.zso"));
    form.mdes.click();
    single(at("juego.zso"), at("vuelta.iso"));
    form.formatodax.click();
    form.mtrans.click();
    form.pausaresumen.click();
    single(at("juego.zso"), at("convertido.dax"));
    form.formatocso.click();
    form.mtrans.click();
    form.suiComboBox1.setText("5");
    single(at("convertido.dax"), at("otro.zso"));
    EXPECT_EQ(calls(),
              (Calls{"ciso|--zso|6|" + iso + "|" + at("juego.zso"),
                     "ciso|0|" + at("juego.zso") + "|" + at("vuelta.iso"),
                     "ciso|0|" + at("juego.zso") + "|" + at("convertido.iso"),
                     "daxcr|-l0|-a8192|" + at("convertido.iso") + "|" + at("convertido.dax"),
                     "daxcr|-d|" + at("convertido.dax") + "|" + at("otro.iso"),
                     "ciso|--zso|5|" + at("otro.iso") + "|" + at("otro.zso")}));
    EXPECT_TRUE(fs::exists(at("otro.zso")));
}

// The temporary ISO is named after the output (juego.dax gives juego.iso) and is removed after the
// second step. Without BorrarIsoFin the source stays.
TEST_F(JobRunnerTest, SingleConversionToDaxGoesThroughATemporaryIsoBesideTheOutput) {
    form.mtrans.click();
    form.pausaresumen.click();
    std::string input = file("juego.cso");
    single(input, at("juego.dax"));
    EXPECT_EQ(calls(), (Calls{"ciso|0|" + input + "|" + at("juego.iso"),
                              "daxcr|-l0|-a8192|" + at("juego.iso") + "|" + at("juego.dax")}));
    EXPECT_FALSE(fs::exists(at("juego.iso"))) << "temporary ISO deleted";
    EXPECT_TRUE(fs::exists(at("juego.dax")));
    EXPECT_TRUE(fs::exists(input));
}

// Because juego.iso already exists, the temporary name moves on to juego-1.iso, so the first step
// never writes over the user's file.
TEST_F(JobRunnerTest, TheTemporaryIsoNeverReplacesTheUsersFile) {
    form.mtrans.click();
    std::string mine = file("juego.iso", "mi propia imagen");
    std::string input = file("juego.cso");
    single(input, at("juego.dax"));
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[0], "ciso|0|" + input + "|" + at("juego-1.iso"));
    EXPECT_FALSE(fs::exists(at("juego-1.iso")));
    std::ifstream kept(mine);
    std::string content((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_EQ(content, "mi propia imagen");
}

// In a list, the conversion's temporary ISO is temp.iso in the input's folder, not a name derived
// from the output.
TEST_F(JobRunnerTest, ListConversionToCsoUsesTempIsoInTheInputsFolder) {
    form.formatocso.click();
    form.mtrans.click();
    form.suiComboBox1.setText("5");
    std::string input = file("juego.dax");
    form.suiStringGrid1.setCell(0, 0, input);
    form.suiStringGrid1.setCell(1, 0, at("juego.cso"));
    start();
    EXPECT_EQ(calls(), (Calls{"daxcr|-d|" + input + "|" + at("temp.iso"),
                              "ciso|5|" + at("temp.iso") + "|" + at("juego.cso")}));
    EXPECT_FALSE(fs::exists(at("temp.iso")));
}

// A list run ignores the single fields and passes no -w. Logs are named after each input with
// .txt, so the empty row still runs with empty paths and the log ".txt".
TEST_F(JobRunnerTest, ListRunCoversEveryRowWithoutWaitAndNamesLogsAfterInputs) {
    form.crealog.click();
    form.creaini.click();
    form.editiso.setText("ignored.iso");
    form.suiStringGrid1.setRowCount(3);
    std::vector<std::string> inputs = {file("a.iso"), file("b.iso"), ""};
    for (int row = 0; row < 3; ++row) {
        form.suiStringGrid1.setCell(0, row, inputs[static_cast<std::size_t>(row)]);
        form.suiStringGrid1.setCell(1, row, row == 2 ? "" : at(std::string(1, 'a' + row) + ".dax"));
    }
    start();
    EXPECT_EQ(calls(),
              (Calls{"daxcr|-l0|-a8192|" + inputs[0] + "|" + at("a.dax") + "|" + at("a.txt"),
                     "daxcr|-l0|-a8192|" + inputs[1] + "|" + at("b.dax") + "|" + at("b.txt"),
                     "daxcr|-l0|-a8192|||.txt"}));
    EXPECT_TRUE(host.modalForms.empty()) << "a list run never shows the configuration window";
    // The empty row fails, so the results wait to be read.
    EXPECT_EQ(host.events, (Calls{"minimized", "shown TProgreso", "shown TProgreso", "restored"}));
}

// With creaini set, the configuration window is shown modally before the main window minimizes in
// a DAX compression. In a decompression it is not shown, and with pausaresumen off TProgreso
// appears only once.
TEST_F(JobRunnerTest, ConfigurationWindowComesBeforeHidingInASingleDaxCompression) {
    form.creaini.click();
    single(file("juego.iso"), at("juego.dax"));
    EXPECT_EQ(host.events, (Calls{"modal Tformini", "minimized", "shown TProgreso",
                                  "shown TProgreso", "restored"}));

    host.events.clear();
    form.mdes.click();
    form.creaini.setChecked(true);
    form.pausaresumen.setChecked(false);
    single(file("juego.dax"), at("juego2.iso"));
    EXPECT_EQ(host.events, (Calls{"minimized", "shown TProgreso", "restored"}))
        << "not in Descomprimir";
}

// daxcr exits with 3 here, so the source must survive. Once the .exit file is gone, the same job
// succeeds and the source is deleted.
TEST_F(JobRunnerTest, SourceIsDeletedOnlyAfterSuccess) {
    form.BorrarIsoFin.click();
    std::string input = file("juego.iso");
    failTool("daxcr", 3);
    single(input, at("juego.dax"));
    EXPECT_TRUE(fs::exists(input)) << "a failed job keeps its source";

    fs::remove(program / "kvt" / "daxcr.exit");
    single(input, at("juego.dax"));
    EXPECT_FALSE(fs::exists(input));
    EXPECT_TRUE(fs::exists(at("juego.dax")));
}

// Deletion in a conversion removes both the source and the temporary ISO and keeps the DAX.
TEST_F(JobRunnerTest, ConversionWithDeletionRemovesTemporaryAndSourceButNotOutput) {
    form.mtrans.click();
    form.BorrarIsoFin.click();
    std::string input = file("juego.cso");
    single(input, at("juego.dax"));
    EXPECT_FALSE(fs::exists(input));
    EXPECT_FALSE(fs::exists(at("juego.iso")));
    EXPECT_TRUE(fs::exists(at("juego.dax")));
}

// Bad rows fail when ciso cannot start. The good row fails too, because ciso is gone for the whole
// run. Every source is therefore kept while each row is still attempted.
TEST_F(JobRunnerTest, AFailingFirstStepKeepsTheSourceAndTheRunGoesOn) {
    form.formatocso.click();
    form.BorrarIsoFin.click();
    std::string good = file("bueno.iso");
    std::string bad = file("malo.iso");
    fs::remove(program / "kvt" /
               ("ciso" + std::string(kExecutableSuffix)));  // cannot be started: -1
    form.suiStringGrid1.setRowCount(2);
    form.suiStringGrid1.setCell(0, 0, bad);
    form.suiStringGrid1.setCell(1, 0, at("malo.cso"));
    form.suiStringGrid1.setCell(0, 1, good);
    form.suiStringGrid1.setCell(1, 1, at("bueno.cso"));
    start();
    EXPECT_TRUE(fs::exists(bad));
    EXPECT_TRUE(fs::exists(good));
    // A failure keeps the results on screen until they are closed.
    EXPECT_EQ(host.events, (Calls{"minimized", "shown TProgreso", "shown TProgreso", "restored"}));
}

// With only the input filled, a warning appears before anything else. No tool runs and the window
// neither hides nor shows progress.
TEST_F(JobRunnerTest, MissingPathsOnlyWarn) {
    form.editiso.setText(file("juego.iso"));
    start();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "Introducir Datos");
    EXPECT_EQ(host.messages[0].text,
              "Debe rellenar los datos de entrada y salida para poder iniciar algun proceso");
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(host.events.empty());
}

// With no format checked, filled paths run nothing and show no message. Empty paths still raise
// the missing-data warning, so that check comes before the format check.
TEST_F(JobRunnerTest, NeitherFormatDoesNothingButStillWarnsAboutMissingPaths) {
    form.formatodax.setChecked(false);
    single(file("juego.iso"), at("juego.dax"));
    form.suiStringGrid1.setCell(0, 0, at("juego.iso"));
    start();
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(host.events.empty());
    EXPECT_TRUE(host.messages.empty());
    form.suiStringGrid1.setCell(0, 0, "");
    single("", "");
    EXPECT_EQ(host.messages.size(), 1u);
}

// With power off set, TProgreso is shown only once. The power-off request comes before the window
// closes, and the sound plays after it.
TEST_F(JobRunnerTest, EndOfRunActionsInOrder) {
    form.ApagaWindows.click();
    form.ReproSoundalFin.click();
    single(file("juego.iso"), at("juego.dax"));
    EXPECT_EQ(host.events,
              (Calls{"minimized", "shown TProgreso", "power off", "closed",
                     "sound " + (program / "xtras" / "convfin.wav").string(), "restored"}));
    EXPECT_TRUE(form.closed());
}

// Row b's output sub/../X.CSO names the same file as x.cso once the path is normalized and
// compared without case, so b is refused. Rows c and falta write onto other rows' inputs; falta is
// refused even though its input does not exist. Only row a runs, followed by a compare before its
// source is deleted.
TEST_F(JobRunnerTest, RowsThatWouldDestroyAnotherRowsFileAreRefusedAndTheOthersRun) {
    form.formatocso.click();
    form.BorrarIsoFin.click();
    const std::string a = file("a.iso", "imagen a");
    const std::string b = file("b.iso", "imagen b");
    const std::string c = file("c.iso", "imagen c");
    test::setGridRows(form.suiStringGrid1, {{a, at("x.cso")},
                                            {b, (data / "sub" / ".." / "X.CSO").string()},
                                            {c, b},
                                            {at("falta.iso"), a}});
    start();
    EXPECT_EQ(calls(),
              (Calls{"ciso|6|" + a + "|" + at("x.cso"), "ciso|--compare|" + at("x.cso") + "|" + a}))
        << "no tool runs for a refused row";
    EXPECT_EQ(progressLines(), (Calls{"a.iso -> x.cso: correcto",
                                      "b.iso -> X.CSO: ERROR: otra fila escribe el mismo archivo",
                                      "c.iso -> b.iso: ERROR: la salida es la entrada de otra fila",
                                      "falta.iso -> a.iso: ERROR: la salida es la entrada de otra "
                                      "fila"}));
    EXPECT_EQ(readWholeFile(at("x.cso")), "imagen a");
    EXPECT_EQ(readWholeFile(b), "imagen b");
    EXPECT_EQ(readWholeFile(c), "imagen c");
    EXPECT_FALSE(fs::exists(a)) << "its image is in x.cso";
    EXPECT_TRUE(host.messages.empty()) << "nothing was there to replace";
}

// Eleven of the twelve outputs exist (j5.cso is not there). The question lists ten of them and
// ends "y 1 más". Answer 2 runs nothing and comes before the window hides or powers off, while
// answer 1 runs all twelve rows.
TEST_F(JobRunnerTest, OneQuestionBeforeReplacingOutputsThatAreThere) {
    form.formatocso.click();
    form.ApagaWindows.click();
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 0; i < 12; ++i) {
        const std::string name = "j" + std::to_string(i);
        rows.push_back({file(name + ".iso"), i == 5 ? at(name + ".cso") : file(name + ".cso")});
    }
    test::setGridRows(form.suiStringGrid1, rows);
    host.messageAnswers = {2};
    start();
    ASSERT_EQ(host.messages.size(), 1u);
    const test::ShownMessage& question = host.messages[0];
    EXPECT_EQ(question.caption, "Reemplazar Archivos");
    EXPECT_EQ(question.icon, MessageIcon::Stop);
    EXPECT_EQ(question.buttonCount, 2);
    std::string expected = "Ya existen 11 archivos de salida. ¿Reemplazarlos?\n\n";
    for (int i : {0, 1, 2, 3, 4, 6, 7, 8, 9, 10})
        expected += at("j" + std::to_string(i) + ".cso") + "\n";
    EXPECT_EQ(question.text, expected + "y 1 más");
    EXPECT_TRUE(calls().empty()) << "\"Cancelar\" runs nothing";
    EXPECT_TRUE(host.events.empty()) << "asked before the window hides or powers off";
    EXPECT_EQ(readWholeFile(at("j0.cso")), "imagen");

    host.messageAnswers = {1};
    form.Iniciar.click();
    EXPECT_EQ(host.events.front(), "minimized") << "the question came first";
    ASSERT_TRUE(test::followRun(host, form));
    EXPECT_EQ(calls().size(), 12u);
    EXPECT_NE(std::find(host.events.begin(), host.events.end(), "power off"), host.events.end());
}

// One existing output uses the singular wording and lists no "y N más" line. Answering OK lets the
// single job run.
TEST_F(JobRunnerTest, ASingleReplacedOutputIsNamedInTheSingular) {
    form.formatocso.click();
    form.pausaresumen.click();
    const std::string input = file("juego.iso");
    single(input, file("juego.cso", "antigua"));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "Ya existe 1 archivo de salida. ¿Reemplazarlo?\n\n" + at("juego.cso"));
    EXPECT_EQ(calls(), Calls{"ciso|6|" + input + "|" + at("juego.cso")}) << "\"OK\" runs the job";
}

// The deletion error text from FakeSystem is appended to the row's line and counted in the step
// label. Because the run powers off, the lines are also written to vortel-informe.txt in the
// program folder.
TEST_F(JobRunnerTest, AnInputThatCannotBeDeletedIsReportedAndTheResultsStay) {
    form.formatocso.click();
    form.BorrarIsoFin.click();
    form.ApagaWindows.click();
    const std::string kept = file("a.iso");
    test::setGridRows(form.suiStringGrid1, {{kept, at("a.cso")}, {file("b.iso"), at("b.cso")}});
    system.undeletable[kept] = "Read-only file system";
    start();
    EXPECT_EQ(progressLines(),
              (Calls{"a.iso -> a.cso: correcto; la entrada no se pudo borrar: Read-only file "
                     "system",
                     "b.iso -> b.cso: correcto"}));
    EXPECT_EQ(form.progressForm()->labelPaso.caption(),
              "Terminado: 2 correctos, 1 entrada sin borrar");
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_FALSE(fs::exists(at("b.iso")));
    std::ifstream report(program / "vortel-informe.txt");
    std::string first;
    std::getline(report, first);
    EXPECT_EQ(first.rfind("a.iso -> a.cso: correcto; la entrada no se pudo borrar", 0), 0u)
        << "a run that powers off keeps it for the next start";
}

// The argument "a b" reaches the tool as one argument despite its blank. A program path that does
// not exist gives -1 instead of an exit code.
TEST(ToolProcess, ReportsTheToolsExitCodeOrMinusOne) {
    test::TempDir temp;
    fs::path folder = temp / "con blancos" / "kvt";
    fs::create_directories(folder);
    fs::path tool = folder / ("daxcr" + std::string(kExecutableSuffix));
    fs::copy_file(fakeTool(), tool);
    std::ofstream(folder / "daxcr.exit") << 7;
    CommandLine line{tool.string(), {"-d", "a b", "c"}, tool.string() + " -d \"a b\" \"c\""};
    EXPECT_EQ(runAndWait(line), 7);
    std::ifstream calls(folder / "calls.log");
    std::string recorded;
    std::getline(calls, recorded);
    EXPECT_EQ(recorded, "daxcr|-d|a b|c");
    line.program = (folder / "nada").string();
    line.text = line.program;
    EXPECT_EQ(runAndWait(line), -1);
}

}  // namespace
}  // namespace vz
