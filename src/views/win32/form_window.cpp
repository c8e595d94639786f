/*
 * Turns one Form into a top-level native window. The constructor registers the window class once,
 * creates the window with DPI-scaled fonts and a tooltip, and builds the optional menu bar. It
 * then walks the form's container tree to make one ControlView per control, recording each native
 * handle by control name. The form drives the window through an observer that calls syncForm to
 * show, hide or centre it, while handle turns window messages back into form calls through
 * dispatch on the host. A shared pointer to this object, nulled in the destructor, lets observers
 * that outlive the window do nothing.
 */
#include "views/win32/form_window.h"

#include <shellapi.h>

#include "forms/dispatch.h"
#include "views/win32/dpi.h"
#include "views/win32/text.h"
#include "views/win32/views.h"
#include "views/win32/window_class.h"

namespace vz {
namespace {

constexpr const wchar_t* kFormClass = L"VortelForm";
// The program's icon in the executable's resources.
constexpr int kIconResource = 1;

// A static flag makes every window after the first skip both common-control setup and class
// registration.
void registerFormClass() {
    static bool registered = false;
    if (registered)
        return;
    // The common control classes the views create (list views, progress bars, status bars and the
    // standard ones) are loaded before any of them is made.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES |
                                                       ICC_BAR_CLASSES | ICC_PROGRESS_CLASS |
                                                       ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW type = windowClass(kFormClass, ownedProcedure<FormWindow>);
    type.hIcon = programIcon(GetSystemMetrics(SM_CXICON));
    type.hIconSm = programIcon(GetSystemMetrics(SM_CXSMICON));
    // System colour brushes are given as the colour index plus one, so the background follows the
    // dialog face colour.
    type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    RegisterClassExW(&type);
    registered = true;
}

// Neither style has a sizing frame or maximise box, so only fitClientArea sets the window's size;
// a modal window is a popup without the minimise box.
DWORD styleFor(const FormWindow::Options& options) {
    DWORD style = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    return options.modal ? style | WS_POPUP : style | WS_OVERLAPPED | WS_MINIMIZEBOX;
}

// WS_EX_CONTROLPARENT lets Tab navigation reach the controls inside child containers.
DWORD exStyleFor(const FormWindow::Options& options) {
    return WS_EX_CONTROLPARENT | (options.modal ? WS_EX_DLGMODALFRAME : 0);
}

// Centred over the owner while it is shown, else on the work area of the screen.
void centre(HWND window, HWND owner) {
    RECT area;
    // A hidden or minimised owner has no useful rectangle, so the monitor's work area, which
    // leaves out the taskbar, is used instead.
    if (owner && IsWindowVisible(owner) && !IsIconic(owner)) {
        GetWindowRect(owner, &area);
    } else {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(owner ? owner : window, MONITOR_DEFAULTTOPRIMARY),
                        &monitor);
        area = monitor.rcWork;
    }
    RECT own;
    GetWindowRect(window, &own);
    int width = own.right - own.left;
    int height = own.bottom - own.top;
    // The top is clamped so a window taller than the area keeps its caption reachable: with an
    // area from 0 to 700 and a window 900 high, (700 - 900) / 2 gives -100, which is clamped to 0.
    // Only the position changes; size and z-order stay.
    SetWindowPos(window, nullptr, area.left + (area.right - area.left - width) / 2,
                 std::max<LONG>(area.top, area.top + (area.bottom - area.top - height) / 2), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The paths of a drop, as the ANSI functions can open them: a name the code page cannot spell
// by its short form, as at the program start.
std::vector<std::string> droppedPaths(HDROP drop) {
    std::vector<std::string> paths;
    // An index of 0xFFFFFFFF returns the number of files in the drop.
    UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::wstring path(DragQueryFileW(drop, i, nullptr, 0), L'\0');
        // The length query leaves out the terminator; std::wstring keeps room for one past size(),
        // so size + 1 lets the call write it.
        DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size() + 1));
        // When ansiPath gives nothing, fromWide's conversion is kept, so each dropped file still
        // yields one entry.
        paths.push_back(ansiPath(path).value_or(fromWide(path)));
    }
    // The drop handle is released here, so it must not be used afterwards.
    DragFinish(drop);
    return paths;
}

}  // namespace

// LR_SHARED leaves the icon to the system, so it is never destroyed here; IDI_APPLICATION stands
// in when the resource cannot be loaded.
HICON programIcon(int size) {
    auto icon =
        static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconResource),
                                      IMAGE_ICON, size, size, LR_DEFAULTCOLOR | LR_SHARED));
    return icon ? icon : LoadIconW(nullptr, IDI_APPLICATION);
}

FormWindow::FormWindow(Form& form, Host& host, Options options)
    : form_(form),
      options_(std::move(options)),
      context_{.host = host},
      self_(std::make_shared<FormWindow*>(this)) {
    registerFormClass();
    // The size is 0 x 0 here and the style has no WS_VISIBLE; fitClientArea sizes the window once
    // the menu is known, and syncForm shows it.
    hwnd_ = CreateWindowExW(exStyleFor(options_), kFormClass, toWide(form.caption()).c_str(),
                            styleFor(options_), CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, options_.owner,
                            nullptr, GetModuleHandleW(nullptr), this);
    // DPI, fonts and tooltip go into context_ before any view is built, since every view is
    // created from that context.
    context_.dpi = dpiOf(hwnd_);
    context_.font = createFormFont(context_.dpi);
    context_.boldFont = createFormFont(context_.dpi, true);
    // The tooltip is owned by the form window, so it is destroyed with it.
    context_.tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                       WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0, hwnd_,
                                       nullptr, GetModuleHandleW(nullptr), nullptr);
    if (form.mainMenu()) {
        // The change callback redraws only once the bar is attached; the first fill runs inside
        // MenuView's constructor, before SetMenu, when GetMenu is still null.
        menu_ = std::make_unique<MenuView>(*form.mainMenu(), MenuView::Kind::Bar, host, [this] {
            if (GetMenu(hwnd_))
                DrawMenuBar(hwnd_);
        });
        // The button goes in before SetMenu so the attached bar already carries it; it shares
        // kTrayCommand with the system menu entry, so WM_COMMAND and WM_SYSCOMMAND both reach
        // onTrayButton.
        if (options_.onTrayButton)
            menu_->addBarButton(kTrayCommand, HBMMENU_MBAR_MINIMIZE);
        SetMenu(hwnd_, menu_->handle());
    }
    if (options_.onTrayButton) {
        HMENU system = GetSystemMenu(hwnd_, FALSE);
        AppendMenuW(system, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(system, MF_STRING, kTrayCommand, L"Minimize to System Tray");
    }
    build(form, hwnd_);
    if (form.onDropFiles)
        DragAcceptFiles(hwnd_, TRUE);
    // Runs after SetMenu so outerSize can count the menu bar's height.
    fitClientArea();
    // The observer holds self_ rather than this: once the destructor nulls it, a form change does
    // nothing.
    form.observe([self = self_] {
        if (FormWindow* window = *self)
            window->syncForm();
    });
    // The first sync shows and centres the window if the form is already visible.
    syncForm();
}

// self_ is cleared first so no form observer reaches a half-destroyed window.
FormWindow::~FormWindow() {
    *self_ = nullptr;
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    // Detaching the menu keeps DestroyWindow from destroying it, since menu_ destroys it itself.
    if (menu_)
        SetMenu(hwnd_, nullptr);
    DestroyWindow(hwnd_);
    // Views go only after the native window, and the fonts after the views, since the controls
    // were given those fonts.
    views_.clear();
    DeleteObject(context_.font);
    DeleteObject(context_.boldFont);
}

HWND FormWindow::handleFor(const std::string& name) const {
    auto found = handles_.find(name);
    return found == handles_.end() ? nullptr : found->second;
}

// Depth first: each control is built under parent, then a container's children under the
// container's own native window. A repeated name overwrites the earlier entry, so handleFor
// returns the last one built.
void FormWindow::build(const Container& container, HWND parent) {
    for (Control* child : container.children()) {
        std::shared_ptr<ControlView> view = buildControl(*child, parent);
        handles_[child->name()] = view->hwnd();
        views_.push_back(view);
        if (auto* inner = dynamic_cast<Container*>(child))
            build(*inner, view->hwnd());
    }
}

// NumberEdit shares the Edit view; each static_cast relies on kind() matching the control's real
// type.
std::shared_ptr<ControlView> FormWindow::buildControl(Control& control, HWND parent) {
    switch (control.kind()) {
        case ControlKind::CheckBox:
            return makeCheckBoxView(static_cast<CheckBox&>(control), context_, parent);
        case ControlKind::RadioButton:
            return makeRadioButtonView(static_cast<RadioButton&>(control), context_, parent);
        case ControlKind::Edit:
        case ControlKind::NumberEdit:
            return makeEditView(static_cast<Edit&>(control), context_, parent);
        case ControlKind::ComboBox:
            return makeComboBoxView(static_cast<ComboBox&>(control), context_, parent);
        case ControlKind::Label:
            return makeLabelView(static_cast<Label&>(control), context_, parent);
        case ControlKind::Button:
            return makeButtonView(static_cast<Button&>(control), context_, parent);
        case ControlKind::SpeedButton:
            return makeSpeedButtonView(static_cast<SpeedButton&>(control), context_, parent);
        case ControlKind::GroupBox:
            return makeGroupBoxView(static_cast<GroupBox&>(control), context_, parent);
        case ControlKind::CollapsiblePanel:
            return makePanelView(static_cast<CollapsiblePanel&>(control), context_, parent);
        case ControlKind::StringGrid:
            return makeGridView(static_cast<StringGrid&>(control), context_, parent);
        case ControlKind::StatusBar:
            return makeStatusBarView(static_cast<StatusBar&>(control), context_, parent);
        case ControlKind::Image:
            return makeImageView(static_cast<Image&>(control), context_, parent);
        case ControlKind::ProgressBar:
            return makeProgressBarView(static_cast<ProgressBar&>(control), context_, parent);
        case ControlKind::Memo:
            return makeMemoView(static_cast<Memo&>(control), context_, parent);
    }
    return nullptr;
}

void FormWindow::fitClientArea() {
    // The outer size is computed for the scaled client size, then checked against what the window
    // really got.
    SIZE client{context_.scale(form_.clientWidth()), context_.scale(form_.clientHeight())};
    SIZE outer =
        outerSize(client, styleFor(options_), exStyleFor(options_), menu_ != nullptr, context_.dpi);
    SetWindowPos(hwnd_, nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A menu bar that wraps takes more than one row: grow by what is missing.
    RECT got;
    GetClientRect(hwnd_, &got);
    // If the client came out 600 x 430 instead of 600 x 450 because the bar wrapped, the window
    // grows by 0 x 20.
    if (got.right != client.cx || got.bottom != client.cy) {
        SetWindowPos(hwnd_, nullptr, 0, 0, outer.cx + client.cx - got.right,
                     outer.cy + client.cy - got.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The same DPI is a no-op. Fonts are recreated before syncAll so each view picks up the new ones.
void FormWindow::applyScale(UINT dpi) {
    if (dpi == context_.dpi)
        return;
    context_.dpi = dpi;
    DeleteObject(context_.font);
    DeleteObject(context_.boldFont);
    context_.font = createFormFont(dpi);
    context_.boldFont = createFormFont(dpi, true);
    for (const auto& view : views_)
        view->syncAll();
    InvalidateRect(hwnd_, nullptr, TRUE);
}

// The remembered control may have been destroyed, hidden or disabled since, so each case is
// checked before it takes focus.
void FormWindow::restoreFocus() {
    if (lastFocus_ && IsWindow(lastFocus_) && IsWindowVisible(lastFocus_) &&
        IsWindowEnabled(lastFocus_)) {
        SetFocus(lastFocus_);
    }
}

void FormWindow::syncForm() {
    // A closed or invisible form only hides the window, first remembering the focused child so
    // restoreFocus can return to it.
    if (form_.closed() || !form_.visible()) {
        if (IsWindowVisible(hwnd_)) {
            HWND focus = GetFocus();
            if (focus && IsChild(hwnd_, focus))
                lastFocus_ = focus;
            ShowWindow(hwnd_, SW_HIDE);
        }
        return;
    }
    // Centring happens only on the first show, after fitClientArea has fixed the size, so later
    // shows keep the place the user moved it to.
    if (!shownOnce_) {
        shownOnce_ = true;
        centre(hwnd_, options_.owner);
    }
    if (!IsWindowVisible(hwnd_) || IsIconic(hwnd_))
        ShowWindow(hwnd_, IsIconic(hwnd_) ? SW_RESTORE : SW_SHOWNORMAL);
}

LRESULT FormWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // When routeToControls takes a message, its result is returned as is.
    if (routeToControls(hwnd_, message, wParam, lParam, result))
        return result;
    switch (message) {
        case WM_COMMAND:
            // lParam is 0 for menu and accelerator commands and holds the sender's handle for
            // control notifications, so only the former reach the tray button or the menu.
            if (lParam == 0 && LOWORD(wParam) == kTrayCommand && options_.onTrayButton) {
                dispatch(context_.host, options_.onTrayButton);
            } else if (lParam == 0 && menu_) {
                menu_->command(LOWORD(wParam));
            }
            return 0;
        case WM_SYSCOMMAND:
            // The system uses the four low bits of a system command's wParam, so they are masked
            // off; kTrayCommand has them clear.
            if ((wParam & 0xFFF0) == kTrayCommand && options_.onTrayButton) {
                dispatch(context_.host, options_.onTrayButton);
                return 0;
            }
            break;
        case WM_DROPFILES: {
            // droppedPaths runs even without a handler, since it releases the drop handle.
            std::vector<std::string> paths = droppedPaths(reinterpret_cast<HDROP>(wParam));
            if (form_.onDropFiles)
                dispatch(context_.host, [&] { form_.onDropFiles(paths); });
            return 0;
        }
        case WM_CLOSE:
            // The form decides; its observer hides the window once it is closed.
            dispatch(context_.host, [this] { form_.close(); });
            return 0;
        case WM_ACTIVATE:
            // On deactivation the focused child is remembered and default handling is skipped; on
            // activation DefWindowProcW moves focus as usual, then restoreFocus replaces it with
            // the remembered control.
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus && IsChild(hwnd_, focus))
                    lastFocus_ = focus;
                return 0;
            }
            DefWindowProcW(hwnd_, message, wParam, lParam);
            restoreFocus();
            return 0;
        case WM_DPICHANGED: {
            // Fonts are rescaled first; only the suggested position is used, as fitClientArea
            // computes the size from the form for the new DPI.
            applyScale(HIWORD(wParam));
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            fitClientArea();
            return 0;
        }
        default:
            break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace vz
