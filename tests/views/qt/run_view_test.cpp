// A run through the real Qt host, offscreen, with stand-in tools the test drives: the progress
// window appears and follows the run, Cancelar stops the tool, the tray names the job, and the
// window has the keyboard back afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

#include "jobs/nc_warning.h"
#include "jobs/progress_form.h"
#include "shell/principal.h"
#include "support/scripted_host.h"
#include "support/scripted_tool.h"
#include "support/tool_support.h"
#include "views/qt/form_view.h"
#include "views/qt/qt_host.h"
#include "views/qt/tray_view.h"

namespace vz {
namespace {

// The window with a single DAX job filled in, its tools stand-ins the test drives; its user
// has asked not to be told of DAX with NC areas again, or is at the first start.
class RunWindow : public testing::Test {
  protected:
    explicit RunWindow(bool ncNoticeDismissed) {
        system.toolStarter = [this](const CommandLine& line, ToolEvents events) {
            return tools.start(line, std::move(events));
        };
        if (ncNoticeDismissed) {
            test::dismissNcNotice(system.configFolder);
        }
        form.create("");
        host.setMainWindow(&view);
        form.setVisible(true);
        form.pausaresumen.setChecked(false);
        form.editiso.setText("/tmp/juego.iso");
        form.editdax.setText("/tmp/juego.dax");
    }
    void say(const std::string& line) {
        tools.say(line);
        QCoreApplication::processEvents();
    }
    void end(int code) {
        tools.end(code);
        QCoreApplication::processEvents();
    }

    QtHost host;
    test::FakeSystem system;
    test::ScriptedTools tools;
    TPrincipal form{host, system};
    FormView view{form, host, [this] { form.MinimizaralTray1Click(); }};
    TrayView tray{form.FormTrayIcon1, host};
};

class RunViewTest : public RunWindow {
  protected:
    RunViewTest() : RunWindow(true) {}
    // The progress window's own widget, once the host has made it.
    template <class W>
    W* progressWidget(const char* name) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* progressView = dynamic_cast<FormView*>(top);
                progressView && top->objectName() == QLatin1String("TProgreso")) {
                return qobject_cast<W*>(progressView->widgetFor(name));
            }
        }
        return nullptr;
    }
};

TEST_F(RunViewTest, TheProgressWindowAppearsAndFollowsTheRun) {
    qobject_cast<QPushButton*>(view.widgetFor("Iniciar"))->click();
    auto* bar = progressWidget<QProgressBar>("barraProgreso");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->window()->isVisible());
    // Offscreen there is no notification area: the main window is minimised instead.
    EXPECT_TRUE(view.isMinimized() || !view.isVisible());
    EXPECT_EQ(progressWidget<QLabel>("labelEntrada")->text(), QStringLiteral("Entrada: juego.iso"));
    say("progress 30 100");
    EXPECT_EQ(bar->value(), 30);
    EXPECT_EQ(bar->text(), QStringLiteral("30 %"));
    EXPECT_EQ(progressWidget<QLabel>("labelDetalle")->text().left(4), QStringLiteral("30 %"));
    EXPECT_EQ(tray.icon().toolTip(), QStringLiteral("Trabajo 1 de 1: 30 %"));
    say("progress 75 100");
    EXPECT_EQ(bar->value(), 75);
    end(0);
    EXPECT_FALSE(bar->window()->isVisible());
    EXPECT_TRUE(view.isVisible());
}

TEST_F(RunViewTest, CancelarStopsTheToolAndTheWindowComesBack) {
    qobject_cast<QPushButton*>(view.widgetFor("Iniciar"))->click();
    auto* cancel = progressWidget<QPushButton>("botonCancelar");
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancelar"));
    cancel->click();
    EXPECT_TRUE(tools.last().stopRequested);
    end(143);
    EXPECT_FALSE(cancel->window()->isVisible());
    EXPECT_TRUE(view.isVisible());
}

TEST_F(RunViewTest, AFailureStaysOnScreenUntilClosed) {
    qobject_cast<QPushButton*>(view.widgetFor("Iniciar"))->click();
    say("daxcr: /tmp/juego.iso: cannot open: No such file or directory");
    end(2);
    auto* close = progressWidget<QPushButton>("botonCancelar");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->window()->isVisible());
    EXPECT_EQ(close->text(), QStringLiteral("Cerrar"));
    EXPECT_TRUE(view.isMinimized() || !view.isVisible()) << "not back before it is read";
    close->click();
    EXPECT_FALSE(close->window()->isVisible());
    EXPECT_TRUE(view.isVisible());
}

TEST_F(RunViewTest, RestaurarAndTheTrayBringBackAMinimisedWindow) {
    qobject_cast<QPushButton*>(view.widgetFor("Iniciar"))->click();
    QWidget* progress = progressWidget<QProgressBar>("barraProgreso")->window();
    QAction* restaurar = tray.icon().contextMenu()->actions().value(0);
    ASSERT_NE(restaurar, nullptr);
    ASSERT_EQ(restaurar->text(), QStringLiteral("&Restaurar"));
    // During the run the progress window stands for the run; after it, the main window.
    struct Way {
        const char* name;
        std::function<void()> act;
    };
    const Way ways[] = {
        {"Restaurar", [&] { restaurar->trigger(); }},
        {"double-click", [&] { emit tray.icon().activated(QSystemTrayIcon::DoubleClick); }}};
    for (const Way& way : ways) {
        progress->showMinimized();
        ASSERT_TRUE(progress->isMinimized());
        way.act();
        EXPECT_FALSE(progress->isMinimized()) << way.name;
        EXPECT_TRUE(progress->isVisible()) << way.name;
    }
    end(0);
    for (const Way& way : ways) {
        view.showMinimized();
        ASSERT_TRUE(view.isMinimized());
        way.act();
        EXPECT_FALSE(view.isMinimized()) << way.name;
        EXPECT_TRUE(view.isVisible()) << way.name;
    }
}

TEST_F(RunViewTest, LeavingAnEmptiedFrameFieldStillShowsZeroAfterARun) {
    QApplication::setActiveWindow(&view);
    auto* frame = qobject_cast<QLineEdit*>(view.widgetFor("editframe"));
    auto* input = qobject_cast<QLineEdit*>(view.widgetFor("editiso"));
    frame->setFocus();
    qobject_cast<QPushButton*>(view.widgetFor("Iniciar"))->click();
    // Hidden as in a notification area, which the offscreen platform lacks.
    form.setVisible(false);
    ASSERT_FALSE(view.isVisible());
    end(0);
    ASSERT_TRUE(view.isVisible());
    EXPECT_TRUE(view.isActiveWindow());
    EXPECT_TRUE(frame->hasFocus()) << "the field that had the keyboard has it again";
    frame->selectAll();
    QTest::keyClick(frame, Qt::Key_Delete);
    EXPECT_EQ(form.editframe.text(), "");
    input->setFocus();
    EXPECT_EQ(form.editframe.text(), "0");
}

// A window at its first start: "Iniciar" with DAX and NC areas asks first.
class NcQuestionViewTest : public RunWindow {
  protected:
    NcQuestionViewTest() : RunWindow(false) {}
    // While the question is open: what it says, then the box ticked or not and a button.
    void answerWhenAsked(bool dontShowAgain, const char* button) {
        QTimer::singleShot(0, [this, dontShowAgain, button] {
            auto* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            auto* question = dialog->findChild<FormView*>();
            ASSERT_NE(question, nullptr);
            asked = qobject_cast<QLabel*>(question->widgetFor("labelAviso"))->text();
            if (dontShowAgain)
                qobject_cast<QCheckBox*>(question->widgetFor("noMostrar"))->click();
            qobject_cast<QPushButton*>(question->widgetFor(button))->click();
        });
    }
    void pressIniciar() { qobject_cast<QPushButton*>(view.widgetFor("Iniciar"))->click(); }

    QString asked;
};

TEST_F(NcQuestionViewTest, AskedOnceAndNotAgainWhenTheUserSaysSo) {
    answerWhenAsked(true, "botonDAX");
    pressIniciar();
    EXPECT_TRUE(asked.contains(QStringLiteral(
        "DAX con áreas NC: se lee mal en ARK-4 y PS Vita (usa CSO); no se lee en PPSSPP ni PRO")))
        << asked.toStdString();
    ASSERT_EQ(tools.count(), 1u) << "the run goes on in DAX";
    EXPECT_EQ(tools.programs(), std::vector<std::string>{"daxcr"});
    end(0);

    // The next start of the program, with the same settings: the run starts at once.
    test::FakeSystem again;
    again.configFolder = system.configFolder;
    again.toolStarter = system.toolStarter;
    TPrincipal next{host, again};
    next.create("");
    next.pausaresumen.setChecked(false);
    next.editiso.setText("/tmp/otro.iso");
    next.editdax.setText("/tmp/otro.dax");
    next.Iniciar.click();
    EXPECT_EQ(tools.count(), 2u) << "no question this time";
    end(0);
}

TEST_F(NcQuestionViewTest, CsoInsteadRunsCisoOnTheSameInput) {
    answerWhenAsked(false, "botonCSO");
    pressIniciar();
    ASSERT_EQ(tools.count(), 1u);
    EXPECT_EQ(tools.last().line.arguments,
              (std::vector<std::string>{"6", "/tmp/juego.iso", "/tmp/juego.cso"}));
    EXPECT_TRUE(form.formatocso.checked());
    end(0);
}

TEST_F(NcQuestionViewTest, CancelarStartsNothingAndAsksAgainNextTime) {
    answerWhenAsked(false, "botonCancelar");
    pressIniciar();
    EXPECT_EQ(tools.count(), 0u);
    EXPECT_TRUE(view.isVisible());
    asked.clear();
    answerWhenAsked(false, "botonDAX");
    pressIniciar();
    EXPECT_FALSE(asked.isEmpty()) << "asked again";
    EXPECT_EQ(tools.count(), 1u);
    end(0);
}

}  // namespace
}  // namespace vz
