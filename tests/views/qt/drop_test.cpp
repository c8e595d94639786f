// Files and folders dropped on the window, delivered as the window system delivers them: to
// the window, at the place of the widget they were dropped on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTableView>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "loader/formini.h"
#include "shell/principal.h"
#include "support/scripted_host.h"
#include "support/scripted_tool.h"
#include "support/tool_support.h"
#include "views/qt/form_view.h"
#include "views/qt/text.h"

namespace vz {
namespace {

namespace fs = std::filesystem;

// Fixture that fills a temporary folder with one-byte game files, a list file and an "isos"
// folder, then creates and shows the main form and its view. Members are built in declaration
// order, so the folder, host and fake system exist before the form that takes them, and the form
// exists before the view that wraps it.
class DropView : public testing::Test {
  protected:
    DropView() {
        // Pointing the program path into the temporary folder keeps the settings the form reads
        // and writes beside the program inside that folder.
        system.executable = (dir / "vortel").string();
        for (const char* name : {"juego.iso", "juego.dax", "juego.cso", "otro.iso", "notas.txt"})
            std::ofstream(dir / name) << "x";
        // Written in binary so the CRLF line ends reach the disk as they are; the two lines become
        // one grid row, with a.iso as input and a.dax as output.
        std::ofstream(dir / "lista.lvt", std::ios::binary) << "a.iso\r\na.dax\r\n";
        // b.iso is written before a.iso and a .txt file sits beside them, so the folder test sees
        // that rows come out sorted by name and that the .txt file makes no row.
        fs::create_directory(dir / "isos");
        for (const char* name : {"b.iso", "a.iso", "a.txt"})
            std::ofstream(dir / "isos" / name) << "x";
        test::dismissNcNotice(dir.path());  // the settings beside the program
        form.create("");
        form.setVisible(true);
        // The view is shown before any drop because drop sends its events to view.windowHandle(),
        // which Qt creates only once the window exists.
        view.show();
    }
    std::string at(const std::string& name) const {
        // Paths are made preferred so they match the texts the form puts in its fields and grid
        // cells; at("isos/a.iso") comes out with backslashes on Windows.
        return (dir.path() / name).make_preferred().string();
    }
    QWidget* widget(const char* name) const { return view.widgetFor(name); }

    // A file manager's drag: the files as URLs, and as text for fields that take text.
    bool drop(QWidget* target, const std::vector<std::string>& names) {
        // Both events go to the QWindow rather than the widget, so Qt itself finds the widget
        // under the point. It returns false when the drag entry is refused, and otherwise whether
        // the drop was accepted.
        QList<QUrl> urls;
        QStringList lines;
        for (const std::string& name : names) {
            urls << QUrl::fromLocalFile(toQt(at(name)));
            // The text form holds file URLs, one per line, so a text field that accepted the drag
            // would receive these URLs.
            lines << urls.back().toString();
        }
        QMimeData mime;
        mime.setUrls(urls);
        mime.setText(lines.join(u'\n'));
        // The target's centre is mapped into the top-level view, whose client area is the window
        // the events are delivered to.
        QPoint place = target->mapTo(&view, target->rect().center());
        QDragEnterEvent enter(place, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.windowHandle(), &enter);
        // Qt delivers no drop after a refused entry, so the helper stops here and the caller's
        // ASSERT_TRUE fails.
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(place), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.windowHandle(), &dropped);
        return dropped.isAccepted();
    }

    test::TempDir dir;
    test::ScriptedHost host;
    test::FakeSystem system;
    TPrincipal form{host, system};
    FormView view{form, host};
};

// One case per file kind: the file dropped on Image1 and the check it must pass on the form
// afterwards.
struct OneFile {
    const char* name;
    std::function<void(TPrincipal&)> check;
};

class OneFileDropped : public DropView, public testing::WithParamInterface<OneFile> {};

TEST_P(OneFileDropped, OpensAsAtStart) {
    // Each case also requires that the drop shows no message.
    ASSERT_TRUE(drop(widget("Image1"), {GetParam().name}));
    GetParam().check(form);
    EXPECT_TRUE(host.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, OneFileDropped,
                         testing::Values(OneFile{"juego.iso",
                                                 [](TPrincipal& f) {
                                                     // An ISO selects compression and fills the output
                                                     // field with a name that contains juego.dax.
                                                     EXPECT_TRUE(f.mcom.checked());
                                                     EXPECT_NE(f.editdax.text().find("juego.dax"),
                                                               std::string::npos);
                                                 }},
                                         OneFile{"juego.dax",
                                                 [](TPrincipal& f) {
                                                     EXPECT_TRUE(f.mdes.checked());
                                                     EXPECT_TRUE(f.formatodax.checked());
                                                 }},
                                         OneFile{"juego.cso",
                                                 [](TPrincipal& f) {
                                                     EXPECT_TRUE(f.mdes.checked());
                                                     EXPECT_TRUE(f.formatocso.checked());
                                                 }},
                                         OneFile{"lista.lvt",
                                                 [](TPrincipal& f) {
                                                     // Dropping the list fills the grid; cell(1, 0) is
                                                     // its second column, the output name a.dax.
                                                     EXPECT_TRUE(f.usarlotes.checked());
                                                     EXPECT_EQ(f.suiStringGrid1.cell(1, 0),
                                                               "a.dax");
                                                 }}),
                         [](const testing::TestParamInfo<OneFile>& param) {
                             // Names each case by its extension without the dot, so "juego.iso"
                             // gives "iso" and "lista.lvt" gives "lvt"; every case has a different
                             // extension, so the names are unique.
                             return fs::path(param.param.name).extension().string().substr(1);
                         });

// One file dropped whatever the window was set to: the job it makes, and the tool that
// "Iniciar" then runs on it.
struct ModeCase {
    const char* name;
    const char* file;
    // Puts the form into a mode or format before the drop.
    std::function<void(TPrincipal&)> before;
    bool compress;  // else decompress
    bool dax;       // the format afterwards
    // Expected output name relative to the temporary folder, compared through at().
    const char* output;
    const char* log;   // "" when the job has none
    const char* tool;  // the program "Iniciar" starts first
};

class OneFileSetsTheMode : public DropView, public testing::WithParamInterface<ModeCase> {
  protected:
    // Tool starts go to ScriptedTools, so "Iniciar" records the command line and runs no program.
    OneFileSetsTheMode() {
        system.toolStarter = [this](const CommandLine& line, ToolEvents events) {
            return tools.start(line, std::move(events));
        };
    }
    test::ScriptedTools tools;
};

TEST_P(OneFileSetsTheMode, AsOpeningItAtStart) {
    const ModeCase& c = GetParam();
    c.before(form);
    ASSERT_TRUE(drop(widget("editdax"), {c.file}));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(form.mcom.checked(), c.compress);
    EXPECT_EQ(form.mdes.checked(), !c.compress);
    EXPECT_EQ(form.formatodax.checked(), c.dax);
    EXPECT_EQ(form.editiso.text(), at(c.file));
    EXPECT_EQ(form.editdax.text(), at(c.output));
    // An empty log string means the log field must stay empty; otherwise its full path is
    // expected.
    EXPECT_EQ(form.editlog.text(), *c.log ? at(c.log) : "");

    form.pausaresumen.setChecked(false);
    form.Iniciar.click();
    // Exactly one tool start is expected, and its program must be c.tool.
    ASSERT_EQ(tools.count(), 1u);
    const CommandLine& line = tools.last().line;
    EXPECT_EQ(tools.programs(), std::vector<std::string>{c.tool});
    ASSERT_GE(line.arguments.size(), 2u);
    // The input and output are the last two arguments, in that order.
    EXPECT_EQ(line.arguments.end()[-2], at(c.file));
    EXPECT_EQ(line.arguments.end()[-1], at(c.output));
    // For DAX jobs decompression is detected by a "-d" anywhere among the arguments; for CSO jobs
    // by a first argument of "0".
    const bool decompresses = c.dax ? std::find(line.arguments.begin(), line.arguments.end(),
                                                "-d") != line.arguments.end()
                                    : line.arguments.front() == "0";
    EXPECT_EQ(decompresses, !c.compress) << line.text;
    // The scripted tool ends with code 0 and the posted work is run, so the job finishes inside
    // the test.
    tools.end(0);
    host.runPosted();
}

// Shared by one table case and by the list test, both of which start from decompressing CSO.
void descomprimirCso(TPrincipal& f) {
    f.formatocso.setChecked(true);
    f.mdes.setChecked(true);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OneFileSetsTheMode,
    testing::Values(ModeCase{"iso_in_descomprimir_dax", "juego.iso",
                             [](TPrincipal& f) { f.mdes.setChecked(true); }, true, true,
                             "juego.dax", "juego.txt", "daxcr"},
                    ModeCase{"iso_in_descomprimir_cso_keeps_cso", "juego.iso", descomprimirCso,
                             true, false, "juego.cso", "", "ciso"},
                    ModeCase{"iso_in_conversion_dax", "juego.iso",
                             [](TPrincipal& f) { f.mtrans.setChecked(true); }, true, true,
                             "juego.dax", "juego.txt", "daxcr"},
                    ModeCase{"iso_in_conversion_cso", "juego.iso",
                             [](TPrincipal& f) {
                                 f.formatocso.setChecked(true);
                                 f.mtrans.setChecked(true);
                             },
                             true, false, "juego.cso", "", "ciso"},
                    ModeCase{"iso_with_iso_dax_chosen", "juego.iso",
                             [](TPrincipal& f) { f.ISODAX1.click(); }, true, true, "juego.iso.dax",
                             "juego.txt", "daxcr"},
                    ModeCase{"iso_over_typed_fields", "juego.iso",
                             [](TPrincipal& f) {
                                 // Paths typed beforehand are replaced by the ones the drop
                                 // proposes.
                                 f.formatocso.setChecked(true);
                                 f.editiso.setText("/otro.iso");
                                 f.editdax.setText("/otro.cso");
                             },
                             true, false, "juego.cso", "", "ciso"},
                    ModeCase{"dax_in_comprimir_cso", "juego.dax",
                             [](TPrincipal& f) { f.formatocso.setChecked(true); }, false, true,
                             "juego.iso", "", "daxcr"},
                    ModeCase{"cso_in_conversion_dax", "juego.cso",
                             [](TPrincipal& f) { f.mtrans.setChecked(true); }, false, false,
                             "juego.iso", "", "ciso"}),
    [](const testing::TestParamInfo<ModeCase>& param) { return std::string(param.param.name); });

// A list dropped while decompressing CSO leaves both the mode and the format as they were.
TEST_F(DropView, AListDroppedInAnyModeKeepsTheModeAndFillsTheList) {
    descomprimirCso(form);
    ASSERT_TRUE(drop(widget("Image1"), {"lista.lvt"}));
    EXPECT_TRUE(form.mdes.checked());
    EXPECT_TRUE(form.formatocso.checked());
    EXPECT_EQ(test::gridRows(form.suiStringGrid1), (test::Rows{{"a.iso", "a.dax"}}));
}

TEST_F(DropView, SeveralFilesOnTheListPanelBecomeRows) {
    // The list panel is unfolded so the grid's viewport has room at the drop point.
    form.PaneLotes.setCollapsed(false);
    auto* grid = qobject_cast<QTableView*>(widget("suiStringGrid1"));
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(drop(grid->viewport(), {"juego.iso", "otro.iso"}));
    // Each dropped ISO becomes a row whose output is the same name with .dax, and list mode is
    // switched on.
    EXPECT_EQ(test::gridRows(form.suiStringGrid1),
              (test::Rows{{at("juego.iso"), at("juego.dax")}, {at("otro.iso"), at("otro.dax")}}));
    EXPECT_TRUE(form.usarlotes.checked());
    // The table view's row count is read only after pending events have run.
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->model()->rowCount(), 2);
}

// The field does not take the drop; the window does, and the folder expands into one row per ISO,
// sorted by name.
TEST_F(DropView, AFolderDroppedOnATextFieldIsTheWindowsAndBecomesRows) {
    auto* input = qobject_cast<QLineEdit*>(widget("editiso"));
    ASSERT_TRUE(drop(input, {"isos"}));
    EXPECT_EQ(fromQt(input->text()), "") << "the field does not take the files as text";
    EXPECT_EQ(
        test::gridRows(form.suiStringGrid1),
        (test::Rows{{at("isos/a.iso"), at("isos/a.dax")}, {at("isos/b.iso"), at("isos/b.dax")}}));
}

// Dropped on the status bar: the ISO becomes a row, and the single message names the .txt file.
TEST_F(DropView, AForeignFileInAMixIsNamedAndTheRestAdded) {
    ASSERT_TRUE(drop(widget("suiStatusBar1"), {"juego.iso", "notas.txt"}));
    EXPECT_EQ(test::gridRows(form.suiStringGrid1),
              (test::Rows{{at("juego.iso"), at("juego.dax")}}));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find(at("notas.txt")), std::string::npos);
}

// The loader form's view refuses drops, while the main view accepts them.
TEST_F(DropView, TheLoaderWindowTakesNoDrops) {
    Tformini formini(form.editini);
    FormView loader(formini, host);
    EXPECT_FALSE(loader.acceptDrops());
    EXPECT_TRUE(view.acceptDrops());
}

}  // namespace
}  // namespace vz
