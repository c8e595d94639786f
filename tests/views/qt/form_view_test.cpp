/*
 * Tests the Qt side of the program's forms: FormView builds the widgets of a form model, and
 * QtHost shows modal windows and file dialogs. Most tests create a TPrincipal with a scripted host
 * and fake system, wrap it in a FormView, and reach each Qt widget through widgetFor under the
 * model's control name. Changes travel both ways: widget clicks and keys reach the model and its
 * handlers, and model setters reach the widgets. The QtHost tests queue a zero-delay timer before
 * each blocking call, because the call returns only once the dialog it opens has been closed.
 */
#include "views/qt/form_view.h"
#include "views/qt/qt_host.h"

#include <gtest/gtest.h>
#include <qpa/qplatformwindow.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <filesystem>
#include <fstream>
#include <map>

#include "desktop/compatibility_page.h"
#include "jobs/progress_form.h"
#include "loader/formini.h"
#include "shell/principal.h"
#include "support/scripted_host.h"
#include "support/tool_support.h"
#include "views/qt/application.h"
#include "views/qt/style.h"
#include "views/qt/text.h"

namespace vz {

using namespace Qt::StringLiterals;
namespace {

// Fixture with the main form created and visible and wrapped in a view whose tray callback calls
// MinimizaralTray1Click.
class FormViewTest : public testing::Test {
  protected:
    FormViewTest() {
        form.create("");
        form.setVisible(true);
    }
    template <class W>
    W* widget(const std::string& name) {
        // A missing widget, or one of another type, is recorded as a failure naming it, and null
        // is returned.
        auto* found = qobject_cast<W*>(view.widgetFor(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    test::ScriptedHost host;
    test::FakeSystem system;
    TPrincipal form{host, system};
    FormView view{form, host, [this] { form.MinimizaralTray1Click(); }};
};

// The line of where the output loads is longer than its panel at first start.
TEST_F(FormViewTest, AStatusPanelTooNarrowForItsTextIsReadWholeInItsTooltip) {
    // The first panel's text is cut to fit and ends in an ellipsis, and the whole line goes to its
    // tooltip; a shorter text later shows whole with no tooltip.
    auto panels = widget<QWidget>("suiStatusBar1")->findChildren<QLabel*>();
    ASSERT_EQ(panels.size(), 3);
    // Sorting by x puts the labels in their order on screen, whatever order findChildren returns
    // them in.
    std::sort(panels.begin(), panels.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
    const QString line = toQt(form.suiStatusBar1.panels()[0].text);
    EXPECT_TRUE(panels[0]->text().endsWith(u"…"_s)) << panels[0]->text().toStdString();
    // chopped(1) removes the ellipsis, leaving a prefix of the full line.
    EXPECT_TRUE(line.startsWith(panels[0]->text().chopped(1)));
    EXPECT_LE(panels[0]->fontMetrics().horizontalAdvance(panels[0]->text()), 280);
    EXPECT_EQ(panels[0]->toolTip(), line);
    EXPECT_EQ(panels[1]->text(), u"v2.5"_s);
    EXPECT_TRUE(panels[1]->toolTip().isEmpty()) << "a text that fits needs none";

    form.formatocso.click();
    panels = widget<QWidget>("suiStatusBar1")->findChildren<QLabel*>();
    std::sort(panels.begin(), panels.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
    EXPECT_EQ(panels[0]->text(), u"CSO: se lee en PPSSPP, ARK-4, PS Vita y PRO"_s);
    EXPECT_TRUE(panels[0]->toolTip().isEmpty());
}

TEST_F(FormViewTest, ClientSizeAndBoundsFollowTheInventory) {
    EXPECT_EQ(view.size(), QSize(448, 475));
    // Equal minimum and maximum sizes, together with no maximize button, fix the window's size.
    EXPECT_EQ(view.minimumSize(), view.maximumSize());
    EXPECT_EQ(widget<QWidget>("suiGroupBox4")->geometry(), QRect(8, 156, 433, 113));
    EXPECT_EQ(widget<QWidget>("Iniciar")->geometry(), QRect(368, 424, 73, 25));
    EXPECT_EQ(widget<QWidget>("editiso")->width(), 286);
    EXPECT_EQ(widget<QWidget>("suiStatusBar1")->geometry(), QRect(0, 456, 448, 19));
    EXPECT_FALSE(view.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(FormViewTest, AClickOnAWidgetReachesTheModelAndRunsTheHandler) {
    int clicks = 0;
    form.ApagaWindows.onClick = [&] { ++clicks; };
    // A widget click updates the model's checked state and runs onClick once.
    widget<QCheckBox>("ApagaWindows")->click();
    EXPECT_TRUE(form.ApagaWindows.checked());
    EXPECT_EQ(clicks, 1);

    int modeClicks = 0;
    form.mdes.onClick = [&] { ++modeClicks; };
    widget<QRadioButton>("mdes")->click();
    EXPECT_TRUE(form.mdes.checked());
    EXPECT_FALSE(form.mcom.checked());
    EXPECT_FALSE(widget<QRadioButton>("mcom")->isChecked());
    // A second click on a radio button that is already checked leaves it checked and does not run
    // the handler again.
    widget<QRadioButton>("mdes")->click();
    EXPECT_EQ(modeClicks, 1);
    EXPECT_TRUE(widget<QRadioButton>("mdes")->isChecked());
}

TEST_F(FormViewTest, AModelChangeReachesTheWidget) {
    form.Label1.setCaption("Entrada (Archivo DAX):");
    form.editiso.setText("/tmp/juego.iso");
    form.crealog.setEnabled(false);
    form.addlote.setVisible(true);
    form.pausaresumen.setCaptionColour(CaptionColour::GrayText);
    EXPECT_EQ(widget<QLabel>("Label1")->text(), u"Entrada (Archivo DAX):"_s);
    EXPECT_EQ(widget<QLineEdit>("editiso")->text(), u"/tmp/juego.iso"_s);
    EXPECT_FALSE(widget<QWidget>("crealog")->isEnabled());
    EXPECT_TRUE(widget<QWidget>("addlote")->isVisibleTo(&view));
    // GrayText comes out as the colour (128, 128, 128).
    EXPECT_EQ(widget<QWidget>("pausaresumen")->palette().color(QPalette::WindowText),
              QColor(128, 128, 128));
}

TEST_F(FormViewTest, TheListPanelFoldsToItsCaptionBar) {
    auto* panel = widget<QWidget>("PaneLotes");
    // Folded, the panel is only its caption bar high; unfolded it is 153 pixels; its own button
    // writes the collapsed state back to the model.
    EXPECT_EQ(panel->height(), CollapsiblePanel::kCaptionBarHeight);
    form.PaneLotes.setCollapsed(false);
    EXPECT_EQ(panel->height(), 153);
    auto* button = panel->findChild<QToolButton*>(u"collapseButton"_s);
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_TRUE(form.PaneLotes.collapsed());
}

TEST_F(FormViewTest, TheGridShowsTheModelsRows) {
    auto* grid = widget<QTableView>("suiStringGrid1");
    form.suiStringGrid1.setRowCount(3);
    // setCell takes the column first: setCell(1, 2, ...) shows up at model index (2, 1), row 2,
    // column 1.
    form.suiStringGrid1.setCell(1, 2, "salida.dax");
    QCoreApplication::processEvents();
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(grid->model()->index(2, 1).data().toString(), u"salida.dax"_s);
    // The grid cannot be edited, and a row selected in the view becomes the model's current row.
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    grid->selectRow(2);
    EXPECT_EQ(form.suiStringGrid1.row(), 2);
}

TEST_F(FormViewTest, TypedLettersNeverReachTheLevelOrFrameBox) {
    // Letters and '-' are rejected in the frame box, Delete still removes a character, and a digit
    // typed over a selection replaces it.
    auto* frame = widget<QLineEdit>("editframe");
    frame->setFocus();
    frame->setCursorPosition(4);
    QTest::keyClicks(frame, u"ab-"_s);
    QTest::keyClick(frame, Qt::Key_Backspace);
    EXPECT_EQ(form.editframe.text(), "8192");
    EXPECT_EQ(frame->text(), u"8192"_s);
    frame->setCursorPosition(0);
    QTest::keyClick(frame, Qt::Key_Delete);
    EXPECT_EQ(form.editframe.text(), "192") << "Delete is no typed character";
    frame->selectAll();
    QTest::keyClicks(frame, u"4"_s);
    EXPECT_EQ(form.editframe.text(), "4") << "a digit types over the selection";

    auto* level = widget<QComboBox>("suiComboBox1");
    // In the level box a letter is rejected, a digit replaces the selected text, and a second
    // digit is refused because the box takes one character.
    level->lineEdit()->setFocus();
    level->lineEdit()->selectAll();
    QTest::keyClicks(level->lineEdit(), u"x"_s);
    EXPECT_EQ(form.suiComboBox1.text(), "0");
    QTest::keyClicks(level->lineEdit(), u"7"_s);
    EXPECT_EQ(form.suiComboBox1.text(), "7");
    QTest::keyClicks(level->lineEdit(), u"8"_s);
    EXPECT_EQ(form.suiComboBox1.text(), "7") << "one character at most";
}

TEST_F(FormViewTest, KeysTypedIntoTheLevelBoxPassItsDigitFilter) {
    // Keys are sent to the combo box itself, the widget that holds focus, so the digit filter has
    // to act at that level too.
    auto* level = widget<QComboBox>("suiComboBox1");
    view.show();
    QApplication::setActiveWindow(&view);
    level->setFocus();
    // The window system delivers keys to the focus widget, the combo box, not its line edit.
    ASSERT_EQ(QApplication::focusWidget(), level);
    level->lineEdit()->end(false);
    QTest::keyClick(level, Qt::Key_Backspace);
    QTest::keyClicks(level, u"a-"_s);
    EXPECT_EQ(form.suiComboBox1.text(), "0");
    EXPECT_EQ(level->lineEdit()->text(), u"0"_s);
    level->lineEdit()->home(false);
    QTest::keyClick(level, Qt::Key_Delete);
    EXPECT_EQ(form.suiComboBox1.text(), "") << "Delete is no typed character";
    QTest::keyClicks(level, u"5"_s);
    EXPECT_EQ(form.suiComboBox1.text(), "5");
}

TEST_F(FormViewTest, AnEmptiedFrameBoxShowsZeroWhenLeft) {
    // A frame box left empty is set to "0" in both the model and the widget once focus moves away.
    auto* frame = widget<QLineEdit>("editframe");
    view.show();
    QApplication::setActiveWindow(&view);
    frame->setFocus();
    frame->selectAll();
    QTest::keyClick(frame, Qt::Key_Delete);
    EXPECT_EQ(form.editframe.text(), "");
    widget<QLineEdit>("editiso")->setFocus();
    EXPECT_EQ(form.editframe.text(), "0");
    EXPECT_EQ(frame->text(), u"0"_s);
}

TEST_F(FormViewTest, MenuBarHoldsTheMenusAndTheTrayButton) {
    // The tray button sits in the menu bar; clicking it runs the callback given to the view, which
    // hides the form and the view and shows the tray icon.
    QStringList titles;
    for (QAction* action : view.menuBar()->actions())
        titles << action->text();
    EXPECT_EQ(titles,
              (QStringList{u"&Archivo"_s, u"&Herramientas"_s, u"&Configuracion"_s, u"A&yuda"_s}));
    auto* trayButton = view.menuBar()->findChild<QToolButton*>(u"trayButton"_s);
    ASSERT_NE(trayButton, nullptr);
    EXPECT_EQ(trayButton->toolTip(), u"Minimize to System Tray"_s);
    trayButton->click();
    EXPECT_TRUE(form.FormTrayIcon1.visible());
    EXPECT_FALSE(form.visible());
    EXPECT_FALSE(view.isVisible());
}

TEST_F(FormViewTest, HiddenMenuItemsAreNotShownAndMarksFollowTheModel) {
    // The first Archivo item is hidden, and the mark on the Configuracion item follows the model
    // in both directions.
    QMenu* archivo = view.menuBar()->actions().at(0)->menu();
    ASSERT_NE(archivo, nullptr);
    EXPECT_FALSE(archivo->actions().at(0)->isVisible());  // Asistente1
    QMenu* configuracion = view.menuBar()->actions().at(2)->menu();
    QAction* asociado = configuracion->actions().at(3);
    EXPECT_EQ(asociado->text(), u"&Asociado a *.ISO, *.DAX y *.CSO"_s);
    form.Menucontextual1.setChecked(true);
    EXPECT_TRUE(asociado->isChecked());
    asociado->trigger();  // the handler removes the associations and clears the mark
    EXPECT_FALSE(form.Menucontextual1.checked());
    EXPECT_FALSE(asociado->isChecked());
    EXPECT_EQ(system.desktopRegistrations.back(), "unregister");
}

// The ZSO choice through the view: its mark, the captions and names it changes, and the
// setting kept across a restart, with no control moved.
TEST(ZsoChoiceView, TheMenuItemTurnsTheCsoChoiceIntoZsoAndIsKept) {
    // The form and view live in an inner block; closing the view there saves the settings, which a
    // second form reads back after the restart.
    test::TempDir dir;
    test::ScriptedHost host;
    test::FakeSystem system;
    system.executable = (dir / "vortel").string();
    {
        TPrincipal form(host, system);
        form.create("");
        form.setVisible(true);
        FormView view(form, host);
        QMenu* configuracion = view.menuBar()->actions().at(2)->menu();
        QAction* usarZso = configuracion->actions().at(4);
        ASSERT_EQ(usarZso->text(), u"Usar &ZSO (LZ4) en lugar de CSO"_s);
        auto* cso = qobject_cast<QRadioButton*>(view.widgetFor("formatocso"));
        auto* label2 = qobject_cast<QLabel*>(view.widgetFor("Label2"));
        auto* mtrans = qobject_cast<QRadioButton*>(view.widgetFor("mtrans"));
        ASSERT_TRUE(cso && label2 && mtrans);
        // The caption changes while the radio button keeps its geometry.
        const QRect where = cso->geometry();
        EXPECT_FALSE(usarZso->isChecked());
        usarZso->trigger();
        EXPECT_TRUE(usarZso->isChecked());
        EXPECT_EQ(cso->text(), u"*.ZSO"_s);
        EXPECT_EQ(cso->geometry(), where);
        EXPECT_EQ(mtrans->text(), u".ZSO -> .DAX"_s);
        cso->click();
        EXPECT_EQ(label2->text(), u"Salida (Archivo ZSO):"_s);
        EXPECT_EQ(mtrans->text(), u".DAX -> .ZSO"_s);
        // The queued answer is given to the dialog that SpeedButton1 opens, and the output name
        // derived from it takes the .zso extension.
        host.fileAnswers.push_back(std::string("/psp/juego.iso"));
        qobject_cast<QAbstractButton*>(view.widgetFor("SpeedButton1"))->click();
        EXPECT_EQ(qobject_cast<QLineEdit*>(view.widgetFor("editdax"))->text(), u"/psp/juego.zso"_s);
        EXPECT_TRUE(view.close());
    }
    // The second form is created but never shown; its view alone has to carry the stored choice.
    TPrincipal again(host, system);
    again.create("");
    FormView view(again, host);
    QAction* usarZso = view.menuBar()->actions().at(2)->menu()->actions().at(4);
    EXPECT_TRUE(usarZso->isChecked());
    EXPECT_EQ(qobject_cast<QRadioButton*>(view.widgetFor("formatocso"))->text(), u"*.ZSO"_s);
    EXPECT_EQ(qobject_cast<QLabel*>(view.widgetFor("Label2"))->text(), u"Salida (Archivo ZSO):"_s);
}

TEST(FormIniView, BuildsItsRowsAndSwallowsTypedCharacters) {
    test::ScriptedHost host;
    test::FakeSystem system;
    TPrincipal principal(host, system);
    Tformini formini(principal.editini);
    FormView view(formini, host);
    EXPECT_EQ(view.size(), QSize(274, 374));
    auto* mode = qobject_cast<QComboBox*>(view.widgetFor("combomode"));
    ASSERT_NE(mode, nullptr);
    // The mode box holds 13 entries, and typed letters leave its text as it was.
    EXPECT_EQ(mode->count(), 13);
    EXPECT_EQ(mode->currentText(), u"Direct Load"_s);
    QTest::keyClicks(mode->lineEdit(), u"abc"_s);
    EXPECT_EQ(formini.combomode.text(), "Direct Load");
    auto* off = qobject_cast<QRadioButton*>(view.widgetFor("radiobootOFF"));
    ASSERT_NE(off, nullptr);
    EXPECT_TRUE(off->isChecked());
    qobject_cast<QRadioButton*>(view.widgetFor("radiobootON"))->click();
    EXPECT_FALSE(off->isChecked());
    // Turning boot on clears the boot off button, while radiotablesOFF stays checked, so the two
    // pairs are separate groups.
    EXPECT_TRUE(formini.radiotablesOFF.checked());
}

// The compatibility list is read from its top; the results of a run follow their end.
TEST(MemoView, AWholeTextStartsAtItsTopAndAddedLinesAreFollowed) {
    test::ScriptedHost host;
    std::vector<std::string> page;
    // Eighty lines are more than the memo shows at once, so its scroll bar gets a range.
    for (int i = 0; i < 80; ++i)
        page.push_back("línea " + std::to_string(i));
    TCompatibilidad list;
    FormView listView(list, host);
    listView.show();
    list.memoLista.setLines(page);
    auto* text = qobject_cast<QPlainTextEdit*>(listView.widgetFor("memoLista"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->blockCount(), 80);
    EXPECT_GT(text->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(text->verticalScrollBar()->value(), 0);
    // setLines replaces the text, while addLine adds a line and scrolls to the end.
    list.memoLista.setLines({"otra"});
    EXPECT_EQ(text->toPlainText(), u"otra"_s) << "replaced, not added to";

    TProgreso progress;
    FormView progressView(progress, host);
    progressView.show();
    for (const std::string& line : page)
        progress.memoResultados.addLine(line);
    auto* results = qobject_cast<QPlainTextEdit*>(progressView.widgetFor("memoResultados"));
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->verticalScrollBar()->value(), results->verticalScrollBar()->maximum());
    EXPECT_GT(results->verticalScrollBar()->maximum(), 0);
}

TEST_F(FormViewTest, TheFramesCloseButtonRunsFormCloseAndTheSaveErrorKeepsItOpen) {
    view.show();
    form.editframe.setText("");
    // An emptied frame field makes the close fail with one error and leaves the form open; with a
    // value back, the close succeeds and writes the settings file.
    EXPECT_FALSE(view.close()) << "an emptied frame field stops the close";
    EXPECT_EQ(host.errors.size(), 1u);
    EXPECT_FALSE(form.closed());
    form.editframe.setText("8192");
    EXPECT_TRUE(view.close());
    EXPECT_TRUE(form.closed());
    EXPECT_TRUE(std::filesystem::exists(form.settingsPath()));
}

TEST(QtHostModal, TheConfigurationWindowWritesOnOkAndCanBeShownAgain) {
    test::TempDir dir;
    QtHost host;
    test::FakeSystem system;
    TPrincipal principal(host, system);
    Tformini formini(principal.editini);
    principal.editini.setText((dir / "juego.ini").string());
    // Shown twice: each time a queued click on botonini closes the window, the .ini file must
    // exist, and it is deleted so the next pass has to write it again.
    for (int showing = 0; showing < 2; ++showing) {
        // The timer is queued before showModal blocks and fires inside the modal loop, where the
        // configuration window is the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* ok = qobject_cast<QPushButton*>(
                QApplication::activeModalWidget()->findChild<QWidget*>(u"botonini"_s));
            ASSERT_NE(ok, nullptr);
            ok->click();
        });
        host.showModal(formini);
        EXPECT_FALSE(formini.visible());
        EXPECT_TRUE(std::filesystem::exists(dir / "juego.ini")) << showing;
        std::filesystem::remove(dir / "juego.ini");
    }
}

}  // namespace
}  // namespace vz

namespace vz {
namespace {

TEST(LevelBoxView, AStoredLevelShowsWholeAndIsSavedAsStored) {
    test::TempDir dir;
    test::ScriptedHost host;
    test::FakeSystem system;
    system.executable = (dir / "vortel").string();
    // Written before the form is built, so create() reads the two-character level 12.
    std::ofstream(dir / "vortelcfg.ini") << "[CONFIGURACION]\r\nNivelCompresion=12\r\n";
    TPrincipal form(host, system);
    form.create("");
    form.setVisible(true);
    FormView view(form, host);
    view.show();
    QApplication::setActiveWindow(&view);
    auto* level = qobject_cast<QComboBox*>(view.widgetFor("suiComboBox1"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->lineEdit()->text(), u"12"_s);
    level->setFocus();
    level->lineEdit()->end(false);
    QTest::keyClicks(level, u"3"_s);
    // The one-character limit applies to typing and does not cut a stored value.
    EXPECT_EQ(level->lineEdit()->text(), u"12"_s) << "typing stays limited to one character";
    view.widgetFor("editiso")->setFocus();
    EXPECT_TRUE(view.close());
    // Read in binary so the check sees the CRLF line end as saved.
    std::ifstream in(dir / "vortelcfg.ini", std::ios::binary);
    std::string saved((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(saved.find("NivelCompresion=12\r\n"), std::string::npos) << saved;
}

TEST(QtHostFileDialog, OpensInTheFolderLastUsedUnlessThePresetNamesOne) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "usada");
    std::filesystem::create_directory(dir / "propuesta");
    QtHost host;
    FileDialog dialog(host, {.name = "IsoDialog", .title = "Seleccionar ISO..."});
    // recall always answers the "usada" folder and remember stores nothing, so the first dialog
    // opens in "usada"; once fileName names a file in "propuesta", that folder is used instead.
    dialog.keepFolders({.recall = [&](const std::string&) { return (dir / "usada").string(); },
                        .remember = [](const std::string&, const std::string&) {}},
                       "Entradas");
    std::vector<std::string> shown;
    // Queued before each execute: it records the folder the dialog opened in and rejects it, so
    // execute returns false.
    auto readFolder = [&] {
        QTimer::singleShot(0, [&] {
            auto* qt = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(qt, nullptr);
            shown.push_back(fromQt(qt->directory().absolutePath()));
            qt->reject();
        });
    };
    readFolder();
    EXPECT_FALSE(dialog.execute());
    dialog.fileName = (dir / "propuesta" / "juego.iso").string();
    readFolder();
    EXPECT_FALSE(dialog.execute());
    EXPECT_EQ(shown,
              (std::vector<std::string>{(dir / "usada").string(), (dir / "propuesta").string()}));
}

// Every caption that the mode and the format change shows whole: nothing wider than its
// control and no control over another, in each of the six states, with CSO and with ZSO.
TEST(CaptionsView, EveryStateShowsItsCaptionsWhole) {
    // The light style is applied first, so size hints are measured in that style.
    applyLightStyle(*qApp);
    test::ScriptedHost host;
    test::FakeSystem system;
    TPrincipal form(host, system);
    FormView view(form, host);
    // Two choices, two formats and three modes give 12 states, and five captions are checked in
    // each.
    for (bool zso : {false, true}) {
        // The menu item is clicked only when its state differs from the one wanted, since each
        // click toggles it.
        if (form.usarZso.checked() != zso)
            form.usarZso.click();
        for (RadioButton* format : {&form.formatodax, &form.formatocso}) {
            for (RadioButton* mode : {&form.mcom, &form.mdes, &form.mtrans}) {
                format->click();
                mode->click();
                for (const char* name :
                     {"Label1", "Label2", "BorrarIsoFin", "mtrans", "formatocso"}) {
                    QWidget* shown = view.widgetFor(name);
                    ASSERT_NE(shown, nullptr) << name;
                    SCOPED_TRACE(format->caption() + " " + mode->caption() + " " + name + ": " +
                                 fromQt(shown->property("text").toString()));
                    EXPECT_LE(shown->sizeHint().width(), shown->width());
                    for (QWidget* sibling : shown->parentWidget()->findChildren<QWidget*>(
                             QString(), Qt::FindDirectChildrenOnly)) {
                        // Hidden siblings are skipped; every other direct child of the same parent
                        // must not overlap.
                        if (sibling != shown && !sibling->isHidden()) {
                            EXPECT_FALSE(shown->geometry().intersects(sibling->geometry()))
                                << fromQt(sibling->objectName());
                        }
                    }
                }
            }
        }
    }
}

// The window system's rule for titles: the toolkit appends the application's display name,
// when one is set, to every title that does not end with it.
struct WindowSystemTitle : QPlatformWindow {
    using QPlatformWindow::formatWindowTitle;
};

// Deriving from QPlatformWindow gives access to its protected formatWindowTitle, which works out
// the title as shown using an em dash separator.
QString titleShown(const QWidget* window) {
    return WindowSystemTitle::formatWindowTitle(window->windowTitle(), u" \u2014 "_s);
}

// What a dialog says on its buttons and labels.
QStringList textsOf(const QWidget* dialog) {
    // Ampersands are removed so that mnemonic markers do not hide texts such as "Cancelar".
    QStringList texts;
    for (const auto* button : dialog->findChildren<QAbstractButton*>())
        texts << button->text().remove(u'&');
    for (const auto* label : dialog->findChildren<QLabel*>())
        texts << label->text().remove(u'&');
    return texts;
}

TEST(ApplicationSetUp, WindowsCarryTheirOwnTitlesAndDialogsSpeakSpanish) {
    // The main window's title must show unchanged; each dialog must carry its own title, while the
    // error box carries the host's title.
    setUpApplication(*qApp);
    QtHost host;
    host.setTitle(u":: Vortel Zaduvuv ::"_s);
    test::FakeSystem system;
    TPrincipal principal(host, system);
    Tformini formini(principal.editini);
    FormView window(principal, host);
    host.setMainWindow(&window);
    EXPECT_EQ(titleShown(&window), u":: Vortel Zaduvuv ::"_s);

    std::vector<std::string> titles;
    QStringList fileDialogTexts;
    auto closeTheDialog = [&](bool readTexts) {
        // readTexts is captured by value because closeTheDialog has returned before the timer
        // fires.
        QTimer::singleShot(0, [&, readTexts] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            titles.push_back(fromQt(titleShown(dialog)));
            if (readTexts)
                fileDialogTexts = textsOf(dialog);
            dialog->close();
        });
    };
    // A close is queued before each blocking call, one per dialog, so titles fill up in the order
    // the calls are made.
    closeTheDialog(false);
    host.showModal(formini);
    closeTheDialog(true);
    EXPECT_FALSE(host.runFileDialog(principal.IsoDialog));
    closeTheDialog(false);
    principal.MiMensaje.show("Introducir Datos", "texto", MessageIcon::Warning, 1);
    closeTheDialog(false);
    host.reportError("error");
    EXPECT_EQ(titles,
              (std::vector<std::string>{" :: Archivo de Configuracion .INI", "Seleccionar ISO...",
                                        "Introducir Datos", ":: Vortel Zaduvuv ::"}));
    // The file dialog must show "Cancelar" and none of the English texts listed below.
    EXPECT_TRUE(fileDialogTexts.contains(u"Cancelar"_s)) << fromQt(fileDialogTexts.join(u'|'));
    for (const QString& english :
         {u"Cancel"_s, u"Open"_s, u"File name:"_s, u"Look in:"_s, u"Files of type:"_s}) {
        EXPECT_FALSE(fileDialogTexts.contains(english)) << fromQt(english);
    }
}

TEST(ApplicationSetUp, TheFileListNamesFoldersAndDatesInSpanish) {
    setUpApplication(*qApp);
    test::TempDir dir;
    std::filesystem::create_directory(dir / "juegos");
    std::ofstream(dir / "juego.iso") << "x";
    // The expected date is the file's modification time formatted in the Spanish short format.
    const QString modified =
        QLocale(QLocale::Spanish, QLocale::Spain)
            .toString(QFileInfo(toQt((dir / "juego.iso").string())).lastModified(),
                      QLocale::ShortFormat);
    const bool desktopSpanish =
        QLocale(QLocale::system().uiLanguages().value(0)).language() == QLocale::Spanish;
    QtHost host;
    // An open dialog, always the toolkit's, and a save dialog, the desktop's where it speaks
    // Spanish.
    for (auto kind : {FileDialog::Kind::Open, FileDialog::Kind::Save}) {
        FileDialog dialog(host, {.name = "Lista", .kind = kind, .title = "Lista"});
        dialog.fileName = (dir / "juego.iso").string();
        // Kind and date by name: the list may not be sorted yet when its rows are there.
        std::map<std::string, std::pair<std::string, std::string>> kindAndDate;
        QTimer::singleShot(0, [&] {
            auto* qt = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(qt, nullptr);
            // The dialog either is the toolkit's own or belongs to a desktop that speaks Spanish.
            EXPECT_TRUE(qt->testOption(QFileDialog::DontUseNativeDialog) || desktopSpanish)
                << "a desktop that does not speak Spanish does not show its own dialog";
            auto* list = qt->findChild<QTreeView*>(u"treeView"_s);
            ASSERT_NE(list, nullptr);
            QAbstractItemModel* files = list->model();
            // Waits until the folder's two entries, the subfolder and the file, are listed.
            EXPECT_TRUE(QTest::qWaitFor([&] { return files->rowCount(list->rootIndex()) == 2; }));
            for (int row = 0; row < files->rowCount(list->rootIndex()); ++row) {
                auto cell = [&](int column) {
                    return fromQt(files->index(row, column, list->rootIndex()).data().toString());
                };
                // Column 2 holds the kind and column 3 the date; both are stored by name because
                // rows can appear before sorting.
                kindAndDate[cell(0)] = {cell(2), cell(3)};
            }
            qt->reject();
        });
        EXPECT_FALSE(dialog.execute());
        ASSERT_EQ(kindAndDate.size(), 2u);
        EXPECT_EQ(kindAndDate["juegos"].first, "Carpeta");
        EXPECT_EQ(kindAndDate["juego.iso"].second, fromQt(modified));
    }
}

}  // namespace
}  // namespace vz
