/*
 * Tests what TPrincipal makes of dropped paths, using a real temporary folder and a scripted host
 * that records messages. In each table case the form may first have options clicked, then receives
 * the drop. The case then checks the grid rows, the batch option, the untouched path field and a
 * single warning that names each refused path. The fixed tests cover one file of each kind, jobs
 * appended after existing rows, outputs renamed to a free name, names that differ only in case, a
 * missing format and a long refusal.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "shell/principal.h"
#include "support/scripted_host.h"
#include "support/tool_support.h"

namespace vz {
namespace {

namespace fs = std::filesystem;

// A folder of images as a user keeps them: names in mixed case, numbers of one and two
// digits, other files beside them and a subfolder.
class DroppedFiles : public testing::Test {
  protected:
    DroppedFiles() {
        system.executable = (dir / "vortel").string();
        for (const char* name : {"juego.iso", "juego.dax", "juego.cso", "juego.zso", "notas.txt"})
            std::ofstream(dir / name) << "x";
        // Written in binary mode, so the CRLF line ends reach the file unchanged on every
        // platform.
        std::ofstream(dir / "lista.lvt", std::ios::binary) << "a.iso\r\na.dax\r\n";
        // The sub folder holds oculto.iso, which a folder drop must not reach.
        fs::create_directories(dir / "carpeta" / "sub");
        // An empty folder, refused as a folder without images.
        fs::create_directory(dir / "vacia");
        for (const char* name : {"Disco 10.iso", "disco 2.ISO", "Disco 1.iso", "extra.cso",
                                 "extra.zso", "leeme.txt", "sub/oculto.iso"}) {
            std::ofstream(dir / "carpeta" / name) << "x";
        }
        form.create("");
    }
    // make_preferred turns the separators into the platform's own, so on Windows "carpeta/Disco
    // 1.iso" becomes "carpeta\Disco 1.iso" and matches the paths the form builds.
    std::string at(const std::string& name) const {
        return (dir.path() / name).make_preferred().string();
    }

    test::TempDir dir;
    test::ScriptedHost host;
    test::FakeSystem system;
    TPrincipal form{host, system};
};

// One row of the table; name becomes the suffix of the test's name, and prepare sets options on
// the form before the drop.
struct DropCase {
    const char* name;
    std::function<void(TPrincipal&)> prepare;
    std::vector<std::string> dropped;                       // names in the test folder
    std::vector<std::pair<std::string, std::string>> rows;  // names in "carpeta" or the folder
    std::vector<std::string> refused;                       // named in the message
};

class DroppedCases : public DroppedFiles, public testing::WithParamInterface<DropCase> {};

void nothing(TPrincipal&) {}

TEST_P(DroppedCases, BecomeJobsInTheListOrAreNamedInAMessage) {
    const DropCase& c = GetParam();
    c.prepare(form);
    std::vector<std::string> paths;
    for (const std::string& name : c.dropped)
        paths.push_back(at(name));
    form.FormDropFiles(paths);

    test::Rows expected;
    for (const auto& [input, output] : c.rows)
        expected.push_back({at(input), at(output)});
    // With no jobs, the grid is expected to hold a single empty row.
    if (expected.empty())
        expected.push_back({"", ""});
    EXPECT_EQ(test::gridRows(form.suiStringGrid1), expected);
    // The batch option is expected to be checked exactly when at least one job was added.
    EXPECT_EQ(form.usarlotes.checked(), !c.rows.empty());
    EXPECT_EQ(form.editiso.text(), "") << "the path fields are left alone";
    if (c.refused.empty()) {
        EXPECT_TRUE(host.messages.empty()) << host.messages.front().text;
        return;
    }
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "Archivos no Admitidos");
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);
    for (const std::string& name : c.refused)
        EXPECT_NE(host.messages[0].text.find(at(name) + "\n"), std::string::npos) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DroppedCases,
    testing::Values(DropCase{"folder_sorted_by_name_not_recursive",
                             nothing,
                             {"carpeta"},
                             {{"carpeta/Disco 1.iso", "carpeta/Disco 1.dax"},
                              {"carpeta/disco 2.ISO", "carpeta/disco 2.dax"},
                              {"carpeta/Disco 10.iso", "carpeta/Disco 10.dax"}},
                             {}},
                    DropCase{"folder_with_iso_dax_names",
                             [](TPrincipal& f) { f.ISODAX1.click(); },
                             {"carpeta"},
                             {{"carpeta/Disco 1.iso", "carpeta/Disco 1.iso.dax"},
                              {"carpeta/disco 2.ISO", "carpeta/disco 2.iso.dax"},
                              {"carpeta/Disco 10.iso", "carpeta/Disco 10.iso.dax"}},
                             {}},
                    DropCase{"folder_in_descomprimir_cso",
                             [](TPrincipal& f) {
                                 // With CSO chosen and mdes selected, only the folder's .cso file
                                 // is taken, and its output is an .iso.
                                 f.formatocso.click();
                                 f.mdes.click();
                             },
                             {"carpeta"},
                             {{"carpeta/extra.cso", "carpeta/extra.iso"}},
                             {}},
                    DropCase{"folder_in_conversion_from_zso",
                             [](TPrincipal& f) {
                                 // With ZSO chosen and mtrans selected, only the folder's .zso
                                 // file becomes a job. The .cso dropped beside the folder is
                                 // refused.
                                 f.usarZso.click();
                                 f.mtrans.click();
                             },
                             {"carpeta", "juego.cso"},
                             {{"carpeta/extra.zso", "carpeta/extra.dax"}},
                             {"juego.cso"}},
                    DropCase{
                        "several_images_in_the_order_dropped",
                        [](TPrincipal& f) { f.mtrans.click(); },
                        {"juego.cso", "carpeta/extra.cso"},
                        {{"juego.cso", "juego.dax"}, {"carpeta/extra.cso", "carpeta/extra.dax"}},
                        {}},
                    DropCase{"a_mix_with_foreign_files",
                             nothing,
                             {"juego.iso", "notas.txt", "juego.cso", "lista.lvt"},
                             {{"juego.iso", "juego.dax"}},
                             {"notas.txt", "juego.cso", "lista.lvt"}},
                    DropCase{"one_foreign_file", nothing, {"notas.txt"}, {}, {"notas.txt"}},
                    DropCase{"a_folder_without_images", nothing, {"vacia"}, {}, {"vacia"}},
                    DropCase{"a_missing_path",
                             nothing,
                             {"falta.iso", "juego.iso"},
                             {{"juego.iso", "juego.dax"}},
                             {"falta.iso"}}),
    [](const testing::TestParamInfo<DropCase>& param) { return std::string(param.param.name); });

TEST_F(DroppedFiles, OneFileOfEachKindOpensAsAtStart) {
    form.FormDropFiles({at("juego.dax")});
    EXPECT_TRUE(form.mdes.checked());
    EXPECT_EQ(form.editiso.text(), at("juego.dax"));
    EXPECT_EQ(form.editdax.text(), at("juego.iso"));

    form.FormDropFiles({at("juego.cso")});
    EXPECT_TRUE(form.formatocso.checked());
    EXPECT_TRUE(form.mdes.checked());
    EXPECT_EQ(form.editiso.text(), at("juego.cso"));

    // In Descomprimir with CSO chosen: compressed, into CSO.
    form.FormDropFiles({at("juego.iso")});
    EXPECT_TRUE(form.mcom.checked());
    EXPECT_EQ(form.editiso.text(), at("juego.iso"));
    EXPECT_EQ(form.editdax.text(), at("juego.cso"));

    // A .zso checks the ZSO option as well as the CSO format, and the input label names ZSO.
    form.FormDropFiles({at("juego.zso")});
    EXPECT_TRUE(form.usarZso.checked());
    EXPECT_TRUE(form.formatocso.checked());
    EXPECT_TRUE(form.mdes.checked());
    EXPECT_EQ(form.Label1.caption(), "Entrada (Archivo ZSO):");
    EXPECT_EQ(form.editiso.text(), at("juego.zso"));

    // A .lvt file loads its rows exactly as written, without resolving them against the file's
    // folder.
    form.FormDropFiles({at("lista.lvt")});
    EXPECT_TRUE(form.usarlotes.checked());
    EXPECT_EQ(test::gridRows(form.suiStringGrid1), (test::Rows{{"a.iso", "a.dax"}}));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(DroppedFiles, JobsGoAfterThoseInTheList) {
    // New jobs follow the existing rows, in the order the paths were dropped.
    test::setGridRows(form.suiStringGrid1, {{"a.iso", "a.dax"}});
    form.FormDropFiles({at("juego.iso"), at("carpeta/Disco 1.iso")});
    EXPECT_EQ(test::gridRows(form.suiStringGrid1),
              (test::Rows{{"a.iso", "a.dax"},
                          {at("juego.iso"), at("juego.dax")},
                          {at("carpeta/Disco 1.iso"), at("carpeta/Disco 1.dax")}}));
}

TEST_F(DroppedFiles, AnOutputAnotherRowWritesIsRenamedToAFreeName) {
    std::ofstream(dir / "juego-1.dax") << "de otro";
    test::setGridRows(form.suiStringGrid1, {{at("otro.iso"), at("JUEGO.DAX")}});
    // juego.dax matches the existing row's JUEGO.DAX when case is ignored, and juego-1.dax is
    // taken on disk, so the next suffix, -2, is used.
    form.FormDropFiles({at("juego.iso"), at("carpeta/Disco 1.iso")});
    EXPECT_EQ(test::gridRows(form.suiStringGrid1),
              (test::Rows{{at("otro.iso"), at("JUEGO.DAX")},
                          {at("juego.iso"), at("juego-2.dax")},
                          {at("carpeta/Disco 1.iso"), at("carpeta/Disco 1.dax")}}))
        << "a renamed output is not a file either";
}

TEST_F(DroppedFiles, AnEmptyListLeavesItsNamesFree) {
    // A list whose first row is empty is replaced whole, and the output named in its second row
    // does not force a renamed output.
    test::setGridRows(form.suiStringGrid1, {{"", ""}, {at("otro.iso"), at("juego.dax")}});
    form.FormDropFiles({at("juego.iso"), at("vacia")});
    EXPECT_EQ(test::gridRows(form.suiStringGrid1),
              (test::Rows{{at("juego.iso"), at("juego.dax")}}));
}

#ifndef _WIN32
// Only off Windows, where the three names can be three separate files.
TEST_F(DroppedFiles, ImagesThatDifferOnlyInLetterCaseGetOutputsOfTheirOwn) {
    fs::create_directory(dir / "letras");
    for (const char* name : {"juego.iso", "Juego.iso", "Juego.ISO"})
        std::ofstream(dir / "letras" / name) << name;
    form.formatocso.click();
    // The three names sort upper case first; only the first keeps the plain output name, and the
    // others get -1 and -2.
    form.AbrirArchivo(at("letras"));
    EXPECT_EQ(test::gridRows(form.suiStringGrid1),
              (test::Rows{{at("letras/Juego.ISO"), at("letras/Juego.cso")},
                          {at("letras/Juego.iso"), at("letras/Juego-1.cso")},
                          {at("letras/juego.iso"), at("letras/juego-2.cso")}}));
}
#endif

TEST_F(DroppedFiles, WithoutAFormatNothingIsAddedAndTheUserIsTold) {
    // Unchecking DAX leaves no output format chosen. The message names the formats as the radio
    // buttons offer them, DAX and CSO, and DAX and ZSO once ZSO is selected.
    form.formatodax.setChecked(false);
    form.FormDropFiles({at("carpeta")});
    EXPECT_TRUE(form.listEmpty());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("formato (*.DAX o *.CSO)"), std::string::npos);
    form.usarZso.click();
    form.formatocso.setChecked(false);
    form.FormDropFiles({at("carpeta")});
    EXPECT_NE(host.messages.back().text.find("formato (*.DAX o *.ZSO)"), std::string::npos)
        << "as the radio buttons name them";
}

TEST_F(DroppedFiles, ALongRefusalNamesTheFirstTenAndCountsTheRest) {
    std::vector<std::string> foreign;
    // Thirteen foreign files: indexes 0 to 9 are named, index 10 is not, and the remaining three
    // are counted.
    for (int i = 0; i < 13; ++i)
        foreign.push_back(at("otro" + std::to_string(i) + ".txt"));
    form.FormDropFiles(foreign);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find(foreign[9]), std::string::npos);
    EXPECT_EQ(host.messages[0].text.find(foreign[10]), std::string::npos);
    EXPECT_NE(host.messages[0].text.find("y 3 más"), std::string::npos);
}

}  // namespace
}  // namespace vz
