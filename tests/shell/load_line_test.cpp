// The status bar's line of where the output will load, for each mode, format and NC option.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "shell/principal.h"
#include "support/scripted_host.h"
#include "support/tool_support.h"

namespace vz {
namespace {

// The load line for DAX output with NC areas on; a first start with no config shows it.
constexpr const char* kDaxWithNc =
    "DAX con áreas NC: se lee mal en ARK-4 y PS Vita (usa CSO); no se lee en PPSSPP ni PRO";
// The DAX line when NC areas are off; the adjacent string literals join into one.
constexpr const char* kDaxWithoutNc =
    "DAX sin áreas NC: se lee en ARK-4 y PS Vita solo si la ISO mide un múltiplo de 8192 bytes "
    "(si no, usa CSO); no se lee en PPSSPP ni PRO";
// Shown for CSO output, whether compressing or converting from DAX; the NC box does not change it.
constexpr const char* kCso = "CSO: se lee en PPSSPP, ARK-4, PS Vita y PRO";
// Shown when the output format is ZSO.
constexpr const char* kZso =
    "ZSO: se lee en ARK-4, PS Vita y PRO según su código (sin comprobar); no se lee en PPSSPP";
// Shown whenever the output is an ISO, that is in mdes, whatever the input format.
constexpr const char* kIso = "ISO: se lee en PPSSPP, ARK-4, PS Vita y PRO";

class LoadLineTest : public testing::Test {
  protected:
    // Only the executable path is set; a test that needs stored settings writes vortelcfg.ini in
    // dir before calling create.
    LoadLineTest() { system.executable = (dir / "vortel").string(); }
    // Panel 0 holds the load line; panel 1 holds the version.
    const std::string& line() const { return form.suiStatusBar1.panels().at(0).text; }

    test::TempDir dir;
    test::ScriptedHost host;
    test::FakeSystem system;
    TPrincipal form{host, system};
};

struct LineCase {
    const char* name;
    std::function<void(TPrincipal&)> clicks;  // from the first start: Comprimir, DAX, NC areas
    const char* line;
};

class LoadLine : public LoadLineTest, public testing::WithParamInterface<LineCase> {};

// Each row starts from a first start with no argument, so the clicks apply to Comprimir with DAX
// and NC areas on.
TEST_P(LoadLine, NamesWhereTheOutputLoads) {
    form.create("");
    GetParam().clicks(form);
    EXPECT_EQ(line(), GetParam().line);
    // The version panel stays the same whatever the clicks change.
    EXPECT_EQ(form.suiStatusBar1.panels().at(1).text, "v2.5");
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoadLine,
    testing::Values(LineCase{"comprimir_dax_at_first_start", [](TPrincipal&) {}, kDaxWithNc},
                    LineCase{"comprimir_dax_without_nc", [](TPrincipal& f) { f.areasNC.click(); },
                             kDaxWithoutNc},
                    LineCase{"comprimir_dax_with_forced_video",
                             [](TPrincipal& f) {
                                 // Forcing NC for videos checks areasNC again after it was turned
                                 // off, so the with-NC line returns.
                                 f.areasNC.click();
                                 f.areasNCvideos.click();
                             },
                             kDaxWithNc},
                    LineCase{"forced_audio_released_keeps_nc",
                             [](TPrincipal& f) {
                                 // Releasing the audio force leaves areasNC checked, so the line
                                 // does not change.
                                 f.areasNCaudio.click();
                                 f.areasNCaudio.click();
                             },
                             kDaxWithNc},
                    LineCase{"comprimir_cso", [](TPrincipal& f) { f.formatocso.click(); }, kCso},
                    LineCase{"comprimir_cso_ignores_the_nc_box",
                             [](TPrincipal& f) {
                                 f.formatocso.click();
                                 // With CSO chosen, unchecking NC from code still leaves the CSO
                                 // line.
                                 f.areasNC.setChecked(false);
                             },
                             kCso},
                    LineCase{"descomprimir_dax", [](TPrincipal& f) { f.mdes.click(); }, kIso},
                    LineCase{"descomprimir_cso",
                             [](TPrincipal& f) {
                                 f.formatocso.click();
                                 f.mdes.click();
                             },
                             kIso},
                    LineCase{"cso_to_dax", [](TPrincipal& f) { f.mtrans.click(); }, kDaxWithNc},
                    LineCase{"cso_to_dax_without_nc",
                             [](TPrincipal& f) {
                                 // From DAX, mtrans converts to DAX output, so the NC box applies
                                 // as in Comprimir.
                                 f.mtrans.click();
                                 f.areasNC.click();
                             },
                             kDaxWithoutNc},
                    LineCase{"dax_to_cso",
                             [](TPrincipal& f) {
                                 // From CSO, mtrans converts DAX to CSO, so the CSO line shows.
                                 f.formatocso.click();
                                 f.mtrans.click();
                             },
                             kCso},
                    LineCase{"back_to_comprimir_from_descomprimir",
                             [](TPrincipal& f) {
                                 // The NC setting survives a trip to mdes and back.
                                 f.areasNC.click();
                                 f.mdes.click();
                                 f.mcom.click();
                             },
                             kDaxWithoutNc},
                    LineCase{"comprimir_zso",
                             [](TPrincipal& f) {
                                 f.formatocso.click();
                                 // usarZso turns the CSO choice into ZSO output.
                                 f.usarZso.click();
                             },
                             kZso},
                    LineCase{"zso_to_dax",
                             [](TPrincipal& f) {
                                 // With ZSO checked, mtrans converts ZSO to DAX, so the DAX line
                                 // with NC shows.
                                 f.usarZso.click();
                                 f.mtrans.click();
                             },
                             kDaxWithNc},
                    LineCase{"zso_given_up_for_cso",
                             [](TPrincipal& f) {
                                 f.formatocso.click();
                                 f.usarZso.click();
                                 // A second click drops ZSO, and the CSO line returns.
                                 f.usarZso.click();
                             },
                             kCso},
                    LineCase{"reset_to_defaults",
                             [](TPrincipal& f) {
                                 f.areasNC.click();
                                 f.mdes.click();
                                 // After the NC and mode changes, this menu item brings back the
                                 // first-start line.
                                 f.Restablecervalorespordefecto1.click();
                             },
                             kDaxWithNc}),
    [](const testing::TestParamInfo<LineCase>& param) { return std::string(param.param.name); });

TEST_F(LoadLineTest, TheSettingsOfTheLastCloseAreToldAtStart) {
    // A stored UsoNC=0 is applied by create, so the first line shown already lacks NC.
    std::ofstream(dir / "vortelcfg.ini") << "[CONFIGURACION]\r\nUsoNC=0\r\n";
    form.create("");
    EXPECT_EQ(line(), kDaxWithoutNc);
}

TEST_F(LoadLineTest, ZsoKeptFromTheLastCloseIsToldAtStart) {
    // DAX off, CSO on and ZSO on together give the ZSO line at start.
    std::ofstream(dir / "vortelcfg.ini")
        << "[CONFIGURACION]\r\nFormatoDAX=0\r\nFormatoCSO=1\r\nUsarZSO=1\r\n";
    form.create("");
    EXPECT_EQ(line(), kZso);
}

TEST_F(LoadLineTest, ACommandLineDaxOpensOnTheIsoLine) {
    const std::string image = (dir / "juego.dax").string();
    std::ofstream(image) << "DAX";
    // A .dax argument opens in mdes, whose output is an ISO.
    form.create(image);
    EXPECT_EQ(line(), kIso);
}

// Another message may take the panel for a while; once it is cleared, or the options change,
// the line is back.
TEST_F(LoadLineTest, AMessageGivesWayToTheLineWhenClearedOrWhenTheOptionsChange) {
    // The first pair checks that clearing the panel brings the line back. The second pair checks
    // that an option change replaces a message still showing.
    form.create("");
    form.suiStatusBar1.setPanelText(0, "No se pudo reproducir el sonido al terminar");
    form.suiStatusBar1.setPanelText(0, "");
    EXPECT_EQ(line(), kDaxWithNc);
    form.suiStatusBar1.setPanelText(0, "No se pudo reproducir el sonido al terminar");
    form.formatocso.click();
    EXPECT_EQ(line(), kCso);
}

}  // namespace
}  // namespace vz
