/*
 * Ties each native control to its ControlView through a window property, so that a message a
 * parent receives can be handed to the view of the control it came from. Views follow the model:
 * keepInStep syncs once and again on every model notification, and syncAll sends the window only
 * what differs. User actions flow back through run, which dispatches the handler via the host.
 * Container windows share one registered class whose procedure routes control messages first and
 * then paints through the view.
 */
#include "views/win32/control_view.h"

#include "forms/dispatch.h"
#include "views/win32/dpi.h"
#include "views/win32/text.h"
#include "views/win32/window_class.h"

namespace vz {
namespace {

// The property under which each native window keeps its view's pointer. create and adopt set it,
// and of reads it back.
constexpr const wchar_t* kViewProperty = L"VortelView";

LRESULT CALLBACK containerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (routeToControls(window, message, wParam, lParam, result))
        return result;
    switch (message) {
        case WM_ERASEBKGND:
            // Reporting the background as erased stops the system from filling it before WM_PAINT,
            // leaving all drawing to the view's paint.
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            RECT client;
            GetClientRect(window, &client);
            // The cast skips a window of this class that has no container view, and then only
            // BeginPaint and EndPaint run.
            if (auto* view = dynamic_cast<ContainerView*>(ControlView::of(window)))
                view->paint(dc, client);
            EndPaint(window, &paint);
            return 0;
        }
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

// The view of the control under the pointer, or of the nearest window around it that has one.
ControlView* viewAround(HWND window, HWND stop) {
    // Walks up the parents until it reaches stop, the window that got WM_SETCURSOR, so an adopted
    // child such as a combo box's field resolves to its view. Reaching stop or the top gives
    // nullptr.
    for (HWND at = window; at && at != stop; at = GetParent(at)) {
        if (ControlView* view = ControlView::of(at))
            return view;
    }
    return nullptr;
}

}  // namespace

int ViewContext::scale(int pixels) const {
    return scaled(pixels, dpi);
}

ControlView* ControlView::of(HWND window) {
    // A null window gives null without a lookup, and a window that was never tied to a view has no
    // property and gives null too.
    return window ? static_cast<ControlView*>(GetPropW(window, kViewProperty)) : nullptr;
}

void ControlView::create(const wchar_t* className, DWORD style, DWORD exStyle, HWND parent) {
    // Created at zero size. The first syncAll places it, because placed_ starts unequal to any
    // real bounds.
    hwnd_ = CreateWindowExW(exStyle, className, L"", style | WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                            parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    adopt(hwnd_);
}

void ControlView::adopt(HWND child) {
    SetPropW(child, kViewProperty, this);
    // FALSE sets the font without an immediate redraw.
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(context_.font), FALSE);
}

void ControlView::place() {
    const Bounds& b = control_.bounds();
    // The font is set again because the context's font can be replaced when the scale changes.
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(context_.font), FALSE);
    SetWindowPos(hwnd_, nullptr, context_.scale(b.left), context_.scale(b.top),
                 context_.scale(b.width), context_.scale(b.height), SWP_NOZORDER | SWP_NOACTIVATE);
}

void ControlView::run(const std::function<void()>& handler) {
    dispatch(context_.host, handler);
}

void ControlView::setText(const std::string& text) {
    // Comparing first keeps an unchanged text from being set again, which for an edit would raise
    // EN_CHANGE and reset the caret.
    if (windowText(hwnd_) != text)
        SetWindowTextW(hwnd_, toWide(text).c_str());
}

void ControlView::syncAll() {
    // Common state comes first, so a kind's sync sees the control already placed.
    syncCommon();
    sync();
}

void ControlView::syncCommon() {
    // A grid's cells notify by the thousand: only what changed goes to the window.
    if (control_.bounds() != placed_ || context_.dpi != placedDpi_) {
        place();
        // placed_ starts at {-1, -1, -1, -1} and placedDpi_ at 0, so the first call always places.
        // After that, place runs again only when the bounds or the scale change.
        placed_ = control_.bounds();
        placedDpi_ = context_.dpi;
    }
    if (static_cast<bool>(IsWindowEnabled(hwnd_)) != control_.enabled())
        EnableWindow(hwnd_, control_.enabled());
    // The style bit is read rather than IsWindowVisible, which is also false while a parent is
    // hidden and would keep showing the control again.
    bool shown = GetWindowLongW(hwnd_, GWL_STYLE) & WS_VISIBLE;
    if (shown != control_.visible())
        ShowWindow(hwnd_, control_.visible() ? SW_SHOWNA : SW_HIDE);
    // The tool is added only once, with the hint of the first sync that finds one and a tooltip
    // window.
    if (!tooltipAdded_ && context_.tooltip && !control_.hint().empty()) {
        std::wstring hint = toWide(control_.hint());
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        // TTF_IDISHWND makes uId the control's own window, and TTF_SUBCLASS lets the tooltip watch
        // that window's mouse messages itself.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = GetParent(hwnd_);
        tool.uId = reinterpret_cast<UINT_PTR>(hwnd_);
        tool.lpszText = hint.data();
        SendMessageW(context_.tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        tooltipAdded_ = true;
    }
}

void keepInStep(const std::shared_ptr<ControlView>& view) {
    view->syncAll();
    // The weak pointer keeps the observer from holding the view alive. Once the view is gone, a
    // notification does nothing.
    view->control().observe([weak = std::weak_ptr<ControlView>(view)] {
        if (auto alive = weak.lock())
            alive->syncAll();
    });
}

bool routeToControls(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_COMMAND:
            // lParam is the sending control. Menu and accelerator commands carry 0, find no view
            // and are left to the caller.
            if (ControlView* view = ControlView::of(reinterpret_cast<HWND>(lParam))) {
                view->command(HIWORD(wParam));
                return true;
            }
            return false;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            if (ControlView* view = ControlView::of(header->hwndFrom)) {
                result = view->notify(*header);
                return true;
            }
            return false;
        }
        case WM_DRAWITEM: {
            auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            if (ControlView* view = ControlView::of(item->hwndItem)) {
                view->draw(*item);
                // TRUE tells the system the item was drawn.
                result = TRUE;
                return true;
            }
            return false;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            ControlView* view = ControlView::of(reinterpret_cast<HWND>(lParam));
            if (!view)
                return false;
            auto dc = reinterpret_cast<HDC>(wParam);
            bool gray = view->control().captionColour() == CaptionColour::GrayText;
            SetTextColor(dc, GetSysColor(gray ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            // A read-only or disabled field keeps the system's own look.
            if (view->control().kind() == ControlKind::Memo)
                return false;
            // A system colour brush, which is never deleted.
            result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
            return true;
        }
        case WM_SETCURSOR: {
            auto under = reinterpret_cast<HWND>(wParam);
            // wParam is the window under the pointer, which may be a child of a control rather
            // than the control itself.
            ControlView* view = viewAround(under, window);
            if (!view || !view->control().handCursor() || !IsWindowEnabled(view->hwnd()))
                return false;
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            result = TRUE;
            return true;
        }
        default:
            return false;
    }
}

const wchar_t* containerClass() {
    // The class is registered once, on the first call, and later calls return the stored name.
    static const wchar_t* name = [] {
        WNDCLASSEXW type = windowClass(L"VortelContainer", containerProc);
        RegisterClassExW(&type);
        return type.lpszClassName;
    }();
    return name;
}

}  // namespace vz
