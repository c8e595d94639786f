// The window, offscreen, presses "Iniciar" with the real ciso and daxcr of the build tree.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>

#include "jobs/nc_warning.h"
#include "jobs/progress_form.h"
#include "shell/principal.h"
#include "support/run_support.h"
#include "support/scripted_host.h"
#include "support/tool_support.h"
#include "views/qt/form_view.h"

namespace vz {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Fixture that builds a small ISO image from a folder tree, keeps its bytes in original, and runs
// the form's jobs with the real tools; each job is checked by unpacking its output and comparing
// the result with those bytes.
class EndToEnd : public testing::Test {
  protected:
    EndToEnd() {
        // The program folder of the build tree, whose kvt subfolder is where expectOriginal runs
        // the tools from.
        system.executable = VZ_PROGRAM_DIR "/vortel";
        // The user goes on with DAX when asked about NC areas, as often as asked.
        host.whileModal = [](Form& shown) {
            // Other modal forms are left untouched; only the NC question gets an answer.
            if (auto* question = dynamic_cast<TAvisoNC*>(&shown))
                question->botonDAX.click();
        };
        form.create("");
        form.setVisible(true);
        fs::path tree = dir / "arbol";
        fs::create_directories(tree / "PSP_GAME" / "USRDIR");
        test::writeFile(tree / "PSP_GAME" / "USRDIR" / "DATA.BIN", test::textBytes(150000, 41));
        Bytes movie = test::randomBytes(60000, 42);
        // The random bytes get this eight-character tag at their start.
        std::copy_n("PSMF0015", 8, movie.begin());
        test::writeFile(tree / "PSP_GAME" / "USRDIR" / "OPEN.PMF", movie);
        test::makeIsoImage(tree, dir / "juego.iso");
        original = test::readFile(dir / "juego.iso");
    }

    void click(const char* name) {
        // Clicking through the view's Qt button tests the path from widget to model. A failed
        // ASSERT leaves only this helper, so the test goes on after it.
        auto* button = qobject_cast<QAbstractButton*>(view.widgetFor(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    void start(const std::string& input, const std::string& output) {
        form.editiso.setText(at(input));
        form.editdax.setText(at(output));
        click("Iniciar");
        ASSERT_TRUE(test::followRun(host, form));
        // The error text is read only when the assertion fails, and then the list is not empty.
        ASSERT_TRUE(host.errors.empty()) << host.errors.front();
        ASSERT_TRUE(fs::exists(dir / output)) << output;
    }
    // Unpacks with the tools directly and compares with the original image.
    void expectOriginal(const std::string& packed) {
        // Names ending in .dax are unpacked with daxcr -d; every other name, .cso and .zso alike,
        // is unpacked with ciso and level 0.
        fs::path back = dir / ("check-" + packed + ".iso");
        bool dax = packed.ends_with(".dax");
        test::RunResult result =
            dax ? test::runProgram(VZ_PROGRAM_DIR "/kvt/daxcr", {"-d", at(packed), back.string()})
                : test::runProgram(VZ_PROGRAM_DIR "/kvt/ciso", {"0", at(packed), back.string()});
        ASSERT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(test::readFile(back), original) << packed;
    }
    std::string at(const std::string& name) const { return (dir / name).string(); }

    test::TempDir dir;
    test::ScriptedHost host;
    test::FakeSystem system;
    TPrincipal form{host, system};
    FormView view{form, host, [this] { form.MinimizaralTray1Click(); }};
    Bytes original;
};

// The clicks add up from step to step, and each later job reads an output of an earlier one, such
// as juego.cso from the second job, so the steps must keep this order.
TEST_F(EndToEnd, EverySingleJobOfTheSixModesAndFormats) {
    form.areasNCvideos.setChecked(true);
    start("juego.iso", "juego.dax");  // Comprimir, DAX, NC areas and forced video
    expectOriginal("juego.dax");

    click("formatocso");
    start("juego.iso", "juego.cso");  // Comprimir, CSO
    expectOriginal("juego.cso");

    click("mdes");
    start("juego.cso", "desde-cso.iso");  // Descomprimir, CSO
    EXPECT_EQ(test::readFile(dir / "desde-cso.iso"), original);

    click("mtrans");
    start("juego.dax", "convertido.cso");  // .DAX -> .CSO
    expectOriginal("convertido.cso");

    click("formatodax");
    click("mdes");
    start("juego.dax", "desde-dax.iso");  // Descomprimir, DAX
    EXPECT_EQ(test::readFile(dir / "desde-dax.iso"), original);

    click("mtrans");
    start("juego.cso", "convertido.dax");  // .CSO -> .DAX
    expectOriginal("convertido.dax");

    // The CSO to DAX conversion must leave no convertido.iso behind.
    EXPECT_FALSE(fs::exists(dir / "convertido.iso")) << "temporary ISO removed";
    EXPECT_TRUE(form.visible()) << "restored after every run";
}

// The menu's ZSO choice, through the view, with the real tools: every job that writes CSO
// writes ZSO instead, and ZSO images are read wherever CSO ones were.
TEST_F(EndToEnd, EveryJobThatTheZsoChoiceTouches) {
    QAction* usarZso = nullptr;
    // Finds the item by its text in every top-level menu; each top-level action is expected to
    // carry a menu.
    for (QAction* menu : view.menuBar()->actions()) {
        for (QAction* item : menu->menu()->actions()) {
            if (item->text() == QStringLiteral("Usar &ZSO (LZ4) en lugar de CSO"))
                usarZso = item;
        }
    }
    ASSERT_NE(usarZso, nullptr);
    usarZso->trigger();
    click("formatocso");
    form.BorrarIsoFin.setChecked(true);
    // A copy is compressed with BorrarIsoFin set, so deleting the input after the comparison
    // leaves juego.iso for the later jobs.
    fs::copy_file(dir / "juego.iso", dir / "borrar.iso");
    start("borrar.iso", "juego.zso");  // Comprimir, ZSO; the input goes once compared
    EXPECT_FALSE(fs::exists(dir / "borrar.iso"));
    const Bytes zso = test::readFile(dir / "juego.zso");
    // Only the first four bytes are compared with the literal, so its terminating null plays no
    // part.
    EXPECT_TRUE(std::equal(zso.begin(), zso.begin() + 4, "ZISO"));
    expectOriginal("juego.zso");
    // Turned off again so the later jobs keep their inputs.
    form.BorrarIsoFin.setChecked(false);

    click("mdes");
    start("juego.zso", "desde-zso.iso");  // Descomprimir, ZSO
    EXPECT_EQ(test::readFile(dir / "desde-zso.iso"), original);

    click("formatodax");
    click("mtrans");
    start("juego.zso", "convertido.dax");  // .ZSO -> .DAX
    expectOriginal("convertido.dax");

    // Choosing CSO and then conversion turns the job into DAX to ZSO.
    click("formatocso");
    click("mtrans");
    start("convertido.dax", "otra.zso");  // .DAX -> .ZSO
    const Bytes other = test::readFile(dir / "otra.zso");
    EXPECT_TRUE(std::equal(other.begin(), other.begin() + 4, "ZISO"));
    expectOriginal("otra.zso");
}

TEST_F(EndToEnd, AListRunOverThreeRows) {
    // Three copies are added to the list from the fields with addlote, then compressed in one run
    // in the default DAX format.
    for (const char* copy : {"uno.iso", "dos.iso", "tres.iso"})
        fs::copy_file(dir / "juego.iso", dir / copy);
    click("usarlotes");
    for (const char* name : {"uno", "dos", "tres"}) {
        form.editiso.setText(at(std::string(name) + ".iso"));
        form.editdax.setText(at(std::string(name) + ".dax"));
        form.addlote.click();
    }
    ASSERT_EQ(form.suiStringGrid1.rowCount(), 3);
    click("Iniciar");
    ASSERT_TRUE(test::followRun(host, form));
    for (const char* name : {"uno.dax", "dos.dax", "tres.dax"})
        expectOriginal(name);
}

TEST_F(EndToEnd, ACancelledCompressionLeavesNothingAndTheInputUntouched) {
    // Large enough that the tool is still working when the first progress line arrives.
    const Bytes big = test::textBytes(48 << 20, 43);
    test::writeFile(dir / "grande.iso", big);
    click("formatocso");
    form.suiComboBox1.setText("9");
    // With BorrarIsoFin set, the test also shows that a cancelled job does not delete its input.
    form.BorrarIsoFin.setChecked(true);
    form.editiso.setText(at("grande.iso"));
    form.editdax.setText(at("grande.cso"));
    click("Iniciar");
    TProgreso& progress = *form.progressForm();
    // Cancelling only once the progress bar has moved means the tool is already writing.
    ASSERT_TRUE(host.runPostedUntil([&] { return progress.barraProgreso.position() > 0; }));
    progress.botonCancelar.click();
    ASSERT_TRUE(test::followRun(host, form));
    EXPECT_EQ(test::readFile(dir / "grande.iso"), big);
    for (const std::string& name : test::folderEntries(dir.path())) {
        // Any leftover output or temporary file would contain "grande" in its name, so only the
        // input may match.
        if (name.find("grande") != std::string::npos) {
            EXPECT_EQ(name, "grande.iso") << "no output and no temporary file are left";
        }
    }
    EXPECT_TRUE(form.visible());
}

TEST_F(EndToEnd, ASingleJobSaysWhyItFailedInSpanishOnce) {
    // A CSO image under an ISO's name, given to daxcr for compression.
    ASSERT_EQ(
        test::runProgram(VZ_PROGRAM_DIR "/kvt/ciso", {"9", at("juego.iso"), at("b.iso")}).exitCode,
        0);
    form.pausaresumen.setChecked(true);  // what the tools said stays below the result
    form.editiso.setText(at("b.iso"));
    form.editdax.setText(at("b.dax"));
    click("Iniciar");
    TProgreso& progress = *form.progressForm();
    ASSERT_TRUE(host.runPostedUntil([&] { return progress.finished(); }));
    // Exactly one result line, in Spanish, naming input and output.
    EXPECT_EQ(progress.memoResultados.lines(),
              std::vector<std::string>{"b.iso -> b.dax: ERROR: b.iso: ya es una imagen CSO, no "
                                       "una ISO"});
    EXPECT_FALSE(fs::exists(dir / "b.dax"));
    ASSERT_TRUE(test::followRun(host, form));
}

TEST_F(EndToEnd, AFailingRowIsListedWithWhyInSpanishWhileTheOthersComplete) {
    fs::copy_file(dir / "juego.iso", dir / "uno.iso");
    fs::copy_file(dir / "juego.iso", dir / "tres.iso");
    click("formatocso");
    click("usarlotes");
    // The middle row names an input that does not exist.
    test::setGridRows(form.suiStringGrid1, {{at("uno.iso"), at("uno.cso")},
                                            {at("falta.iso"), at("falta.cso")},
                                            {at("tres.iso"), at("tres.cso")}});
    click("Iniciar");
    TProgreso& progress = *form.progressForm();
    ASSERT_TRUE(host.runPostedUntil([&] { return progress.finished(); }));
    const auto& lines = progress.memoResultados.lines();
    // One result line per row, in row order; the missing input fails while the rows on either side
    // still complete.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "uno.iso -> uno.cso: correcto");
    EXPECT_EQ(lines[1], "falta.iso -> falta.cso: ERROR: falta.iso: no se puede abrir");
    EXPECT_EQ(lines[2], "tres.iso -> tres.cso: correcto");
    EXPECT_TRUE(progress.visible()) << "a failure stays on screen";
    expectOriginal("uno.cso");
    expectOriginal("tres.cso");
    ASSERT_TRUE(test::followRun(host, form));
}

TEST_F(EndToEnd, TheInputGoesOnlyWhenTheToolFindsTheOutputHoldsTheSameImage) {
    fs::copy_file(dir / "juego.iso", dir / "bueno.iso");
    fs::copy_file(dir / "juego.iso", dir / "malo.iso");
    // The damage the comparison exists for: the output changed on its way to the disk.
    system.toolStarter = [this](const CommandLine& line, ToolEvents events) {
        if (line.arguments.front() == "--compare" && line.arguments[1] == at("malo.cso")) {
            Bytes packed = test::readFile(line.arguments[1]);
            // Any non-zero mask changes the byte, so the output no longer matches its input.
            packed[packed.size() / 2] ^= 0x5a;
            test::writeFile(line.arguments[1], packed);
        }
        return startToolProcess(line, std::move(events));
    };
    click("formatocso");
    click("usarlotes");
    form.BorrarIsoFin.setChecked(true);
    test::setGridRows(form.suiStringGrid1,
                      {{at("bueno.iso"), at("bueno.cso")}, {at("malo.iso"), at("malo.cso")}});
    click("Iniciar");
    TProgreso& progress = *form.progressForm();
    ASSERT_TRUE(host.runPostedUntil([&] { return progress.finished(); }));
    const auto& lines = progress.memoResultados.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "bueno.iso -> bueno.cso: correcto");
    EXPECT_NE(lines[1].find("la salida no coincide con la entrada"), std::string::npos) << lines[1];
    // BorrarIsoFin is on, so an output that compared equal removes its input.
    EXPECT_FALSE(fs::exists(dir / "bueno.iso")) << "compared equal, so it went";
    EXPECT_EQ(test::readFile(dir / "malo.iso"), original) << "a damaged output keeps the input";
    expectOriginal("bueno.cso");
    ASSERT_TRUE(test::followRun(host, form));
}

}  // namespace
}  // namespace vz
