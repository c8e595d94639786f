// The controls the view paints itself: flat glyph buttons, the logo, group boxes and the
// collapsible panel.
#include <windows.h>

#include <uxtheme.h>
#include <vssym32.h>

#include "views/win32/glyphs.h"
#include "views/win32/text.h"
#include "views/win32/views.h"

namespace vz {
namespace {

// colour is a COLOR_ index. System colour brushes are shared and need no deleting.
void fill(HDC dc, const RECT& box, int colour) {
    FillRect(dc, &box, GetSysColorBrush(colour));
}

// A flat button that shows a glyph instead of a caption; its hint is its tooltip.
class SpeedButtonView : public ControlView {
  public:
    SpeedButtonView(SpeedButton& button, ViewContext& context, HWND parent)
        : ControlView(button, context), button_(button) {
        // Owner-drawn, so the parent receives WM_DRAWITEM, and routeToControls hands it to draw.
        create(L"BUTTON", BS_OWNERDRAW | WS_TABSTOP | WS_GROUP, 0, parent);
    }
    void command(WORD code) override {
        if (code == BN_CLICKED)
            run([this] { button_.click(); });
    }
    void draw(const DRAWITEMSTRUCT& item) override {
        fill(item.hDC, item.rcItem, COLOR_BTNFACE);
        if (item.itemState & ODS_SELECTED)
            DrawEdge(item.hDC, const_cast<RECT*>(&item.rcItem), BDR_SUNKENOUTER, BF_RECT);
        RECT glyph = item.rcItem;
        // The glyph sits 2 pixels inside the button at 96 dpi. At 144 dpi that is MulDiv(2, 144,
        // 96) = 3.
        InflateRect(&glyph, -context_.scale(2), -context_.scale(2));
        // Passes whether the button is enabled, so a disabled button's glyph can be drawn
        // differently.
        paintGlyph(item.hDC, button_.glyph(), glyph, !(item.itemState & ODS_DISABLED));
        if (item.itemState & ODS_FOCUS)
            DrawFocusRect(item.hDC, &item.rcItem);
    }

  private:
    SpeedButton& button_;
};

class ImageView : public ContainerView {
  public:
    ImageView(Image& image, ViewContext& context, HWND parent) : ContainerView(image, context) {
        // The container class makes containerProc call paint on every WM_PAINT.
        create(containerClass(), 0, 0, parent);
    }
    void paint(HDC dc, const RECT& client) override {
        fill(dc, client, COLOR_BTNFACE);
        paintLogo(dc, client);
    }
};

// A frame with its caption in the top edge, over the controls it holds.
class GroupBoxView : public ContainerView {
  public:
    GroupBoxView(GroupBox& box, ViewContext& context, HWND parent) : ContainerView(box, context) {
        // WS_EX_CONTROLPARENT lets tab and dialog-key navigation go into the controls the box
        // holds.
        create(containerClass(), 0, WS_EX_CONTROLPARENT, parent);
    }
    void paint(HDC dc, const RECT& client) override {
        fill(dc, client, COLOR_BTNFACE);
        std::wstring caption = toWide(control_.caption());
        HGDIOBJ old = SelectObject(dc, context_.font);
        SIZE text{};
        GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
        RECT frame = client;
        // The frame's top edge is lowered by half the caption's height so the line runs through
        // the caption's middle. A 13-pixel caption lowers it by 6.
        frame.top += text.cy / 2;
        // The themed group box is used when themes are on. Otherwise an etched edge stands in.
        if (HTHEME theme = OpenThemeData(hwnd_, L"BUTTON")) {
            DrawThemeBackground(theme, dc, BP_GROUPBOX, GBS_NORMAL, &frame, nullptr);
            CloseThemeData(theme);
        } else {
            DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        }
        // The caption sits 8 scaled pixels from the left. Filling its rectangle first wipes the
        // frame line behind it.
        RECT label{context_.scale(8), 0, context_.scale(8) + text.cx, text.cy};
        fill(dc, label, COLOR_BTNFACE);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(control_.enabled() ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        DrawTextW(dc, caption.c_str(), -1, &label, DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, old);
    }

  protected:
    // The caption and enabled state show only in paint, so any model change repaints the box.
    void sync() override { InvalidateRect(hwnd_, nullptr, TRUE); }
};

// A panel that folds up to its caption bar; the button at the bar's right end toggles it.
class PanelView : public ContainerView {
  public:
    PanelView(CollapsiblePanel& panel, ViewContext& context, HWND parent)
        : ContainerView(panel, context), panel_(panel) {
        // The panel uses WS_BORDER and, like the group box, lets navigation go into its children.
        create(containerClass(), WS_BORDER, WS_EX_CONTROLPARENT, parent);
        // The toggle is a child of the panel itself, so its WM_COMMAND and WM_DRAWITEM reach
        // containerProc. adopt ties it to this view, so they come back to command and draw.
        toggle_ = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, 0,
                                  0, hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
        adopt(toggle_);
    }
    void command(WORD code) override {
        if (code == BN_CLICKED)
            run([this] { panel_.setCollapsed(!panel_.collapsed()); });
    }
    void place() override {
        const Bounds& b = panel_.bounds();
        int bar = context_.scale(CollapsiblePanel::kCaptionBarHeight);
        // Collapsed, the window keeps only the caption bar's height.
        int height = panel_.collapsed() ? bar : context_.scale(b.height);
        // Expanded, it lies over what it covers.
        SetWindowPos(hwnd_, HWND_TOP, context_.scale(b.left), context_.scale(b.top),
                     context_.scale(b.width), height, SWP_NOACTIVATE);
        RECT client;
        GetClientRect(hwnd_, &client);
        // The toggle is a square bar-4 wide with 2-pixel margins at the bar's right end. With bar
        // 20 and client.right 200, it spans x 182 to 198. The margins are not scaled.
        SetWindowPos(toggle_, nullptr, client.right - bar + 2, 1, bar - 4, bar - 4,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void draw(const DRAWITEMSTRUCT& item) override {
        fill(item.hDC, item.rcItem, COLOR_BTNFACE);
        if (item.itemState & ODS_SELECTED)
            DrawEdge(item.hDC, const_cast<RECT*>(&item.rcItem), BDR_SUNKENOUTER, BF_RECT);
        // An arrow that points the way the panel will go.
        const RECT& r = item.rcItem;
        int cx = (r.left + r.right) / 2;
        int cy = (r.top + r.bottom) / 2;
        int d = context_.scale(4);
        // Each triangle is 2d wide and d high around the centre, so at 96 dpi it is 8 by 4 pixels.
        // Down means the panel will open.
        POINT down[] = {{cx - d, cy - d / 2}, {cx + d, cy - d / 2}, {cx, cy + d / 2}};
        POINT up[] = {{cx - d, cy + d / 2}, {cx + d, cy + d / 2}, {cx, cy - d / 2}};
        HGDIOBJ oldBrush = SelectObject(item.hDC, GetSysColorBrush(COLOR_BTNTEXT));
        // The null pen leaves only the brush fill, with no outline.
        HGDIOBJ oldPen = SelectObject(item.hDC, GetStockObject(NULL_PEN));
        Polygon(item.hDC, panel_.collapsed() ? down : up, 3);
        SelectObject(item.hDC, oldPen);
        SelectObject(item.hDC, oldBrush);
    }
    void paint(HDC dc, const RECT& client) override {
        fill(dc, client, COLOR_WINDOW);
        RECT bar = client;
        // The bar's bottom stops 2 pixels short of the caption bar height. The one-pixel shadow
        // line is drawn just below it.
        bar.bottom = context_.scale(CollapsiblePanel::kCaptionBarHeight) - 2;
        fill(dc, bar, COLOR_BTNFACE);
        RECT line{bar.left, bar.bottom, bar.right, bar.bottom + 1};
        fill(dc, line, COLOR_BTNSHADOW);
        HGDIOBJ old = SelectObject(dc, context_.boldFont);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        RECT text = bar;
        text.left += context_.scale(6);
        DrawTextW(dc, toWide(panel_.caption()).c_str(), -1, &text,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        SelectObject(dc, old);
    }

  protected:
    void sync() override {
        // Placing again is needed because collapsing changes the height without changing the
        // model's bounds.
        place();
        InvalidateRect(hwnd_, nullptr, TRUE);
        InvalidateRect(toggle_, nullptr, TRUE);
    }

  private:
    CollapsiblePanel& panel_;
    HWND toggle_ = nullptr;
};

}  // namespace

std::shared_ptr<ControlView> makeSpeedButtonView(SpeedButton& button, ViewContext& context,
                                                 HWND parent) {
    return makeView<SpeedButtonView>(button, context, parent);
}

std::shared_ptr<ControlView> makeImageView(Image& image, ViewContext& context, HWND parent) {
    return makeView<ImageView>(image, context, parent);
}

std::shared_ptr<ControlView> makeGroupBoxView(GroupBox& box, ViewContext& context, HWND parent) {
    return makeView<GroupBoxView>(box, context, parent);
}

std::shared_ptr<ControlView> makePanelView(CollapsiblePanel& panel, ViewContext& context,
                                           HWND parent) {
    return makeView<PanelView>(panel, context, parent);
}

}  // namespace vz
