// Check boxes, radio buttons, buttons, labels, and what only shows: progress, memo, status bar.
#include <windows.h>

#include <uxtheme.h>

#include "views/win32/text.h"
#include "views/win32/views.h"

namespace vz {
namespace {

constexpr DWORD kFocusable = WS_TABSTOP | WS_GROUP;

// A check box or radio button that never checks itself: the model decides, the view shows.
template <class Model>
class CheckView : public ControlView {
  public:
    CheckView(Model& model, ViewContext& context, HWND parent, DWORD kind)
        : ControlView(model, context), model_(model) {
        create(L"BUTTON", kind | kFocusable, 0, parent);
    }
    void command(WORD code) override {
        if (code != BN_CLICKED)
            return;
        if constexpr (std::is_same_v<Model, CheckBox>) {
            run([this] { model_.setChecked(!model_.checked()); });
        } else {
            run([this] { model_.click(); });
        }
        sync();
    }

  protected:
    void sync() override {
        setText(model_.caption());
        SendMessageW(hwnd_, BM_SETCHECK, model_.checked() ? BST_CHECKED : BST_UNCHECKED, 0);
        // The system's themed buttons draw their caption in the theme's colour; a grey caption
        // needs the plain look.
        bool gray = model_.captionColour() == CaptionColour::GrayText;
        if (gray != gray_) {
            gray_ = gray;
            SetWindowTheme(hwnd_, gray ? L"" : nullptr, gray ? L"" : nullptr);
            InvalidateRect(hwnd_, nullptr, TRUE);
        }
    }

  private:
    Model& model_;
    bool gray_ = false;
};

class ButtonView : public ControlView {
  public:
    ButtonView(Button& button, ViewContext& context, HWND parent)
        : ControlView(button, context), button_(button) {
        create(L"BUTTON", BS_PUSHBUTTON | kFocusable, 0, parent);
    }
    void command(WORD code) override {
        if (code == BN_CLICKED)
            run([this] { button_.click(); });
    }

  protected:
    void sync() override { setText(button_.caption()); }

  private:
    Button& button_;
};

class LabelView : public ControlView {
  public:
    LabelView(Label& label, ViewContext& context, HWND parent) : ControlView(label, context) {
        create(L"STATIC", SS_LEFT | SS_NOPREFIX | WS_GROUP, 0, parent);
    }

  protected:
    void sync() override { setText(control_.caption()); }
};

class ProgressBarView : public ControlView {
  public:
    ProgressBarView(ProgressBar& bar, ViewContext& context, HWND parent)
        : ControlView(bar, context), bar_(bar) {
        create(PROGRESS_CLASSW, 0, 0, parent);
        SendMessageW(hwnd_, PBM_SETRANGE32, 0, 100);
    }

  protected:
    void sync() override { SendMessageW(hwnd_, PBM_SETPOS, bar_.position(), 0); }

  private:
    ProgressBar& bar_;
};

// Lines are only ever added or all cleared: what is new is appended, the view kept at the end.
class MemoView : public ControlView {
  public:
    MemoView(Memo& memo, ViewContext& context, HWND parent)
        : ControlView(memo, context), memo_(memo) {
        create(L"EDIT", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | kFocusable,
               WS_EX_CLIENTEDGE, parent);
    }

  protected:
    void sync() override {
        const auto& lines = memo_.lines();
        if (lines.size() < shown_) {
            SetWindowTextW(hwnd_, L"");
            shown_ = 0;
        }
        if (shown_ == lines.size())
            return;
        // A whole text that arrives at once is read from its top; added lines are followed.
        const bool whole = shown_ == 0 && lines.size() > 1;
        std::string added;
        for (; shown_ < lines.size(); ++shown_)
            added +=
                (GetWindowTextLengthW(hwnd_) > 0 || !added.empty() ? "\r\n" : "") + lines[shown_];
        int end = GetWindowTextLengthW(hwnd_);
        SendMessageW(hwnd_, EM_SETSEL, end, end);
        SendMessageW(hwnd_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(toWide(added).c_str()));
        if (whole)
            SendMessageW(hwnd_, EM_SETSEL, 0, 0);
        SendMessageW(hwnd_, EM_SCROLLCARET, 0, 0);
    }

  private:
    Memo& memo_;
    std::size_t shown_ = 0;
};

class StatusBarView : public ControlView {
  public:
    StatusBarView(StatusBar& bar, ViewContext& context, HWND parent)
        : ControlView(bar, context), bar_(bar) {
        // The system shows a part's tooltip when its text does not fit: a long line is read
        // whole there.
        create(STATUSCLASSNAMEW, CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER | SBARS_TOOLTIPS,
               0, parent);
    }

  protected:
    void sync() override {
        const auto& panels = bar_.panels();
        std::vector<int> edges;
        int right = 0;
        for (std::size_t i = 0; i < panels.size(); ++i) {
            right += context_.scale(panels[i].width);
            // The last panel takes the rest of the bar.
            edges.push_back(i + 1 == panels.size() ? -1 : right);
        }
        SendMessageW(hwnd_, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
        HDC dc = GetDC(hwnd_);
        HGDIOBJ old = SelectObject(dc, context_.font);
        for (std::size_t i = 0; i < panels.size(); ++i) {
            const std::wstring text = toWide(panels[i].text);
            SIZE extent{};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
            RECT part{};
            SendMessageW(hwnd_, SB_GETRECT, i, reinterpret_cast<LPARAM>(&part));
            // A leading tab centres a text that fits; one that does not starts at the left, so
            // its beginning shows, and is read whole in the tooltip.
            const bool fits = extent.cx <= part.right - part.left - context_.scale(8);
            const std::wstring shown = (fits ? L"\t" : L"") + text;
            SendMessageW(hwnd_, SB_SETTEXTW, i, reinterpret_cast<LPARAM>(shown.c_str()));
            SendMessageW(hwnd_, SB_SETTIPTEXTW, i, reinterpret_cast<LPARAM>(text.c_str()));
        }
        SelectObject(dc, old);
        ReleaseDC(hwnd_, dc);
    }

  private:
    StatusBar& bar_;
};

}  // namespace

std::shared_ptr<ControlView> makeCheckBoxView(CheckBox& box, ViewContext& context, HWND parent) {
    return makeView<CheckView<CheckBox>>(box, context, parent, DWORD{BS_CHECKBOX});
}

std::shared_ptr<ControlView> makeRadioButtonView(RadioButton& button, ViewContext& context,
                                                 HWND parent) {
    // Not the system's automatic radio buttons: a group may have none checked, and the model
    // keeps the groups.
    return makeView<CheckView<RadioButton>>(button, context, parent, DWORD{BS_RADIOBUTTON});
}

std::shared_ptr<ControlView> makeButtonView(Button& button, ViewContext& context, HWND parent) {
    return makeView<ButtonView>(button, context, parent);
}

std::shared_ptr<ControlView> makeLabelView(Label& label, ViewContext& context, HWND parent) {
    return makeView<LabelView>(label, context, parent);
}

std::shared_ptr<ControlView> makeProgressBarView(ProgressBar& bar, ViewContext& context,
                                                 HWND parent) {
    return makeView<ProgressBarView>(bar, context, parent);
}

std::shared_ptr<ControlView> makeMemoView(Memo& memo, ViewContext& context, HWND parent) {
    return makeView<MemoView>(memo, context, parent);
}

std::shared_ptr<ControlView> makeStatusBarView(StatusBar& bar, ViewContext& context, HWND parent) {
    return makeView<StatusBarView>(bar, context, parent);
}

}  // namespace vz
