/*
 * Covers the Help menu commands of TPrincipal and the HTML-to-text converter behind the
 * compatibility page. start builds a program folder with an update subfolder and an empty settings
 * file, points the fake executable into it, routes the fake system's actions into host.events and
 * then creates the form. Each test can therefore read the ordered record of started processes,
 * opened files and played sounds. Status bar panels and host.messages show what the user is told,
 * and the form's closed state shows whether it shut down.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "desktop/addresses.h"
#include "desktop/compatibility_page.h"
#include "platform/file_text.h"
#include "shell/principal.h"
#include "support/scripted_host.h"
#include "support/tool_support.h"

namespace vz {
namespace {

class HelpCommandsTest : public testing::Test {
  protected:
    // The executable is named renombrado, so the tests show which paths come from its folder and
    // which name vortel.exe directly.
    void start(const std::string& folderName) {
        folder = temp / folderName;
        std::filesystem::create_directories(folder / "update");
        system.executable = (folder / "renombrado").string();
        system.events = &host.events;
        // Starts empty; the update test checks it is non-empty after closing, which shows the
        // settings were saved.
        std::ofstream(folder / "vortelcfg.ini") << "";
        form.create("");
    }
    test::TempDir temp;
    std::filesystem::path folder;
    test::ScriptedHost host;
    test::FakeSystem system;
    TPrincipal form{host, system};
};

TEST_F(HelpCommandsTest, UpdateLineForFoldersWithAndWithoutBlanks) {
    // Runs once with a plain folder name and once with blanks, to pin how the command line quotes
    // paths.
    for (const char* name : {"P", "Mis Programas"}) {
        // Clearing events each round keeps the size check limited to this round's start command.
        host.events.clear();
        start(name);
#ifdef _WIN32
        const std::string updater = "update\\DuRorera.exe", separator = "\\";
#else
        const std::string updater = "update/DuRorera", separator = "/";
#endif
        std::ofstream(folder / updater) << "";
        form.Actualizar1.click();
        std::string p = folder.string() + separator;
        ASSERT_EQ(host.events.size(), 1u) << name;
        // Expected start line: the updater path, then the version 2.5 followed directly by the
        // quoted vortel.exe path in the program folder, then the quoted manifest address.
        // vortel.exe is named even though the running executable is renombrado.
        EXPECT_EQ(host.events[0], "start " + p + updater + " 2.5\"" + p + "vortel.exe\"" +
                                      kUpdateManifestAddress + "\"");
        EXPECT_TRUE(std::string(kUpdateManifestAddress).ends_with("/vortel.ezm"));
        EXPECT_TRUE(form.closed()) << "closes through its normal path";
        EXPECT_TRUE(std::filesystem::exists(folder / "vortelcfg.ini"));
        EXPECT_NE(std::ifstream(folder / "vortelcfg.ini").peek(), EOF) << "settings saved";
    }
}

TEST_F(HelpCommandsTest, MissingUpdateModuleSaysSoAndKeepsRunning) {
    // No updater file is written here, so the command only informs the user and the form keeps
    // running.
    start("P");
    form.Actualizar1.click();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "Actualizacion");
    EXPECT_EQ(host.messages[0].text, "El modulo de actualizacion no ha sido instalado");
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Information);
    EXPECT_FALSE(form.closed());
    EXPECT_TRUE(host.events.empty());
}

// The page the program ships.
std::string shippedPage() {
    // The page is located from this source file's own path, so it needs the source tree to be
    // present where the test was compiled.
    return readWholeFile((std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "assets" /
                          "compatibilidad.html")
                             .string());
}

TEST_F(HelpCommandsTest, CompatibilityListOpensThePageOfTheProgramFolder) {
    start("Mis Programas");
    std::ofstream(folder / "compatibilidad.html") << shippedPage();
    const std::string line = form.suiStatusBar1.panels()[0].text;
    form.ListadeCompatibilidad1.click();
    // The only event is an open of the page inside the program folder, with the folder name's
    // blanks kept. There is no message, no status change and no text window.
    EXPECT_EQ(host.events,
              std::vector<std::string>{"open " + form.inProgramFolder({"compatibilidad.html"})});
    EXPECT_EQ(host.events[0].rfind("open " + folder.string(), 0), 0u);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(form.suiStatusBar1.panels()[0].text, line);
    EXPECT_EQ(form.compatibilityPageForm(), nullptr);
}

TEST_F(HelpCommandsTest, WithoutABrowserTheListIsShownAsTextAndTheStatusBarSaysWhy) {
    start("P");
    std::ofstream(folder / "compatibilidad.html") << shippedPage();
    // A failing open makes the command fall back to a TCompatibilidad window that shows the page
    // as plain text.
    system.openFails = true;
    form.ListadeCompatibilidad1.click();
    EXPECT_EQ(form.suiStatusBar1.panels()[0].text,
              "No hay navegador para la lista de compatibilidad: se muestra como texto");
    ASSERT_NE(form.compatibilityPageForm(), nullptr);
    auto& page = static_cast<TCompatibilidad&>(*form.compatibilityPageForm());
    EXPECT_EQ(host.events.back(), "shown TCompatibilidad");
    const std::vector<std::string> lines = page.memoLista.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Lista de Compatibilidad");
    for (const std::string& text : lines)
        EXPECT_EQ(text.find('<'), std::string::npos) << text;
    const std::string all = [&] {
        std::string joined;
        for (const std::string& text : lines)
            joined += text + "\n";
        return joined;
    }();
    // Table cells are joined by " | ", so a line that starts with a row's first cell proves the
    // table was converted.
    EXPECT_NE(all.find("\nPPSSPP (emulador) | "), std::string::npos) << all;
    EXPECT_EQ(all.find("font-family"), std::string::npos) << "the style is no text";
    form.ListadeCompatibilidad1.click();
    // A second click reuses the same window without adding the lines again.
    EXPECT_EQ(page.memoLista.lines(), lines) << "shown again, not added twice";
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(HelpCommandsTest, AMissingListSaysWhereItShouldBe) {
    start("P");
    form.ListadeCompatibilidad1.click();
    EXPECT_TRUE(host.events.empty()) << "nothing opened";
    ASSERT_EQ(host.messages.size(), 1u);
    // The message puts the expected path on a second line after a CRLF.
    EXPECT_EQ(host.messages[0].text,
              "No se encuentra la lista de compatibilidad. Debería estar en:\r\n" +
                  form.inProgramFolder({"compatibilidad.html"}));
    EXPECT_EQ(form.suiStatusBar1.panels()[0].text, "No se encuentra la lista de compatibilidad");
}

TEST(PageLines, ALineABlockCellsApartAndLettersAsTheProgramSpellsThem) {
    const std::string html =
        "<!DOCTYPE html><html><head><title>T</title><style>p { x: y; }</style></head>\n"
        "<body><h1>Lista</h1>\n<p>Qu\xC3\xA9 lee\n   &laquo;S\xC3\xAD&raquo; &amp; "
        "<b>m\xC3\xA1s</b></p>\n<table><tr><th>A</th><th>B</th></tr>\n<tr><td>1</td>"
        "<td class=\"si\">2</td></tr></table><ul><li>uno</li><li>dos<br>tres</li></ul>"
        "</body></html>";
    // Title and style text vanish, and h1 and p each end with a blank line. Whitespace inside a
    // paragraph collapses to single blanks, and entities and inline tags are resolved. Table rows
    // become cells joined by " | " with no blank line between rows. List items start with "- ",
    // and br starts a new line without the dash.
    EXPECT_EQ(pageLines(html),
              (std::vector<std::string>{"Lista", "", "Qué lee «Sí» & más", "", "A | B", "1 | 2",
                                        "- uno", "- dos", "tres"}));
}

TEST_F(HelpCommandsTest, TheCompatibilityPageTellsWhatWasMeasuredAndWhatNot) {
    // Reads the shipped page only; start is not needed because no command runs.
    const std::string text = shippedPage();
    // Plain ASCII: the page is UTF-8, the test's own texts are the ANSI code page on Windows.
    for (const char* fact :
         {"lang=\"es\"", "PPSSPP", "ARK-4", "Adrenaline", "PRO", "DAX ZISO", "dos bytes",
          "de 8192 bytes", "sector parcial", "8 KiB", "Sin comprobar", "cerrado", "en un PC",
          "relleno", "usa <b>CSO</b>", "No lee ZSO: usa CSO"}) {
        EXPECT_NE(text.find(fact), std::string::npos) << fact;
    }
}

TEST_F(HelpCommandsTest, AnEndSoundThatCannotPlayIsToldInTheStatusBar) {
    start("P");
    const std::string loadLine = form.suiStatusBar1.panels().at(0).text;
    // The first play succeeds: one sound event is recorded and the status line from loading is
    // kept.
    form.playEndSound();
    EXPECT_EQ(host.events, std::vector<std::string>{"sound " + form.endSoundPath()});
    EXPECT_EQ(form.suiStatusBar1.panels().at(0).text, loadLine);
    system.soundFails = true;
    form.playEndSound();
    form.playEndSound();
    // Failures are reported through posted work, so nothing changes until runPosted drains it,
    // even after two failed plays.
    EXPECT_EQ(form.suiStatusBar1.panels().at(0).text, loadLine) << "told through the event loop";
    host.runPosted();
    EXPECT_EQ(form.suiStatusBar1.panels().at(0).text,
              "No se pudo reproducir el sonido al terminar");
    // Only the first panel is overwritten; the second keeps the version.
    EXPECT_EQ(form.suiStatusBar1.panels().at(1).text, "v2.5") << "the version stays";
    EXPECT_TRUE(host.messages.empty()) << "no dialog at the end of every run";
}

TEST_F(HelpCommandsTest, AboutShowsThreeLines) {
    start("P");
    form.Acercade1.click();
    ASSERT_EQ(host.messages.size(), 1u);
    const std::string& text = host.messages[0].text;
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(host.messages[0].buttonCount, 1);
    // The text must begin with the version line and the author line, each ended by CRLF.
    EXPECT_EQ(text.rfind("Vortel Zaduvuv v2.5\r\nAutor: Zelbrin\r\n", 0), 0u);
    // Counts lines as separators plus one: a text with two CRLFs gives 3. Each search restarts two
    // characters past the previous match.
    std::size_t lines = 1;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos;
         at = text.find("\r\n", at + 2))
        ++lines;
    EXPECT_EQ(lines, 3u);
}

TEST_F(HelpCommandsTest, SoundChooserChangesOnlyTheSoundPath) {
    start("P");
    std::string before = form.endSoundPath();
    // No answer is queued, so the sound dialog is cancelled and the path must stay.
    form.SonidoalTerminar1.click();  // cancelled
    EXPECT_EQ(form.endSoundPath(), before);
    host.fileAnswers.push_back("/sonidos/fin.wav");
    form.SonidoalTerminar1.click();
    EXPECT_EQ(host.fileDialogs.back().name, "OpenSound");
    EXPECT_EQ(form.endSoundPath(), "/sonidos/fin.wav");
    // Choosing a sound neither ticks ReproSoundalFin nor plays the sound.
    EXPECT_FALSE(form.ReproSoundalFin.checked());
    EXPECT_TRUE(host.events.empty()) << "nothing played";
}

}  // namespace
}  // namespace vz
