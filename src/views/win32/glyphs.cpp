/*
 * Draws the program's button glyphs and logo with plain GDI shapes. Pen16 maps a 16 x 16 design
 * grid onto any box by a whole-number unit. Each pen and brush that colours creates is deleted
 * when the next pair is chosen or when the Pen16 goes away, so callers only set colours and draw
 * shapes. paintGlyph picks the shapes for each Glyph; when disabled, lines turn grey, fills pale
 * and text white. paintLogo draws its layered disc at the box's own size, without the grid.
 */
#include "views/win32/glyphs.h"

#include <algorithm>
#include <vector>

namespace vz {
namespace {

constexpr COLORREF kInk = RGB(40, 60, 90);
constexpr COLORREF kAccent = RGB(40, 120, 200);
constexpr COLORREF kShine = RGB(150, 190, 235);
constexpr COLORREF kFolder = RGB(250, 210, 110);
constexpr COLORREF kGrey = RGB(160, 160, 160);
constexpr COLORREF kPale = RGB(225, 225, 225);

// Draws in the 16 x 16 grid of the glyphs, whatever the box's size.
class Pen16 {
  public:
    // The unit is whole pixels per grid cell, at least 1, and the grid is centred in what is left:
    // a 40 x 32 box gives unit 2, a 32-pixel grid, 4 pixels of margin left and right and none
    // above.
    Pen16(HDC dc, const RECT& box, bool enabled) : dc_(dc), enabled_(enabled) {
        int side = std::min(box.right - box.left, box.bottom - box.top);
        unit_ = std::max(1, side / 16);
        left_ = box.left + (box.right - box.left - 16 * unit_) / 2;
        top_ = box.top + (box.bottom - box.top - 16 * unit_) / 2;
    }
    // Puts the DC's original pen and brush back and deletes the last ones created.
    ~Pen16() { select(nullptr, nullptr); }
    // Width counts grid cells, so a width of 2 at unit 3 draws 6-pixel lines.
    void colours(COLORREF line, COLORREF fill, int width = 1) {
        HPEN pen = CreatePen(PS_SOLID, width * unit_, enabled_ ? line : kGrey);
        HBRUSH brush = CreateSolidBrush(enabled_ ? fill : kPale);
        select(pen, brush);
    }
    void rectangle(int l, int t, int r, int b) { Rectangle(dc_, x(l), y(t), x(r), y(b)); }
    void ellipse(int l, int t, int r, int b) { Ellipse(dc_, x(l), y(t), x(r), y(b)); }
    void polygon(std::initializer_list<POINT> points) {
        std::vector<POINT> at;
        for (POINT p : points)
            at.push_back({x(p.x), y(p.y)});
        Polygon(dc_, at.data(), static_cast<int>(at.size()));
    }
    void line(int x1, int y1, int x2, int y2) {
        MoveToEx(dc_, x(x1), y(y1), nullptr);
        LineTo(dc_, x(x2), y(y2));
    }
    void text(const wchar_t* text, int l, int t, int r, int b, COLORREF colour) {
        // A negative height sets the character height, 11 pixels per unit, so text grows with the
        // glyph.
        HFONT font = CreateFontW(-11 * unit_, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                                 DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 ANTIALIASED_QUALITY, DEFAULT_PITCH, L"Tahoma");
        HGDIOBJ old = SelectObject(dc_, font);
        SetBkMode(dc_, TRANSPARENT);
        // Disabled text is white so it shows on the pale fill.
        SetTextColor(dc_, enabled_ ? colour : RGB(255, 255, 255));
        RECT box{x(l), y(t), x(r), y(b)};
        DrawTextW(dc_, text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(dc_, old);
        DeleteObject(font);
    }

  private:
    int x(int v) const { return left_ + v * unit_; }
    int y(int v) const { return top_ + v * unit_; }
    // oldPen_ and oldBrush_ hold the DC's original objects: selecting them back returns the pen
    // and brush this class created, which are deleted, and selecting a new pair returns the
    // originals again. A null pen only restores.
    void select(HPEN pen, HBRUSH brush) {
        if (oldPen_) {
            DeleteObject(SelectObject(dc_, oldPen_));
            DeleteObject(SelectObject(dc_, oldBrush_));
            oldPen_ = nullptr;
        }
        if (pen) {
            oldPen_ = SelectObject(dc_, pen);
            oldBrush_ = SelectObject(dc_, brush);
        }
    }

    HDC dc_;
    bool enabled_;
    int unit_ = 1;
    int left_ = 0;
    int top_ = 0;
    HGDIOBJ oldPen_ = nullptr;
    HGDIOBJ oldBrush_ = nullptr;
};

// A folder outline with a tab at its upper left, shared by Browse and OpenList.
void folder(Pen16& p) {
    p.colours(kInk, kFolder);
    p.polygon({{1, 4}, {6, 4}, {8, 6}, {14, 6}, {14, 13}, {1, 13}});
}

}  // namespace

void paintGlyph(HDC dc, Glyph glyph, const RECT& box, bool enabled) {
    Pen16 p(dc, box, enabled);
    switch (glyph) {
        case Glyph::Browse:
            folder(p);
            break;
        case Glyph::Help:
            p.colours(kAccent, kAccent);
            p.ellipse(1, 1, 15, 15);
            p.text(L"?", 1, 1, 15, 15, RGB(255, 255, 255));
            break;
        case Glyph::Ini:
            p.colours(kInk, RGB(255, 255, 255));
            p.rectangle(3, 1, 13, 15);
            // Three rule lines, at rows 5, 8 and 11.
            for (int y = 5; y <= 11; y += 3)
                p.line(5, y, 11, y);
            break;
        case Glyph::OpenList:
            folder(p);
            // A two-cell-wide arrow over the folder: a shaft from row 12 up to 8 and two strokes
            // meeting at (8, 7).
            p.colours(kAccent, kAccent, 2);
            p.line(8, 12, 8, 8);
            p.line(5, 10, 8, 7);
            p.line(11, 10, 8, 7);
            break;
        case Glyph::SaveList:
            p.colours(kInk, kAccent);
            p.rectangle(1, 1, 15, 15);
            p.colours(kInk, RGB(255, 255, 255));
            p.rectangle(4, 1, 12, 7);
            p.rectangle(3, 9, 13, 15);
            break;
    }
}

void paintLogo(HDC dc, const RECT& box) {
    // Shapes sit 2 pixels inside the box in a square of side minus 4: with a side of 64, s is 60,
    // the pen is 1 pixel, the highlight runs from 6 to 48 and the white centre from 22 to 37.
    int side = std::min(box.right - box.left, box.bottom - box.top);
    int l = box.left + 2;
    int t = box.top + 2;
    int s = side - 4;
    HPEN pen = CreatePen(PS_SOLID, std::max(1, s / 32), kInk);
    HBRUSH accent = CreateSolidBrush(kAccent);
    HBRUSH shine = CreateSolidBrush(kShine);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, accent);
    Ellipse(dc, l, t, l + s, t + s);
    // The light falls from the upper left.
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, shine);
    Ellipse(dc, l + s / 10, t + s / 10, l + s * 8 / 10, t + s * 8 / 10);
    SelectObject(dc, pen);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Ellipse(dc, l + s * 3 / 8, t + s * 3 / 8, l + s * 5 / 8, t + s * 5 / 8);
    // The text is a quarter of the side high, centred in a band from 62 to 92 percent of the way
    // down, below the white centre: for a side of 64, from 39 to 58.
    HFONT font = CreateFontW(-(side / 4), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                             DEFAULT_PITCH, L"Tahoma");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kInk);
    RECT initials{box.left, box.top + side * 62 / 100, box.left + side, box.top + side * 92 / 100};
    DrawTextW(dc, L"VZ", -1, &initials, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The originals go back into the DC before the created objects are deleted, since a selected
    // object must not be deleted.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(font);
    DeleteObject(shine);
    DeleteObject(accent);
    DeleteObject(pen);
}

}  // namespace vz
