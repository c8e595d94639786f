/*
 * Shows a modal message box built from an empty in-memory dialog template. runMessageDialog beeps
 * with the icon's sound and passes a Box through DialogBoxIndirectParamW. boxProcedure stores that
 * Box at WM_INITDIALOG, where layOut measures the text in the form font and then creates the icon,
 * the label and one to three buttons whose control ids equal their results. The font made during
 * layout is kept in the Box, and runMessageDialog deletes it once the dialog has returned.
 */
#include "views/win32/message_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "views/win32/dpi.h"
#include "views/win32/text.h"

namespace vz {
namespace {

// The state shared by runMessageDialog and the dialog procedure, handed over as the dialog's init
// parameter. The text is converted to UTF-16 once, so the measuring and the label use the same
// string, and font stays null until layOut makes it.
struct Box {
    const MessageDialog& dialog;
    std::wstring text;
    HFONT font = nullptr;
};

// The system's picture and sound for each icon, as its own message box uses them.
struct IconLook {
    const wchar_t* picture;
    UINT sound;
};

// A value outside the four enumerators leaves the switch and gets the information picture with the
// plain MB_OK beep.
IconLook lookOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Warning:
            return {IDI_WARNING, MB_ICONWARNING};
        case MessageIcon::Stop:
            return {IDI_HAND, MB_ICONHAND};
        case MessageIcon::Information:
            return {IDI_INFORMATION, MB_ICONINFORMATION};
        case MessageIcon::Help:
            return {IDI_QUESTION, MB_ICONQUESTION};
    }
    return {IDI_INFORMATION, MB_OK};
}

// The model's button count is held to 1..3, so every button id has a caption and a result; 0 gives
// one button and 5 gives three.
int buttonsOf(const MessageDialog& dialog) {
    return std::clamp(dialog.buttonCount, 1, 3);
}

// Lays the box out for its text: the icon at the left, the text beside it, the buttons in a
// row at the bottom right.
void layOut(HWND window, Box& box) {
    UINT dpi = dpiOf(window);
    auto s = [dpi](int pixels) { return scaled(pixels, dpi); };
    box.font = createFormFont(dpi);
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, box.font);
    // The text is word-wrapped in a box 380 pixels wide, scaled to the DPI. DT_CALCRECT only fills
    // in right and bottom, so a short text can come out narrower than that.
    RECT text{0, 0, s(380), 0};
    DrawTextW(dc, box.text.c_str(), -1, &text, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(window, dc);

    const int margin = s(12);
    const int icon = GetSystemMetrics(SM_CXICON);
    const int buttonWidth = s(75);
    const int buttonHeight = s(23);
    const int buttons = buttonsOf(box.dialog);
    // The width of the button row, for example 3 * 75 + 2 * 6 = 237 pixels for three buttons at 96
    // DPI.
    const int row = buttons * buttonWidth + (buttons - 1) * s(6);
    const int textLeft = margin + icon + margin;
    // The client area takes whichever is wider, the icon and text or the button row, each with
    // margins. At 96 DPI, with a 32-pixel icon and 200-pixel text, 12+32+12+200+12 = 268 beats
    // 237+24 = 261.
    const int width = std::max(textLeft + static_cast<int>(text.right) + margin, row + 2 * margin);
    const int body = std::max(icon, static_cast<int>(text.bottom));
    const int height = margin + body + margin + buttonHeight + margin;

    HINSTANCE instance = GetModuleHandleW(nullptr);
    HWND picture = CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_ICON, margin,
                                   margin, icon, icon, window, nullptr, instance, nullptr);
    SendMessageW(picture, STM_SETICON,
                 reinterpret_cast<WPARAM>(LoadIconW(nullptr, lookOf(box.dialog.icon).picture)), 0);
    // A text shorter than the icon is centred beside it vertically; a taller one starts at the top
    // margin, because the offset is clamped at 0.
    HWND label = CreateWindowExW(0, L"STATIC", box.text.c_str(),
                                 WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, textLeft,
                                 margin + std::max(0, (icon - static_cast<int>(text.bottom)) / 2),
                                 text.right, text.bottom, window, nullptr, instance, nullptr);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(box.font), FALSE);
    // The button row is right-aligned, starting at width minus margin minus row.
    int left = width - margin - row;
    // Each button's control id is its result, so WM_COMMAND can end the dialog with the id itself;
    // only the first is the default button and starts the tab group.
    for (int result = 1; result <= buttons; ++result) {
        DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                      (result == 1 ? BS_DEFPUSHBUTTON | WS_GROUP : BS_PUSHBUTTON);
        HWND button = CreateWindowExW(0, L"BUTTON", messageButtonCaption(result), style, left,
                                      height - margin - buttonHeight, buttonWidth, buttonHeight,
                                      window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(result)),
                                      instance, nullptr);
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(box.font), FALSE);
        left += buttonWidth + s(6);
    }
    SetWindowTextW(window, toWide(box.dialog.caption).c_str());

    DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    DWORD exStyle = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
    SIZE outer = outerSize({width, height}, style, exStyle, false, dpi);
    RECT area;
    HWND owner = GetWindow(window, GW_OWNER);
    // The box is centred over an owner that is visible and not minimized, and over the work area
    // otherwise.
    if (owner && IsWindowVisible(owner) && !IsIconic(owner)) {
        GetWindowRect(owner, &area);
    } else {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    }
    // The top is kept at or below area.top, so a box taller than the area still shows its caption.
    SetWindowPos(window, nullptr, area.left + (area.right - area.left - outer.cx) / 2,
                 std::max<LONG>(area.top, area.top + (area.bottom - area.top - outer.cy) / 2),
                 outer.cx, outer.cy, SWP_NOZORDER);
    // The focus goes to button 1 here, which is why WM_INITDIALOG returns FALSE.
    SetFocus(GetDlgItem(window, 1));
}

INT_PTR CALLBACK boxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Until WM_INITDIALOG stores the Box, this slot is empty and box is null, which is why the
    // WM_COMMAND branch checks it.
    auto* box = reinterpret_cast<Box*>(GetWindowLongPtrW(window, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            SetWindowLongPtrW(window, DWLP_USER, lParam);
            layOut(window, *reinterpret_cast<Box*>(lParam));
            return FALSE;  // the focus is set
        case WM_COMMAND: {
            int id = LOWORD(wParam);
            // Escape and the close button arrive as IDCANCEL (2). With a single button there is no
            // result 2, so they answer as OK.
            if (id == IDCANCEL && box && buttonsOf(box->dialog) == 1)
                id = IDOK;
            // Any other command id is consumed without ending the dialog.
            if (id >= 1 && id <= 3)
                EndDialog(window, id);
            return TRUE;
        }
        // The icon and the label are drawn on the button-face brush with a transparent text
        // background, so they blend with the dialog.
        case WM_CTLCOLORSTATIC:
            SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
        default:
            return FALSE;
    }
}

// An empty dialog; its controls are made once the text has been measured.
std::vector<WORD> emptyTemplate() {
    // The header is followed by three zero words, the empty menu, class and title strings. The
    // zero-filled header also leaves the control count at 0.
    std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD) + 3, 0);
    auto* header = reinterpret_cast<DLGTEMPLATE*>(words.data());
    header->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    header->dwExtendedStyle = WS_EX_DLGMODALFRAME;
    // Menu, class and title follow the header, each an empty string here.
    return words;
}

}  // namespace

// Results 1 and 2 have captions of their own; 3 and any other value get the third caption.
const wchar_t* messageButtonCaption(int result) {
    switch (result) {
        case 1:
            return L"OK";
        case 2:
            return L"Cancelar";
        default:
            return L"Abortar";
    }
}

int runMessageDialog(const MessageDialog& dialog, HWND owner) {
    Box box{dialog, toWide(dialog.text)};
    std::vector<WORD> words = emptyTemplate();
    // The beep sounds before the dialog window is created.
    MessageBeep(lookOf(dialog.icon).sound);
    INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr),
                                             reinterpret_cast<DLGTEMPLATE*>(words.data()), owner,
                                             boxProcedure, reinterpret_cast<LPARAM>(&box));
    if (box.font)
        DeleteObject(box.font);
    // A result outside 1..3, such as -1 when the dialog could not be created, is reported as 2,
    // the same answer as Cancelar.
    return result >= 1 && result <= 3 ? static_cast<int>(result) : 2;
}

}  // namespace vz
