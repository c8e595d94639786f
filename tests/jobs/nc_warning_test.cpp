// The question before a run that writes DAX with NC areas: when it is asked, what each answer
// does to the run, and "No volver a mostrar" in the settings.
#include "jobs/nc_warning.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/profile.h"
#include "shell/principal.h"
#include "support/scripted_host.h"
#include "support/scripted_tool.h"
#include "support/tool_support.h"

namespace vz {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Tools started through system.toolStarter go into ScriptedTools and end only when the test calls
// tools.end. host.whileModal answers the TAvisoNC question each time it is shown. It records the
// label and whether the CSO button is visible, optionally ticks noMostrar, and then clicks the
// button that the member pointer names.
class NcWarningTest : public testing::Test {
  protected:
    NcWarningTest() {
        fs::create_directories(program);
        system.executable = (program / "vortel").string();
        system.toolStarter = [this](const CommandLine& line, ToolEvents events) {
            return tools.start(line, std::move(events));
        };
        host.whileModal = [this](Form& shown) {
            // A reference dynamic_cast throws std::bad_cast if any other form is shown modally, so
            // an unexpected window fails the test.
            auto& question = dynamic_cast<TAvisoNC&>(shown);
            asked.push_back(question.labelAviso.caption());
            offeredCso = question.botonCSO.visible();
            if (dontShowAgain)
                question.noMostrar.click();
            // A null button leaves the question without a button press, as when it is closed with
            // the frame's button.
            if (button)
                (question.*button).click();
        };
        form.create("");
        form.pausaresumen.setChecked(false);
    }
    std::string at(const std::string& name) const { return (temp / name).string(); }
    void start(const std::string& input, const std::string& output) {
        form.editiso.setText(at(input));
        form.editdax.setText(at(output));
        form.Iniciar.click();
    }
    // The run's tool ends well, and its end runs.
    void toolEnds() {
        tools.end(0);
        host.runPosted();
    }
    // Reads the AVISOS key from vortelcfg.ini in the program folder, returning "" when the file or
    // key is missing.
    std::string remembered() const {
        return readProfileString((program / "vortelcfg.ini").string(), "AVISOS", "DAXconAreasNC",
                                 "");
    }

    test::TempDir temp;
    fs::path program = temp / "programa";
    test::ScriptedHost host;
    test::FakeSystem system;
    test::ScriptedTools tools;
    TPrincipal form{host, system};
    Strings asked;
    bool offeredCso = false;
    bool dontShowAgain = false;
    Button TAvisoNC::*button = &TAvisoNC::botonDAX;
};

// Since pausaresumen is off, the single DAX run carries no -w. A second DAX run in the same form
// is not asked, and without noMostrar nothing is written to the settings.
TEST_F(NcWarningTest, AskedAtTheFirstDaxRunWithNcAreasAndNotAgainThatSession) {
    start("juego.iso", "juego.dax");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("DAX con áreas NC: se lee mal en ARK-4 y PS Vita (usa CSO); no se "
                            "lee en PPSSPP ni PRO."),
              std::string::npos)
        << asked[0];
    EXPECT_NE(asked[0].find("Un CSO se lee en PPSSPP, ARK-4, PS Vita y PRO."), std::string::npos)
        << asked[0];
    EXPECT_NE(asked[0].find("DAX ZISO (sin comprobar"), std::string::npos) << asked[0];
    EXPECT_TRUE(offeredCso);
    ASSERT_EQ(tools.count(), 1u);
    EXPECT_EQ(tools.last().line.arguments,
              (Strings{"-l0", "-a8192", at("juego.iso"), at("juego.dax")}));
    toolEnds();
    start("otro.iso", "otro.dax");
    EXPECT_EQ(asked.size(), 1u) << "once a session";
    EXPECT_EQ(tools.count(), 2u);
    EXPECT_EQ(remembered(), "") << "nothing kept without the box";
}

// Cancelar leaves the format, the fields and the run state untouched. Pressing Iniciar again asks
// again, and closing without a button also starts nothing.
TEST_F(NcWarningTest, CancelarStartsNothingAndAsksAgain) {
    button = &TAvisoNC::botonCancelar;
    start("juego.iso", "juego.dax");
    EXPECT_EQ(tools.count(), 0u);
    EXPECT_TRUE(form.formatodax.checked());
    EXPECT_EQ(form.editdax.text(), at("juego.dax")) << "the fields stay as they were";
    EXPECT_FALSE(form.runGoingOn());
    button = nullptr;  // closed with the frame's button
    form.Iniciar.click();
    EXPECT_EQ(tools.count(), 0u);
    EXPECT_EQ(asked.size(), 2u);
}

// The CSO choice switches the form to CSO compression and renames the output: juego.dax becomes
// juego.cso at level 6, with no log argument despite crealog. The question is not asked again in
// this session even after the user goes back to DAX.
TEST_F(NcWarningTest, CrearCsoCompressesTheSameIsoIntoACso) {
    form.crealog.click();
    button = &TAvisoNC::botonCSO;
    start("juego.iso", "juego.dax");
    ASSERT_EQ(tools.count(), 1u);
    EXPECT_EQ(tools.last().line.arguments, (Strings{"6", at("juego.iso"), at("juego.cso")}));
    EXPECT_TRUE(form.formatocso.checked());
    EXPECT_TRUE(form.mcom.checked());
    toolEnds();
    form.formatodax.click();
    start("otro.iso", "otro.dax");
    EXPECT_EQ(asked.size(), 1u) << "DAX chosen again after the answer is the user's choice";
}

// "Usar ZSO" makes the CSO button's format ZSO: so is the other choice the question offers.
TEST_F(NcWarningTest, UnderUsarZsoTheOtherChoiceIsAZso) {
    form.usarZso.click();
    ASSERT_TRUE(form.formatodax.checked());
    button = &TAvisoNC::botonCSO;
    start("juego.iso", "juego.iso.dax");
    auto& question = dynamic_cast<TAvisoNC&>(*form.ncWarningForm());
    EXPECT_EQ(question.botonCSO.caption(), "Crear ZSO");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find(
                  "Un ZSO se lee en ARK-4, PS Vita y PRO según su código (sin comprobar); no se "
                  "lee en PPSSPP."),
              std::string::npos)
        << asked[0];
    ASSERT_EQ(tools.count(), 1u);
    EXPECT_EQ(tools.last().line.arguments,
              (Strings{"--zso", "6", at("juego.iso"), at("juego.zso")}));
    EXPECT_TRUE(form.formatocso.checked());
    EXPECT_TRUE(form.usarZso.checked());
}

// Each list output is renamed: B.ISO.DAX becomes B.cso, and c.dir/c becomes c.dir/c.cso because
// the dot in the folder name is not taken as an extension. Only the first row's tool has started
// when the check is made.
TEST_F(NcWarningTest, CrearCsoRenamesTheOutputsOfAList) {
    form.usarlotes.click();
    test::setGridRows(
        form.suiStringGrid1,
        {{at("a.iso"), at("a.dax")}, {at("b.iso"), at("B.ISO.DAX")}, {at("c.iso"), at("c.dir/c")}});
    button = &TAvisoNC::botonCSO;
    form.Iniciar.click();
    EXPECT_EQ(test::gridRows(form.suiStringGrid1), (test::Rows{{at("a.iso"), at("a.cso")},
                                                               {at("b.iso"), at("B.cso")},
                                                               {at("c.iso"), at("c.dir/c.cso")}}));
    ASSERT_EQ(tools.count(), 1u);
    EXPECT_EQ(tools.last().line.arguments, (Strings{"6", at("a.iso"), at("a.cso")}));
}

// A second TPrincipal over the same program folder reads the saved "0" and does not ask. Restoring
// the defaults clears the key back to "".
TEST_F(NcWarningTest, NoVolverAMostrarIsKeptInTheSettingsUntilTheReset) {
    dontShowAgain = true;
    start("juego.iso", "juego.dax");
    EXPECT_EQ(remembered(), "0");
    toolEnds();
    test::FakeSystem again;
    again.executable = system.executable;
    again.toolStarter = system.toolStarter;
    TPrincipal next{host, again};
    next.create("");
    next.editiso.setText(at("otro.iso"));
    next.editdax.setText(at("otro.dax"));
    next.Iniciar.click();
    EXPECT_EQ(asked.size(), 1u) << "not asked at the next start";
    EXPECT_EQ(tools.count(), 2u);
    tools.end(0);
    host.runPosted();
    next.Restablecervalorespordefecto1.click();
    EXPECT_EQ(remembered(), "");
}

// clicks sets the form up for a run that must go ahead without the question. The input and output
// names are joined onto the temporary folder by start.
struct NotAsked {
    const char* name;
    std::function<void(TPrincipal&)> clicks;
    const char* input;
    const char* output;
};

class RunsWithoutNcAreas : public NcWarningTest, public testing::WithParamInterface<NotAsked> {};

// Each row must start exactly one tool and leave asked empty.
TEST_P(RunsWithoutNcAreas, AreNotAsked) {
    GetParam().clicks(form);
    start(GetParam().input, GetParam().output);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(tools.count(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RunsWithoutNcAreas,
    testing::Values(
        NotAsked{"dax_without_nc", [](TPrincipal& f) { f.areasNC.click(); }, "a.iso", "a.dax"},
        NotAsked{"cso", [](TPrincipal& f) { f.formatocso.click(); }, "a.iso", "a.cso"},
        NotAsked{"descomprimir_dax", [](TPrincipal& f) { f.mdes.click(); }, "a.dax", "a.iso"},
        NotAsked{"dax_to_cso",
                 [](TPrincipal& f) {
                     f.formatocso.click();
                     f.mtrans.click();
                 },
                 "a.dax", "a.cso"}),
    [](const testing::TestParamInfo<NotAsked>& param) { return std::string(param.param.name); });

// The conversion from CSO is still asked, but without the CSO button, and its text says the input
// already reads everywhere. The DAX answer then starts one tool.
TEST_F(NcWarningTest, AConversionFromCsoIsAskedWithoutTheCsoChoice) {
    form.mtrans.click();
    start("juego.cso", "juego.dax");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(offeredCso);
    EXPECT_NE(asked[0].find("La entrada CSO ya se lee en PPSSPP, ARK-4, PS Vita y PRO."),
              std::string::npos)
        << asked[0];
    EXPECT_EQ(tools.count(), 1u);
}

}  // namespace
}  // namespace vz
