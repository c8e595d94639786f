/*
 * Checks how TPrincipal reads and writes list files. CargarLista turns consecutive pairs of lines
 * into grid rows, and a click on BotonSaveLVT writes every cell back, one per line. The fixture
 * creates the form, seeds a five-row grid and provides raw-byte helpers over a temporary folder,
 * so each case compares exact bytes and exact cells. File dialogs are answered in order from
 * host.fileAnswers, and an empty queue acts as a cancelled dialog. Errors raised inside a click
 * are observed by running it through dispatch and reading host.errors.
 */
#include "batch/list_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "forms/dispatch.h"
#include "shell/principal.h"
#include "support/scripted_host.h"
#include "support/tool_support.h"

namespace vz {
namespace {

using test::Rows;

class ListFileTest : public testing::Test {
  protected:
    // The form is created first and only then seeded, so the five rows are the state every test
    // starts from.
    ListFileTest() {
        form.create("");
        // A grid that already holds rows: loading never appends, and keeps unreached cells.
        setRows({{"a0", "b0"}, {"a1", "b1"}, {"a2", "b2"}, {"a3", "b3"}, {"a4", "b4"}});
    }
    void setRows(const Rows& rows) { test::setGridRows(form.suiStringGrid1, rows); }
    Rows rows() const { return test::gridRows(form.suiStringGrid1); }
    // Binary mode keeps each line end exactly as given. Text mode on Windows would turn every \n
    // into \r\n and blur the crlf, lf and lone_cr cases.
    std::string write(const std::string& name, const std::string& bytes) {
        std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Read back in binary so the CRLF line ends of a save are compared byte for byte.
    std::string content(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }

    test::TempDir dir;
    test::ScriptedHost host;
    test::FakeSystem system;
    // Declared after host and system because members are built in declaration order and the form
    // is constructed with references to both.
    TPrincipal form{host, system};
};

// One reading case: its test name, the file's raw bytes, and the grid expected after loading over
// the five seeded rows.
struct ReadCase {
    const char* name;
    std::string bytes;
    Rows after;
};

class Reading : public ListFileTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(Reading, FillsTheGridAsTheFileSays) {
    form.CargarLista(write("lista.lvt", GetParam().bytes));
    EXPECT_EQ(rows(), GetParam().after);
}

// Rows come from pairs of lines whatever the line end, and the row count becomes half the line
// count but at least one. Five lines give two rows, so the odd line is dropped. One line gives one
// row whose second cell keeps the seeded b0. An empty file leaves one row holding a0 and b0. Blank
// lines, and leading or inner whitespace, are kept as cell text.
INSTANTIATE_TEST_SUITE_P(
    Table, Reading,
    testing::Values(ReadCase{"crlf", "x\r\ny\r\nz\r\nw\r\n", {{"x", "y"}, {"z", "w"}}},
                    ReadCase{"lf", "x\ny\nz\nw\n", {{"x", "y"}, {"z", "w"}}},
                    ReadCase{"lone_cr", "x\ry\rz\rw\r", {{"x", "y"}, {"z", "w"}}},
                    ReadCase{"no_end_on_last_line", "x\r\ny\r\nz\r\nw", {{"x", "y"}, {"z", "w"}}},
                    ReadCase{"mixed_ends", "x\ny\r\nz\rw", {{"x", "y"}, {"z", "w"}}},
                    ReadCase{"five_lines", "x\ny\nz\nw\nv\n", {{"x", "y"}, {"z", "w"}}},
                    ReadCase{"one_line", "solo\r\n", {{"solo", "b0"}}},
                    ReadCase{"empty_file", "", {{"a0", "b0"}}},
                    ReadCase{
                        "blank_lines_are_empty_cells", "\r\n\r\nz\r\n\r\n", {{"", ""}, {"z", ""}}},
                    ReadCase{"first_line_empty", "\r\nsalida.dax\r\n", {{"", "salida.dax"}}},
                    ReadCase{"blanks_kept", "  a b \r\n\tc\r\n", {{"  a b ", "\tc"}}}),
    [](const testing::TestParamInfo<ReadCase>& param) { return std::string(param.param.name); });

TEST_F(ListFileTest, SaveWritesEveryCellWithCrLfAndLoadsBackTheSame) {
    setRows({{"/psp/uno.iso", "/psp/uno.dax"}, {"/psp/dos dos.iso", "/psp/dos.dax"}});
    std::string path = (dir / "lista.lvt").string();
    // The queued path is what the save dialog returns; the test then checks the dialog's name and
    // its suggested file name.
    host.fileAnswers.push_back(path);
    form.BotonSaveLVT.click();
    EXPECT_EQ(content(path),
              "/psp/uno.iso\r\n/psp/uno.dax\r\n/psp/dos dos.iso\r\n/psp/dos.dax\r\n");
    EXPECT_EQ(host.fileDialogs.at(0).name, "SaveLVT");
    EXPECT_EQ(host.fileDialogs.at(0).presetFileName, "lista1");
    // Clearing the grid to one empty row before loading proves that the rows come from the file.
    setRows({{"", ""}});
    form.CargarLista(path);
    EXPECT_EQ(rows(),
              (Rows{{"/psp/uno.iso", "/psp/uno.dax"}, {"/psp/dos dos.iso", "/psp/dos.dax"}}));
    host.fileAnswers.push_back(path);
    form.BotonSaveLVT.click();  // replaces without asking
    // Four lines after a second save into the same path means the file was replaced, not appended
    // to. The empty message list shows no overwrite question was asked.
    EXPECT_EQ(listFileLines(content(path)).size(), 4u);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(ListFileTest, ANameWithoutExtensionIsSavedWithLvt) {
    host.fileAnswers.push_back((dir / "mis juegos").string());
    form.BotonSaveLVT.click();
    EXPECT_TRUE(std::filesystem::exists(dir / "mis juegos.lvt"));
}

TEST_F(ListFileTest, SavingAnEmptyListSaysSoAndShowsNoDialog) {
    // An empty first cell makes the list count as empty even though other cells hold text, so no
    // dialog opens and one message is shown.
    setRows({{"", "x"}, {"y", "z"}});
    form.BotonSaveLVT.click();
    EXPECT_TRUE(host.fileDialogs.empty());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "Lista de Procesos");
    EXPECT_EQ(host.messages[0].text, "La lista de procesos esta vacia");
}

#ifndef _WIN32  // the file-size limit that makes the write fail is POSIX's
TEST_F(ListFileTest, AFailedSaveLeavesTheOldFileAndNamesIt) {
    std::string path = write("lista.lvt", "viejo\r\nviejo.dax\r\n");
    // A 100-character cell makes the save exceed the 16-byte file-size limit, so the write fails
    // partway.
    setRows({{std::string(100, 'x'), "y"}});
    host.fileAnswers.push_back(path);
    bool handled = true;
    test::withFileSizeLimit(16,
                            [&] { handled = dispatch(host, [&] { form.BotonSaveLVT.click(); }); });
    EXPECT_FALSE(handled);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0].rfind("Cannot create file \"" + path + "\". ", 0), 0u)
        << host.errors[0];
    // The old bytes survive and the folder holds only lista.lvt, so a failed save neither
    // truncates the target nor leaves another file behind.
    EXPECT_EQ(content(path), "viejo\r\nviejo.dax\r\n");
    EXPECT_EQ(test::folderEntries(dir.path()), std::vector<std::string>{"lista.lvt"});
}
#endif

TEST_F(ListFileTest, SavingIntoAMissingFolderNamesTheFile) {
    std::string path = (dir / "no" / "lista.lvt").string();
    host.fileAnswers.push_back(path);
    // A path inside a folder that does not exist fails the save, and the error text must contain
    // the full path.
    EXPECT_FALSE(dispatch(host, [&] { form.BotonSaveLVT.click(); }));
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_NE(host.errors[0].find(path), std::string::npos);
}

TEST_F(ListFileTest, AnUnreadableFileChangesNothingAndLeavesTheListHidden) {
    host.fileAnswers.push_back((dir / "nada.lvt").string());
    bool handled = dispatch(host, [&] { form.botonOpenLVT.click(); });
    EXPECT_FALSE(handled);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_NE(host.errors[0].find("nada.lvt"), std::string::npos);
    // Five rows left means the failed open changed no cell, and the batch list stays unticked.
    EXPECT_EQ(rows().size(), 5u);
    EXPECT_FALSE(form.usarlotes.checked());
}

TEST_F(ListFileTest, OpeningShowsTheListEvenWhenCancelled) {
    // No answer is queued, so this open is cancelled, yet usarlotes still gets ticked and
    // PaneLotes expanded.
    form.botonOpenLVT.click();
    EXPECT_EQ(host.fileDialogs.at(0).name, "OpenLVT");
    EXPECT_TRUE(form.usarlotes.checked());
    EXPECT_FALSE(form.PaneLotes.collapsed());
    host.fileAnswers.push_back(write("dos.lvt", "p\r\nq\r\n"));
    form.botonOpenLVT.click();
    EXPECT_EQ(rows(), (Rows{{"p", "q"}}));
}

}  // namespace
}  // namespace vz
