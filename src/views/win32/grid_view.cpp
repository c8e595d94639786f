// The string grid as a report list view whose rows are read from the model as they are shown,
// so a list of any length costs nothing until it is seen.
#include "views/win32/text.h"
#include "views/win32/views.h"

namespace vz {
namespace {

class GridView : public ControlView {
  public:
    GridView(StringGrid& grid, ViewContext& context, HWND parent)
        : ControlView(grid, context), grid_(grid) {
        // LVS_OWNERDATA makes the list hold no text: it knows only a row count and asks for each
        // cell through LVN_GETDISPINFOW.
        create(WC_LISTVIEWW,
               LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER |
                   LVS_NOSORTHEADER | WS_TABSTOP | WS_GROUP,
               0, parent);
        ListView_SetExtendedListViewStyle(
            hwnd_, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER);
        // Columns start at the scaled default width; place sets them again when the view is laid
        // out.
        for (int column = 0; column < grid.columnCount(); ++column) {
            LVCOLUMNW spec{};
            spec.mask = LVCF_WIDTH | LVCF_SUBITEM;
            spec.iSubItem = column;
            spec.cx = context.scale(grid.defaultColumnWidth());
            ListView_InsertColumn(hwnd_, column, &spec);
        }
    }
    ~GridView() override {
        if (rowHeights_)
            ImageList_Destroy(rowHeights_);
    }

    LRESULT notify(NMHDR& header) override {
        if (header.code == LVN_GETDISPINFOW) {
            auto& item = reinterpret_cast<NMLVDISPINFOW&>(header).item;
            // The bounds check covers requests made before sync has told the list that rows were
            // removed. cell takes the column first, then the row; lstrcpynW cuts the text to the
            // list's buffer.
            if ((item.mask & LVIF_TEXT) && item.iItem < grid_.rowCount() &&
                item.iSubItem < grid_.columnCount()) {
                std::wstring text = toWide(grid_.cell(item.iSubItem, item.iItem));
                lstrcpynW(item.pszText, text.c_str(), item.cchTextMax);
            }
        } else if (header.code == LVN_ITEMCHANGED && !syncing_) {
            auto& change = reinterpret_cast<NMLISTVIEW&>(header);
            // Only a row becoming selected counts, so the notice for the row losing selection is
            // ignored.
            if ((change.uNewState & LVIS_SELECTED) && !(change.uOldState & LVIS_SELECTED) &&
                change.iItem >= 0 && change.iItem < grid_.rowCount()) {
                int row = change.iItem;
                run([this, row] { grid_.setRow(row); });
            }
        }
        return 0;
    }
    void place() override {
        ControlView::place();
        // A list view's rows are as high as its small images.
        if (rowHeights_)
            ImageList_Destroy(rowHeights_);
        // An image list of 1-pixel-wide images at the scaled row height sets the row height; it is
        // rebuilt on each place so it follows the current scale.
        rowHeights_ =
            ImageList_Create(1, context_.scale(grid_.defaultRowHeight()), ILC_COLOR, 0, 1);
        ListView_SetImageList(hwnd_, rowHeights_, LVSIL_SMALL);
        for (int column = 0; column < grid_.columnCount(); ++column)
            ListView_SetColumnWidth(hwnd_, column, context_.scale(grid_.defaultColumnWidth()));
    }

  protected:
    void sync() override {
        syncing_ = true;
        int rows = grid_.rowCount();
        // LVSICF_NOSCROLL keeps the scroll position when the row count changes.
        if (ListView_GetItemCount(hwnd_) != rows)
            ListView_SetItemCountEx(hwnd_, rows, LVSICF_NOSCROLL);
        // The selection is replaced only when it differs from the grid's row, so repeated syncs
        // leave the focus alone.
        if (ListView_GetNextItem(hwnd_, -1, LVNI_SELECTED) != grid_.row()) {
            ListView_SetItemState(hwnd_, -1, 0, LVIS_SELECTED);
            ListView_SetItemState(hwnd_, grid_.row(), LVIS_SELECTED | LVIS_FOCUSED,
                                  LVIS_SELECTED | LVIS_FOCUSED);
        }
        // The whole list is redrawn without erasing, as cell texts may change with no change in
        // count.
        InvalidateRect(hwnd_, nullptr, FALSE);
        syncing_ = false;
    }

  private:
    StringGrid& grid_;
    HIMAGELIST rowHeights_ = nullptr;
    bool syncing_ = false;
};

}  // namespace

std::shared_ptr<ControlView> makeGridView(StringGrid& grid, ViewContext& context, HWND parent) {
    return makeView<GridView>(grid, context, parent);
}

}  // namespace vz
