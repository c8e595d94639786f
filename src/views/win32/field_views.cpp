// Edits, number edits and combo boxes: what the user types passes the control's key filter
// first, and what the field then holds goes to the model.
#include "forms/dispatch.h"
#include "views/win32/text.h"
#include "views/win32/views.h"

namespace vz {
namespace {

// One id serves both edits and combo fields, since each field is subclassed only once.
constexpr UINT_PTR kKeyFilterId = 1;

// The character a typed UTF-16 unit is in the ANSI code page; '?' when it has none there.
char ansiCharacter(wchar_t unit) {
    // ASCII units map one to one.
    if (unit < 0x80)
        return static_cast<char>(unit);
    // Converts through the ANSI code page. A unit that gives anything other than one byte becomes
    // '?'.
    std::string narrow = fromWide(std::wstring(1, unit));
    return narrow.size() == 1 ? narrow[0] : '?';
}

wchar_t wideCharacter(char character) {
    std::wstring wide = toWide(std::string(1, character));
    return wide.empty() ? L'?' : wide[0];
}

// Between the keyboard and the field: the filter may swallow or replace a typed character,
// and leaving the field is told to the model.
LRESULT CALLBACK keyFilter(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR data) {
    // data is the model pointer given to SetWindowSubclass when the field was made.
    auto& edit = *reinterpret_cast<Edit*>(data);
    ControlView* view = ControlView::of(field);
    // Without a view there is no host, and every message passes unfiltered.
    Host* host = view ? &view->host() : nullptr;
    if (message == WM_CHAR && host) {
        char typed = ansiCharacter(static_cast<wchar_t>(wParam));
        char result = typed;
        // A failed dispatch or a '\0' result swallows the key, because returning 0 keeps it from
        // the field. A filter that turns 'a' into 'A' makes the field receive L'A'.
        if (!dispatch(*host, [&] { result = edit.typeCharacter(typed); }) || result == '\0')
            return 0;
        if (result != typed)
            wParam = wideCharacter(result);
    } else if (message == WM_KILLFOCUS && host) {
        // The default handling runs first, so the field has finished losing focus before the model
        // hears of it.
        LRESULT done = DefSubclassProc(field, message, wParam, lParam);
        dispatch(*host, [&] { edit.focusLost(); });
        return done;
    } else if (message == WM_NCDESTROY) {
        // A subclass must be removed before its window is gone, and WM_NCDESTROY is the window's
        // last message.
        RemoveWindowSubclass(field, keyFilter, kKeyFilterId);
    }
    return DefSubclassProc(field, message, wParam, lParam);
}

int limitOf(const Edit& edit) {
    // A maxLength of 0 means the field's text has no limit of its own.
    return edit.maxLength() == 0 ? 0x7FFFFFFE : static_cast<int>(edit.maxLength());
}

class EditView : public ControlView {
  public:
    EditView(Edit& edit, ViewContext& context, HWND parent)
        : ControlView(edit, context), edit_(edit) {
        create(L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, WS_EX_CLIENTEDGE, parent);
        SetWindowSubclass(hwnd_, keyFilter, kKeyFilterId, reinterpret_cast<DWORD_PTR>(&edit));
    }
    void command(WORD code) override {
        // syncing_ drops the EN_CHANGE that the view's own setText raises, so the model is not
        // written back with the text it just supplied.
        if (code == EN_CHANGE && !syncing_)
            run([this] { edit_.setText(windowText(hwnd_)); });
    }

  protected:
    void sync() override {
        syncing_ = true;
        SendMessageW(hwnd_, EM_SETLIMITTEXT, limitOf(edit_), 0);
        setText(edit_.text());
        syncing_ = false;
    }

  private:
    Edit& edit_;
    bool syncing_ = false;
};

// An editable text field over a drop-down list.
class ComboBoxView : public ControlView {
  public:
    ComboBoxView(ComboBox& combo, ViewContext& context, HWND parent)
        : ControlView(combo, context), combo_(combo) {
        // CBS_DROPDOWN gives the combo an edit field, which GetComboBoxInfo returns as hwndItem.
        create(L"COMBOBOX", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 0,
               parent);
        COMBOBOXINFO parts{};
        parts.cbSize = sizeof parts;
        GetComboBoxInfo(hwnd_, &parts);
        field_ = parts.hwndItem;
        // Adopting the field lets keyFilter find the view, and so the host, through of(field).
        adopt(field_);
        SetWindowSubclass(field_, keyFilter, kKeyFilterId, reinterpret_cast<DWORD_PTR>(&combo));
    }
    void command(WORD code) override {
        if (syncing_)
            return;
        if (code == CBN_SELCHANGE) {
            // CB_GETCURSEL gives -1 when no item is selected, and that value goes to the model as
            // it is.
            int index = static_cast<int>(SendMessageW(hwnd_, CB_GETCURSEL, 0, 0));
            run([this, index] { combo_.setItemIndex(index); });
        } else if (code == CBN_EDITCHANGE) {
            run([this] { combo_.setText(windowText(hwnd_)); });
        }
    }
    void place() override {
        const Bounds& b = control_.bounds();
        SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(context_.font), FALSE);
        // The window's height is the field's and the dropped list's together.
        int field = context_.scale(b.height);
        // At 96 dpi, a height of 21 and a dropDownCount of 8 give a list of 21 × 9 = 189, so the
        // window is 210 high.
        int list = field * (combo_.dropDownCount() + 1);
        SetWindowPos(hwnd_, nullptr, context_.scale(b.left), context_.scale(b.top),
                     context_.scale(b.width), field + list, SWP_NOZORDER | SWP_NOACTIVATE);
        // A WPARAM of -1 sets the height of the selection field rather than of the list items.
        SendMessageW(hwnd_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field - 6);
    }

  protected:
    void sync() override {
        syncing_ = true;
        std::vector<std::wstring> items;
        for (const std::string& item : combo_.items())
            items.push_back(toWide(item));
        // The list is rebuilt only when the items differ, because CB_RESETCONTENT would clear the
        // selection and text on every sync.
        if (items != shownItems_) {
            SendMessageW(hwnd_, CB_RESETCONTENT, 0, 0);
            for (const std::wstring& item : items)
                SendMessageW(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
            shownItems_ = std::move(items);
        }
        SendMessageW(hwnd_, CB_SETMINVISIBLE, combo_.dropDownCount(), 0);
        SendMessageW(hwnd_, CB_LIMITTEXT, limitOf(combo_), 0);
        // CB_SETCURSEL is sent only when the selection differs. An index of -1 clears the
        // selection.
        if (SendMessageW(hwnd_, CB_GETCURSEL, 0, 0) != combo_.itemIndex())
            SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(combo_.itemIndex()), 0);
        setText(combo_.text());
        syncing_ = false;
    }

  private:
    ComboBox& combo_;
    HWND field_ = nullptr;
    std::vector<std::wstring> shownItems_;
    bool syncing_ = false;
};

}  // namespace

std::shared_ptr<ControlView> makeEditView(Edit& edit, ViewContext& context, HWND parent) {
    return makeView<EditView>(edit, context, parent);
}

std::shared_ptr<ControlView> makeComboBoxView(ComboBox& combo, ViewContext& context, HWND parent) {
    return makeView<ComboBoxView>(combo, context, parent);
}

}  // namespace vz
