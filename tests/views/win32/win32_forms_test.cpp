// The other windows of the view: the loader configuration form, the progress window, the
// message box and the tray icon, as real Win32 windows.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "jobs/job_runner.h"
#include "jobs/progress_form.h"
#include "loader/formini.h"
#include "shell/principal.h"
#include "support/scripted_host.h"
#include "support/scripted_tool.h"
#include "support/tool_support.h"
#include "views/win32/form_window.h"
#include "views/win32/message_dialog.h"
#include "views/win32/tray_view.h"
#include "views/win32/win32_host.h"
#include "views/win32/win32_view_support.h"

namespace vz {
namespace {

// Each combo gets "abc" typed into its edit field, yet the model must keep its starting text, so
// all four combos must refuse typed characters. The modal window must also lack a minimize box.
// For the radio pairs, clicking ON in two pairs clears only that pair's OFF, while the region
// pair, never clicked, keeps its OFF checked.
TEST(Win32FormIni, TheComboBoxesSwallowTypingAndThePairsAreGroupsOfTheirOwn) {
    test::ScriptedHost host;
    Form main("TPrincipal", "", 10, 10);
    Edit path{main, {.name = "editini"}};
    Tformini formini(path);
    FormWindow window(formini, host, {.modal = true});
    EXPECT_FALSE(GetWindowLongW(window.hwnd(), GWL_STYLE) & WS_MINIMIZEBOX);
    for (const char* combo : {"combocpuspeed", "combomode", "comboiso", "comboupdater"}) {
        test::type(test::comboField(window.handleFor(combo)), L"abc");
    }
    EXPECT_EQ(formini.combocpuspeed.text(), "333/166 MHz");
    EXPECT_EQ(formini.combomode.text(), "Direct Load");
    EXPECT_EQ(formini.comboupdater.text(), "remove");
    EXPECT_EQ(SendMessageW(window.handleFor("combomode"), CB_GETCOUNT, 0, 0), 13);

    test::click(window.handleFor("radiobootON"));
    test::click(window.handleFor("radiofl0ON"));
    EXPECT_TRUE(formini.radiobootON.checked());
    EXPECT_FALSE(test::isChecked(window.handleFor("radiobootOFF")));
    EXPECT_TRUE(test::isChecked(window.handleFor("radiofl0ON")));
    EXPECT_TRUE(test::isChecked(window.handleFor("radioregionOFF"))) << "other pairs untouched";
}

// A real Win32Host runs the modal loop, so the OK click is posted before showModal. showModal does
// not return until the window ends, and the posted task runs from inside that loop.
TEST(Win32FormIni, OkWritesTheFileAndEndsTheModalShowing) {
    test::TempDir dir;
    Win32Host host;
    Form main("TPrincipal", "", 10, 10);
    Edit path{main, {.name = "editini", .text = (dir / "zeta.ini").string()}};
    Tformini formini(path);
    // The user presses "OK" once the window is up.
    host.post([&] { test::click(host.windowFor(formini)->handleFor("botonini")); });
    host.showModal(formini);
    EXPECT_FALSE(formini.visible());
    EXPECT_FALSE(IsWindowVisible(host.windowFor(formini)->hwnd()));
    EXPECT_TRUE(std::filesystem::exists(dir / "zeta.ini"));
    // Shown again, the same window comes back; its close button ends it without writing.
    std::filesystem::remove(dir / "zeta.ini");
    // The first window is kept so the second showing can be checked to reuse it rather than build
    // a new one.
    FormWindow* first = host.windowFor(formini);
    // The file was removed just before, so its absence afterwards shows that closing with WM_CLOSE
    // writes nothing.
    host.post([&] { SendMessageW(host.windowFor(formini)->hwnd(), WM_CLOSE, 0, 0); });
    host.showModal(formini);
    EXPECT_EQ(host.windowFor(formini), first);
    EXPECT_FALSE(std::filesystem::exists(dir / "zeta.ini"));
}

// The expectations are read after both results are in, so the labels, bar and memo reflect the
// last call that touched each. The memo gets one line per result, with file names only, joined by
// CRLF as an edit control stores them.
TEST(Win32Progress, TheProgressWindowFollowsTheRun) {
    test::ScriptedHost host;
    TProgreso progress;
    FormWindow window(progress, host, {});
    progress.begin(3);
    progress.showJob(1, 3, "C:\\a\\uno.iso", "C:\\a\\uno.dax");
    progress.showProgress(50, 100, 1.0);
    JobResult done;
    done.outcome = JobOutcome::Done;
    progress.showResult("C:\\a\\uno.iso", "C:\\a\\uno.dax", done, false);
    progress.showResult("C:\\a\\dos.iso", "C:\\a\\dos.dax", done, false);
    EXPECT_EQ(test::textOf(window.handleFor("labelTrabajo")), L"Trabajo 2 de 3");
    EXPECT_EQ(test::textOf(window.handleFor("labelEntrada")), L"Entrada: uno.iso");
    EXPECT_EQ(SendMessageW(window.handleFor("barraProgreso"), PBM_GETPOS, 0, 0), 100);
    EXPECT_EQ(test::textOf(window.handleFor("memoResultados")),
              L"uno.iso -> uno.dax: correcto\r\ndos.iso -> dos.dax: correcto");
    // A new begin clears the results memo of the run before.
    progress.begin(1);
    EXPECT_EQ(test::textOf(window.handleFor("memoResultados")), L"");

    // Each click on the button calls onCancelar once. After finish, the same button reads
    // "Cerrar".
    int cancels = 0;
    progress.onCancelar = [&] { ++cancels; };
    test::click(window.handleFor("botonCancelar"));
    EXPECT_EQ(cancels, 1);
    progress.finish("Terminado: 1 correcto");
    EXPECT_EQ(test::textOf(window.handleFor("botonCancelar")), L"Cerrar");
}

// Answers the message box the moment it is up, and notes what it showed.
struct Answer {
    // Dialog control ID to click once the box is up; 0 means Escape, sent as IDCANCEL.
    int button;
    std::wstring caption{};
    std::wstring texts{};
    HICON icon = nullptr;
};
// The timer and child-enumeration callbacks get no pointer of their own, so the answer in progress
// is reached through this global. It is set only while answered runs.
Answer* pending = nullptr;

// The static with SS_ICON gives up its icon handle. Every other child's text is appended with a
// "|" after it, in enumeration order, so the expected string is the message text followed by the
// button captions.
BOOL CALLBACK noteChild(HWND child, LPARAM) {
    wchar_t className[32];
    GetClassNameW(child, className, 32);
    if (lstrcmpiW(className, L"STATIC") == 0 && (GetWindowLongW(child, GWL_STYLE) & SS_ICON)) {
        pending->icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
    } else {
        pending->texts += test::textOf(child) + L"|";
    }
    return TRUE;
}

// Fires from the message box's own modal loop. If no window is active yet, or nothing is pending,
// it returns and waits for the next tick. The timer is killed only once a box is found, so each
// box is answered exactly once.
void CALLBACK answerBox(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = GetActiveWindow();
    if (!box || !pending)
        return;
    KillTimer(nullptr, timer);
    pending->caption = test::textOf(box);
    EnumChildWindows(box, noteChild, 0);
    if (pending->button == 0) {
        SendMessageW(box, WM_COMMAND, IDCANCEL, 0);  // Escape
    } else {
        test::click(GetDlgItem(box, pending->button));
    }
}

// SetTimer with a null window ignores the ID given and picks its own, which reaches answerBox as
// its timer argument; that is why KillTimer there uses it. runMessageDialog blocks in its loop
// while the 50 ms timer fires.
int answered(MessageDialog& dialog, Answer& answer) {
    pending = &answer;
    SetTimer(nullptr, 0, 50, answerBox);
    int result = runMessageDialog(dialog, nullptr);
    pending = nullptr;
    return result;
}

// Escape returns 1 with one button and 2 with two or more, matching OK and Cancelar. Each
// MessageIcon must show the system icon in its row.
TEST(Win32MessageBox, ButtonsIconsAndResults) {
    test::ScriptedHost host;
    MessageDialog dialog(host);
    struct Case {
        MessageIcon icon;
        const wchar_t* systemIcon;
        int buttons;
        int press;  // 0: Escape
        int result;
        const wchar_t* captions;
    };
    for (const Case& c :
         {Case{MessageIcon::Warning, IDI_WARNING, 1, 1, 1, L"OK|"},
          Case{MessageIcon::Warning, IDI_WARNING, 1, 0, 1, L"OK|"},
          Case{MessageIcon::Stop, IDI_HAND, 2, 2, 2, L"OK|Cancelar|"},
          Case{MessageIcon::Stop, IDI_HAND, 2, 0, 2, L"OK|Cancelar|"},
          Case{MessageIcon::Information, IDI_INFORMATION, 2, 1, 1, L"OK|Cancelar|"},
          Case{MessageIcon::Help, IDI_QUESTION, 3, 3, 3, L"OK|Cancelar|Abortar|"}}) {
        // The dialog text is given as ANSI bytes and must reach the box as the matching wide
        // characters checked below.
        dialog.caption = "Salir";
        dialog.text =
            "\xBF"
            "Cancelar la conversi\xF3n en curso y salir?";
        dialog.icon = c.icon;
        dialog.buttonCount = c.buttons;
        Answer answer{c.press};
        EXPECT_EQ(answered(dialog, answer), c.result) << c.buttons << " " << c.press;
        EXPECT_EQ(answer.caption, L"Salir");
        EXPECT_EQ(
            answer.texts,
            std::wstring(L"\u00BFCancelar la conversi\u00F3n en curso y salir?|") + c.captions);
        // LoadIconW with no instance returns the shared system icon, so the two handles can be
        // compared directly.
        EXPECT_EQ(answer.icon, LoadIconW(nullptr, c.systemIcon));
    }
}

// TrayView forwards its callback message with WM_LBUTTONDBLCLK to the icon's double-click handler,
// and WM_COMMAND with a menu command ID to that item's onClick.
TEST(Win32Tray, TheIconFollowsTheModelAndADoubleClickRestores) {
    test::ScriptedHost host;
    Menu menu("suiPopupMenu1");
    int restores = 0;
    MenuItem restore{
        menu, {.name = "Restaurar1", .caption = "&Restaurar", .onClick = [&] { ++restores; }}};
    int doubleClicks = 0;
    TrayIcon icon("FormTrayIcon1", menu, [&] { ++doubleClicks; });
    TrayView tray(icon, host);
    EXPECT_FALSE(tray.shown());
    SendMessageW(tray.hwnd(), TrayView::kCallbackMessage, 1, WM_LBUTTONDBLCLK);
    EXPECT_EQ(doubleClicks, 1);
    SendMessageW(tray.hwnd(), WM_COMMAND, tray.menu().commandOf(restore), 0);
    EXPECT_EQ(restores, 1);
    EXPECT_EQ(test::menuCaptions(tray.menu().handle()), L"&Restaurar");
    icon.setVisible(true);
    // The icon only really shows where a notification area exists, so the expected value comes
    // from the host.
    EXPECT_EQ(tray.shown(), Win32Host().hasNotificationArea());
    icon.setVisible(false);
    EXPECT_FALSE(tray.shown());
}

// ScriptedTools keeps the one started tool running until tools.end, so the first loop runs while
// the run is going on. The second loop runs after it has ended.
TEST(Win32Tray, RestaurarAndADoubleClickBringBackAMinimisedWindow) {
    test::TempDir dir;
    Win32Host host;
    test::FakeSystem system;
    test::ScriptedTools tools;
    system.executable = (dir / "vortel.exe").string();
    system.toolStarter = [&](const CommandLine& line, ToolEvents events) {
        return tools.start(line, std::move(events));
    };
    test::dismissNcNotice(dir.path());  // the settings beside the program
    TPrincipal form(host, system);
    form.create("");
    FormWindow window(form, host, {});
    host.setMainWindow(&window);
    TrayView tray(form.FormTrayIcon1, host);
    form.setVisible(true);
    form.pausaresumen.setChecked(false);
    form.editiso.setText((dir / "juego.iso").string());
    form.editdax.setText((dir / "juego.dax").string());
    form.Iniciar.click();
    ASSERT_EQ(tools.count(), 1u);
    HWND progress = host.windowFor(*form.progressForm())->hwnd();
    struct Way {
        const char* name;
        LPARAM message;
        WPARAM command;
    };
    // A Way with a nonzero message is sent as the tray callback; otherwise its command is sent as
    // WM_COMMAND.
    const Way ways[] = {{"Restaurar", 0, tray.menu().commandOf(form.Restaurar1)},
                        {"double-click", WM_LBUTTONDBLCLK, 0}};
    auto act = [&](const Way& way) {
        if (way.message) {
            SendMessageW(tray.hwnd(), TrayView::kCallbackMessage, 1, way.message);
        } else {
            SendMessageW(tray.hwnd(), WM_COMMAND, way.command, 0);
        }
    };
    // During the run the progress window stands for the run; after it, the main window.
    for (const Way& way : ways) {
        ShowWindow(progress, SW_MINIMIZE);
        ASSERT_TRUE(IsIconic(progress));
        act(way);
        EXPECT_FALSE(IsIconic(progress)) << way.name;
        EXPECT_TRUE(IsWindowVisible(progress)) << way.name;
    }
    tools.end(0);
    // The end of the tool is pumped through before runGoingOn is checked.
    pumpPending();
    ASSERT_FALSE(form.runGoingOn());
    for (const Way& way : ways) {
        ShowWindow(window.hwnd(), SW_MINIMIZE);
        ASSERT_TRUE(IsIconic(window.hwnd()));
        act(way);
        EXPECT_FALSE(IsIconic(window.hwnd())) << way.name;
        EXPECT_TRUE(IsWindowVisible(window.hwnd())) << way.name;
    }
}

// A post, from this thread or another, is queued and never runs inline, so nothing has run until
// pumpPending. The loop gives the tasks about a second.
TEST(Win32Host, PostedTasksRunThroughTheMessageLoopFromAnyThread) {
    Win32Host host;
    int ran = 0;
    std::thread other([&] { host.post([&] { ++ran; }); });
    other.join();
    host.post([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    for (int i = 0; i < 100 && ran < 2; ++i) {
        pumpPending();
        Sleep(10);
    }
    EXPECT_EQ(ran, 2);
}

}  // namespace
}  // namespace vz
