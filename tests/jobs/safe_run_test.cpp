// The lists that used to lose an image, run through the window with the real tools and
// "Borrar" ticked: every image the user had is still somewhere afterwards.
#include <gtest/gtest.h>

#include <filesystem>

#include "jobs/progress_form.h"
#include "shell/principal.h"
#include "support/run_support.h"
#include "support/scripted_host.h"
#include "support/tool_support.h"

namespace vz {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Fixture that gives each test two folders under one temporary directory: games, which the window
// works on, and images, which keeps an untouched copy of every image for the final search. The
// window is created with BorrarIsoFin ticked.
class SafeRun : public testing::Test {
  protected:
    SafeRun() {
        system.executable = VZ_PROGRAM_DIR "/vortel";
        system.programFolderWritable = false;
        fs::create_directories(games);
        fs::create_directories(images);
        // Called before form.create, so the window is created with this notice already dismissed.
        test::dismissNcNotice(system.configFolder);
        form.create("");
        form.BorrarIsoFin.setChecked(true);
        form.pausaresumen.setChecked(false);
    }

    // An image of its own, kept aside to be looked for at the end.
    void image(const std::string& name) {
        // The counter gives each kept copy its own name: the first call keeps imagen-0.iso and
        // passes 81 as the second argument, and the next keeps imagen-1.iso with 82.
        const std::string kept = "imagen-" + std::to_string(originals++) + ".iso";
        test::writeFile(images / kept, test::textBytes(300 * 2048, 80 + originals));
        // Only the copy in games is handed to the window; the kept one in images is never touched,
        // so it can be compared with whatever the run leaves.
        fs::copy_file(images / kept, games / name);
    }
    // Compresses a fresh image with the ciso tool and then deletes the uncompressed input, leaving
    // only the compressed file in games. The input name can be reused because it is removed each
    // time.
    void packed(const std::string& name) {
        image("sin-comprimir.iso");
        test::RunResult result =
            test::runProgram(VZ_PROGRAM_DIR "/kvt/ciso", {"9", at("sin-comprimir.iso"), at(name)});
        // A fatal assertion here returns only from this helper, not from the calling test.
        ASSERT_EQ(result.exitCode, 0) << result.output;
        fs::remove(games / "sin-comprimir.iso");
    }
    std::string at(const std::string& name) const { return (games / name).string(); }
    // Clicks Iniciar, pumps posted work until the progress form reports finished, and copies its
    // result lines before test::followRun lets the run complete.
    void run() {
        form.Iniciar.click();
        TProgreso* progress = form.progressForm();
        ASSERT_NE(progress, nullptr);
        ASSERT_TRUE(host.runPostedUntil([&] { return progress->finished(); }));
        lines = progress->memoResultados.lines();
        ASSERT_TRUE(test::followRun(host, form));
    }
    // Each image of the user's is in some file of the folder, in any format.
    void expectEveryImageSomewhere() {
        for (const std::string& original : test::folderEntries(images)) {
            bool found = false;
            // Each file left in games is checked with ciso --compare, and exit code 0 counts as a
            // match whatever the file's format. The || stops spawning the tool once a match is
            // found.
            for (const std::string& name : test::folderEntries(games)) {
                found =
                    found || test::runProgram(VZ_PROGRAM_DIR "/kvt/ciso",
                                              {"--compare", at(name), (images / original).string()})
                                     .exitCode == 0;
            }
            EXPECT_TRUE(found) << original << " is lost";
        }
    }

    // Declaration order matters: games and images are built from dir, and form takes host and
    // system, so all of these must be declared before they are used.
    test::TempDir dir;
    fs::path games = dir / "juegos";
    fs::path images = dir / "originales";
    int originals = 0;
    test::ScriptedHost host;
    test::FakeSystem system;
    TPrincipal form{host, system};
    std::vector<std::string> lines;
};

// Three cases where both rows write the same file. The second output is spelled either exactly
// like the first or as ../juegos/./x.cso, which resolves to the same path. The second row must be
// refused, and no input may be lost.
TEST_F(SafeRun, TwoRowsWithOneOutputInEveryModeAndSpelling) {
    struct Case {
        const char* name;
        bool decompress;
        std::string secondOutput;
    };
    for (const Case& c : {Case{"comprimir", false, "x.cso"}, Case{"descomprimir", true, "x.iso"},
                          Case{"otra_forma", false, "../juegos/./x.cso"}}) {
        SCOPED_TRACE(c.name);
        // Both folders are emptied for each case so that files from an earlier case cannot satisfy
        // the search. originals is not reset, so kept names stay unique.
        fs::remove_all(games);
        fs::remove_all(images);
        fs::create_directories(games);
        fs::create_directories(images);
        form.formatocso.click();
        if (c.decompress) {
            form.mdes.click();
            packed("a.cso");
            packed("b.cso");
            test::setGridRows(form.suiStringGrid1,
                              {{at("a.cso"), at("x.iso")}, {at("b.cso"), at(c.secondOutput)}});
        } else {
            form.mcom.click();
            image("a.iso");
            image("b.iso");
            test::setGridRows(form.suiStringGrid1,
                              {{at("a.iso"), at("x.cso")}, {at("b.iso"), at(c.secondOutput)}});
        }
        run();
        ASSERT_EQ(lines.size(), 2u);
        // Only the text from ": " onwards is compared, because the part before it names the row
        // and changes with each spelling.
        EXPECT_EQ(lines[1].substr(lines[1].find(": ")),
                  ": ERROR: otra fila escribe el mismo archivo");
        expectEveryImageSomewhere();
    }
}

// A window opened on the folder lists both names, which differ only in letter case. The second one
// to be converted gets the -1 suffix instead of overwriting the first.
TEST_F(SafeRun, AFolderWithImagesThatDifferOnlyInLetterCase) {
    image("Juego.iso");
    image("Juego.ISO");
    TPrincipal opened{host, system};
    opened.create(games.string());
    opened.BorrarIsoFin.setChecked(true);
    ASSERT_EQ(opened.suiStringGrid1.rowCount(), 2);
    opened.Iniciar.click();
    ASSERT_TRUE(test::followRun(host, opened));
    EXPECT_EQ(test::folderEntries(games), (std::vector<std::string>{"Juego-1.dax", "Juego.dax"}))
        << "both inputs went, each into an output of its own";
    expectEveryImageSomewhere();
}

TEST_F(SafeRun, ARowWhoseOutputIsTheNextRowsInput) {
    form.formatocso.click();
    image("a.iso");
    image("b.iso");
    test::setGridRows(form.suiStringGrid1,
                      {{at("a.iso"), at("b.iso")}, {at("b.iso"), at("y.cso")}});
    run();
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "a.iso -> b.iso: ERROR: la salida es la entrada de otra fila",
                         "b.iso -> y.cso: correcto"}));
    EXPECT_EQ(test::folderEntries(games), (std::vector<std::string>{"a.iso", "y.cso"}));
    expectEveryImageSomewhere();
}

}  // namespace
}  // namespace vz
