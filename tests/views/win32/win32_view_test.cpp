// The real Win32 windows of the main form, driven with the messages a user's actions send:
// each kind of control reaches the model, and the model's changes reach the controls.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <filesystem>

#include "shell/principal.h"
#include "support/scripted_host.h"
#include "support/tool_support.h"
#include "views/win32/dpi.h"
#include "views/win32/form_window.h"
#include "views/win32/text.h"
#include "views/win32/win32_view_support.h"

namespace vz {
namespace {

// The program's executable is placed in the temporary folder, and settings written on close land
// there. ScriptedHost records messages and file dialogs instead of showing them.
class Win32ViewTest : public testing::Test {
  protected:
    Win32ViewTest() {
        system.executable = (folder / "vortel.exe").string();
        form.create("");
        form.setVisible(true);
    }
    HWND at(const std::string& name) {
        HWND found = window.handleFor(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Turns design pixels into this window's DPI, so bounds compare equal at any scaling.
    int px(int pixels) { return scaled(pixels, dpiOf(window.hwnd())); }
    // Sends WM_COMMAND with the ID this window's menu assigned to the item, as choosing it would.
    void menuCommand(const MenuItem& item) {
        SendMessageW(window.hwnd(), WM_COMMAND, window.menu()->commandOf(item), 0);
    }

    test::TempDir folder;
    test::ScriptedHost host;
    test::FakeSystem system;
    TPrincipal form{host, system};
    int trayButtonPresses = 0;
    FormWindow window{form, host, {.onTrayButton = [this] { ++trayButtonPresses; }}};
};

// The client area is 448 by 475 design pixels, in a frame that cannot be resized or maximised.
// Each control's bounds are checked against its parent's client area, scaled by px.
TEST_F(Win32ViewTest, ClientAreaAndBoundsFollowTheForm) {
    RECT client;
    GetClientRect(window.hwnd(), &client);
    EXPECT_EQ(client.right, px(448));
    EXPECT_EQ(client.bottom, px(475));
    LONG style = GetWindowLongW(window.hwnd(), GWL_STYLE);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_EQ(test::textOf(window.hwnd()), L":: Vortel Zaduvuv ::");
    struct Case {
        const char* name;
        RECT bounds;  // in the parent's client area
    };
    for (const Case& c :
         {Case{"suiGroupBox4", {8, 156, 441, 269}}, Case{"editiso", {124, 18, 410, 39}},
          Case{"Iniciar", {368, 424, 441, 449}}, Case{"suiStatusBar1", {0, 456, 448, 475}},
          Case{"PaneLotes", {8, 272, 441, 294}}}) {
        RECT got = test::boundsIn(at(c.name));
        EXPECT_EQ(got.left, px(c.bounds.left)) << c.name;
        EXPECT_EQ(got.top, px(c.bounds.top)) << c.name;
        EXPECT_EQ(got.right, px(c.bounds.right)) << c.name;
        EXPECT_EQ(got.bottom, px(c.bounds.bottom)) << c.name;
    }
    // editiso is a child of the group box, so its bounds above are relative to the box rather than
    // the window.
    EXPECT_EQ(GetParent(at("editiso")), at("suiGroupBox4"));
}

// A drop as the shell hands it over: the paths, wide, one after another in one block.
HDROP dropOf(const std::wstring& path) {
    // Appending two nulls ends both the path and the list. The file list starts right after the
    // DROPFILES header, as pFiles says. GHND zero-fills the block, so the drop point and fNC stay
    // zero.
    std::wstring list = path + L'\0' + L'\0';
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + list.size() * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::copy(list.begin(), list.end(), reinterpret_cast<wchar_t*>(drop + 1));
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

// The folder holds b.iso and a.iso, written in that order. The drop must list them sorted as a
// then b, each with a .dax beside it, and switch the list on.
TEST_F(Win32ViewTest, AFolderDroppedOnTheWindowBecomesJobs) {
    EXPECT_TRUE(GetWindowLongW(window.hwnd(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    std::filesystem::create_directory(folder / "isos");
    for (const char* name : {"b.iso", "a.iso"})
        test::writeFile(folder / "isos" / name, {1});
    const std::string isos = (folder / "isos").string();
    SendMessageW(window.hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(dropOf(toWide(isos))), 0);
    EXPECT_EQ(
        test::gridRows(form.suiStringGrid1),
        (test::Rows{{isos + "\\a.iso", isos + "\\a.dax"}, {isos + "\\b.iso", isos + "\\b.dax"}}));
    EXPECT_TRUE(form.usarlotes.checked());
}

// A check box toggles on every click and runs onClick once per click. A radio button clicked while
// already checked stays checked and runs no handler.
TEST_F(Win32ViewTest, ClicksOnCheckBoxesAndRadioButtonsReachTheModel) {
    int clicks = 0;
    form.ApagaWindows.onClick = [&] { ++clicks; };
    test::click(at("ApagaWindows"));
    EXPECT_TRUE(form.ApagaWindows.checked());
    EXPECT_TRUE(test::isChecked(at("ApagaWindows")));
    EXPECT_EQ(clicks, 1);
    test::click(at("ApagaWindows"));
    EXPECT_FALSE(form.ApagaWindows.checked());
    EXPECT_FALSE(test::isChecked(at("ApagaWindows")));

    int modeClicks = 0;
    form.mdes.onClick = [&] { ++modeClicks; };
    test::click(at("mdes"));
    EXPECT_TRUE(form.mdes.checked());
    EXPECT_FALSE(form.mcom.checked());
    EXPECT_TRUE(test::isChecked(at("mdes")));
    EXPECT_FALSE(test::isChecked(at("mcom")));
    test::click(at("mdes"));
    EXPECT_EQ(modeClicks, 1) << "a click on the checked button runs nothing";
    EXPECT_TRUE(test::isChecked(at("mdes")));
}

// Clearing formatodax leaves neither format shown as checked. A click on formatocso still checks
// it and runs its handler, which rewrites mtrans.
TEST_F(Win32ViewTest, ARadioGroupMayShowNoCheckedButton) {
    form.formatodax.setChecked(false);
    EXPECT_FALSE(test::isChecked(at("formatodax")));
    EXPECT_FALSE(test::isChecked(at("formatocso")));
    test::click(at("formatocso"));
    EXPECT_TRUE(form.formatocso.checked());
    EXPECT_EQ(test::textOf(at("mtrans")), L".DAX -> .CSO") << "the handler ran";
}

// Setters on the model reach the controls at once. ANSI text comes out as wide characters. A combo
// index of 7 shows the text "7". A leading tab in a status panel centres its text.
TEST_F(Win32ViewTest, AModelChangeReachesTheControls) {
    form.Label1.setCaption("Entrada (Archivo DAX):");
    form.editiso.setText("C:\\Juegos\\canci\xF3n.iso");
    form.crealog.setEnabled(false);
    form.addlote.setVisible(true);
    form.suiComboBox1.setItemIndex(7);
    EXPECT_EQ(test::textOf(at("Label1")), L"Entrada (Archivo DAX):");
    EXPECT_EQ(test::textOf(at("editiso")), L"C:\\Juegos\\canci\u00F3n.iso");
    EXPECT_FALSE(IsWindowEnabled(at("crealog")));
    EXPECT_TRUE(GetWindowLongW(at("addlote"), GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(test::textOf(at("addlote")), L"+ A\u00F1adir");
    EXPECT_EQ(test::textOf(at("suiComboBox1")), L"7");
    EXPECT_EQ(SendMessageW(at("suiComboBox1"), CB_GETCURSEL, 0, 0), 7);
    wchar_t panel[32] = L"";
    SendMessageW(at("suiStatusBar1"), SB_GETTEXTW, 1, reinterpret_cast<LPARAM>(panel));
    EXPECT_EQ(std::wstring(panel), L"\tv2.5");
}

// The line of where the output loads is longer than its panel at first start.
TEST_F(Win32ViewTest, AStatusPanelTooNarrowForItsTextShowsItsStart) {
    wchar_t panel[256] = L"";
    SendMessageW(at("suiStatusBar1"), SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(panel));
    EXPECT_EQ(std::wstring(panel),
              L"DAX con \u00E1reas NC: se lee mal en ARK-4 y PS Vita (usa CSO); no se lee en "
              L"PPSSPP ni PRO")
        << "not centred, so its start shows";
    EXPECT_TRUE(GetWindowLongW(at("suiStatusBar1"), GWL_STYLE) & SBARS_TOOLTIPS);
    form.formatocso.click();
    SendMessageW(at("suiStatusBar1"), SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(panel));
    EXPECT_EQ(std::wstring(panel), L"\tCSO: se lee en PPSSPP, ARK-4, PS Vita y PRO");
}

// Each field is emptied first so the typed characters are not added to a starting text. The frame
// box keeps only digits ("2a0x4-8" gives "2048"), as does the level combo ("x7" gives "7"). The
// path box takes the non-ASCII letter and stores it as ANSI.
TEST_F(Win32ViewTest, TypedTextPassesTheKeyFilterIntoTheModel) {
    struct Case {
        const Edit& model;
        HWND field;
        std::wstring typed;
        std::string text;
    };
    form.editframe.setText("");
    form.suiComboBox1.setText("");
    for (const Case& c :
         {Case{form.editiso, at("editiso"), L"D:\\Espa\u00F1a\\j.iso",
               "D:\\Espa\xF1"
               "a\\j.iso"},
          Case{form.editframe, at("editframe"), L"2a0x4-8", "2048"},
          Case{form.suiComboBox1, test::comboField(at("suiComboBox1")), L"x7", "7"}}) {
        test::type(c.field, c.typed);
        EXPECT_EQ(c.model.text(), c.text) << c.model.name();
    }
}

// Emptying the box empties the model at once. Leaving it fills in "0" in both the model and the
// control.
TEST_F(Win32ViewTest, AnEmptiedFrameBoxShowsZeroWhenLeft) {
    HWND frame = at("editframe");
    SetFocus(frame);
    SetWindowTextW(frame, L"");
    EXPECT_EQ(form.editframe.text(), "");
    SetFocus(at("editiso"));
    EXPECT_EQ(form.editframe.text(), "0");
    EXPECT_EQ(test::textOf(frame), L"0");
}

TEST_F(Win32ViewTest, ChoosingFromTheLevelListSetsTheText) {
    HWND combo = at("suiComboBox1");
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 10);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the test sends the notification to the parent
    // itself, as a choice from the list would.
    SendMessageW(combo, CB_SETCURSEL, 4, 0);
    SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
    EXPECT_EQ(form.suiComboBox1.itemIndex(), 4);
    EXPECT_EQ(form.suiComboBox1.text(), "4");
}

// With empty paths, Iniciar adds a message whose caption is "Introducir Datos" as the second
// entry. botonOpenLVT records a file dialog named OpenLVT instead of showing one.
TEST_F(Win32ViewTest, ButtonsAndGlyphButtonsRunTheirHandlers) {
    test::click(at("SpeedButton4"));
    ASSERT_EQ(host.messages.size(), 1u) << "the frame help";
    test::click(at("Iniciar"));
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1].caption, "Introducir Datos");
    test::click(at("botonOpenLVT"));
    ASSERT_EQ(host.fileDialogs.size(), 1u);
    EXPECT_EQ(host.fileDialogs[0].name, "OpenLVT");
}

TEST_F(Win32ViewTest, TheListPanelFoldsToItsCaptionBarAndOpensAgain) {
    HWND panel = at("PaneLotes");
    // The fold toggle is found as the panel's first BUTTON child.
    HWND toggle = FindWindowExW(panel, nullptr, L"BUTTON", nullptr);
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(form.PaneLotes.collapsed());
    test::click(toggle);
    EXPECT_FALSE(form.PaneLotes.collapsed());
    RECT open = test::boundsIn(panel);
    EXPECT_EQ(open.bottom - open.top, px(153));
    // Having no window before it in z-order puts the opened panel on top of its siblings.
    EXPECT_EQ(GetWindow(panel, GW_HWNDPREV), nullptr) << "it lies over the boxes it covers";
    test::click(toggle);
    EXPECT_TRUE(form.PaneLotes.collapsed());
    RECT folded = test::boundsIn(panel);
    EXPECT_EQ(folded.bottom - folded.top, px(CollapsiblePanel::kCaptionBarHeight));
}

// The grid is a list view. ANSI cells appear as wide text, a selection made in the view sets the
// model's row, setRow selects in the view, and setRowCount cuts the items down.
TEST_F(Win32ViewTest, TheGridShowsTheModelsRowsAndTheUsersSelection) {
    HWND grid = at("suiStringGrid1");
    test::setGridRows(form.suiStringGrid1,
                      {{"a.iso", "a.dax"}, {"b.iso", "b.dax"}, {"c\xF1.iso", "c.dax"}});
    EXPECT_EQ(ListView_GetItemCount(grid), 3);
    wchar_t cell[64] = L"";
    ListView_GetItemText(grid, 2, 0, cell, 64);
    EXPECT_EQ(std::wstring(cell), L"c\u00F1.iso");
    ListView_GetItemText(grid, 1, 1, cell, 64);
    EXPECT_EQ(std::wstring(cell), L"b.dax");
    EXPECT_TRUE(ListView_GetExtendedListViewStyle(grid) & LVS_EX_FULLROWSELECT);

    ListView_SetItemState(grid, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(form.suiStringGrid1.row(), 1);
    form.suiStringGrid1.setRow(2);
    EXPECT_EQ(ListView_GetNextItem(grid, -1, LVNI_SELECTED), 2);
    form.suiStringGrid1.setRowCount(1);
    EXPECT_EQ(ListView_GetItemCount(grid), 1);
}

TEST_F(Win32ViewTest, TheMenuBarShowsVisibleItemsWithTheirMarks) {
    HMENU bar = GetMenu(window.hwnd());
    ASSERT_NE(bar, nullptr);
    // rfind with position 0 only matches at the start, so this checks that the bar begins with
    // these four captions.
    EXPECT_EQ(test::menuCaptions(bar).rfind(L"&Archivo|&Herramientas|&Configuracion|A&yuda", 0),
              0u);
    EXPECT_EQ(test::menuCaptions(test::submenuOf(bar, L"&Archivo")), L"&Minimizar al Tray|-|&Salir")
        << "no separator before the first shown item";
    EXPECT_EQ(test::menuCaptions(test::submenuOf(bar, L"A&yuda")),
              L"A&ctualizar|-|&Lista de Compatibilidad|-|Acerca &de...");
    HMENU output = test::submenuOf(test::submenuOf(bar, L"&Configuracion"),
                                   L"&Extension de Salida Formato DAX");
    ASSERT_NE(output, nullptr);
    // DAX1 and ISODAX1 mark like radio items: choosing ISODAX1 checks it and clears DAX1, both in
    // the model and in the submenu.
    UINT dax = window.menu()->commandOf(form.DAX1);
    UINT isoDax = window.menu()->commandOf(form.ISODAX1);
    EXPECT_TRUE(GetMenuState(output, dax, MF_BYCOMMAND) & MF_CHECKED);
    menuCommand(form.ISODAX1);
    EXPECT_TRUE(form.ISODAX1.checked());
    EXPECT_FALSE(form.DAX1.checked());
    EXPECT_TRUE(GetMenuState(output, isoDax, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(output, dax, MF_BYCOMMAND) & MF_CHECKED);
}

// Minimising to the tray hides the window and shows the tray icon; Restaurar1Click shows the
// window again. kTrayCommand reaches onTrayButton both as WM_COMMAND and as WM_SYSCOMMAND, so the
// count is 2.
TEST_F(Win32ViewTest, MenuCommandsRunTheirHandlers) {
    menuCommand(form.Acercade1);
    ASSERT_EQ(host.messages.size(), 1u);
    menuCommand(form.MinimizaralTray1);
    EXPECT_FALSE(form.visible());
    EXPECT_TRUE(form.FormTrayIcon1.visible());
    EXPECT_FALSE(IsWindowVisible(window.hwnd()));
    form.Restaurar1Click();
    EXPECT_TRUE(IsWindowVisible(window.hwnd()));
    SendMessageW(window.hwnd(), WM_COMMAND, FormWindow::kTrayCommand, 0);
    SendMessageW(window.hwnd(), WM_SYSCOMMAND, FormWindow::kTrayCommand, 0);
    EXPECT_EQ(trayButtonPresses, 2);
}

// Turning on usarlotes greys the caption of pausaresumen. Sending WM_CTLCOLORSTATIC to the parent,
// as painting would, must set the system grey as the text colour on the given DC.
TEST_F(Win32ViewTest, TheGreyCaptionOfTheSummaryBoxFollowsTheList) {
    test::click(at("usarlotes"));
    ASSERT_EQ(form.pausaresumen.captionColour(), CaptionColour::GrayText);
    HDC dc = GetDC(at("pausaresumen"));
    SendMessageW(GetParent(at("pausaresumen")), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(at("pausaresumen")));
    EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_GRAYTEXT));
    ReleaseDC(at("pausaresumen"), dc);
}

// WM_CLOSE runs the form's close, which hides the window and writes vortelcfg.ini into the folder
// of system.executable without reporting an error.
TEST_F(Win32ViewTest, TheCloseButtonRunsFormCloseWhichWritesTheSettings) {
    form.editiso.setText("C:\\canci\xF3n.iso");
    SendMessageW(window.hwnd(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(form.closed());
    EXPECT_FALSE(IsWindowVisible(window.hwnd()));
    EXPECT_TRUE(host.errors.empty()) << host.errors.front();
    EXPECT_TRUE(std::filesystem::exists(folder / "vortelcfg.ini"));
}

}  // namespace
}  // namespace vz
