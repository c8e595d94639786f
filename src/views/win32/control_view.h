// A native control that mirrors one control of the model: the model's changes reach it through
// an observer, the user's actions reach the model through the dispatch edge.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <memory>

#include "forms/controls.h"

namespace vz {

class Host;

// What the controls of one window share: the host, the font and scale of the monitor the
// window is on, and the window's tooltips.
struct ViewContext {
    Host& host;
    UINT dpi = USER_DEFAULT_SCREEN_DPI;
    HFONT font = nullptr;
    HFONT boldFont = nullptr;
    HWND tooltip = nullptr;
    int scale(int pixels) const;
};

class ControlView {
  public:
    ControlView(Control& control, ViewContext& context) : control_(control), context_(context) {}
    virtual ~ControlView() = default;
    ControlView(const ControlView&) = delete;
    ControlView& operator=(const ControlView&) = delete;

    Control& control() const { return control_; }
    HWND hwnd() const { return hwnd_; }
    Host& host() const { return context_.host; }
    // The view a native window belongs to, if any.
    static ControlView* of(HWND window);

    // What the window hands on from the control: a WM_COMMAND code, a WM_NOTIFY, a drawing.
    virtual void command(WORD) {}
    virtual LRESULT notify(NMHDR&) { return 0; }
    virtual void draw(const DRAWITEMSTRUCT&) {}
    // Places the control at its bounds for the current scale, with the current font.
    virtual void place();
    // Brings the whole native control in line with the model.
    void syncAll();

  protected:
    // Creates the native control, tied to this view, with the form's font.
    void create(const wchar_t* className, DWORD style, DWORD exStyle, HWND parent);
    // Also marks a child the view owns (a combo box's field, a panel's button).
    void adopt(HWND child);
    // What differs per kind.
    virtual void sync() {}
    // Runs a handler at the edge of an event.
    void run(const std::function<void()>& handler);
    void setText(const std::string& text);

    Control& control_;
    ViewContext& context_;
    HWND hwnd_ = nullptr;

  private:
    void syncCommon();
    Bounds placed_{-1, -1, -1, -1};
    UINT placedDpi_ = 0;
    bool tooltipAdded_ = false;
};

// Keeps the view in step with its control for as long as the view lives.
void keepInStep(const std::shared_ptr<ControlView>& view);

// Makes a view and keeps it in step.
template <class View, class Model, class... Extra>
std::shared_ptr<ControlView> makeView(Model& model, ViewContext& context, HWND parent,
                                      Extra... extra) {
    auto view = std::make_shared<View>(model, context, parent, extra...);
    keepInStep(view);
    return view;
}

// The messages every window that holds controls passes to them: commands, notifications,
// drawings, colours, the pointer's shape. True when the message was the controls' own.
bool routeToControls(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// The window class of group boxes and panels: it paints through its view and routes the
// messages of the controls it holds.
const wchar_t* containerClass();

// Containers paint themselves.
class ContainerView : public ControlView {
  public:
    using ControlView::ControlView;
    virtual void paint(HDC dc, const RECT& client) = 0;
};

}  // namespace vz
