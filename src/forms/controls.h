// Plain objects for every control the forms use. They hold the state the behaviour reads and
// writes and run the handlers; the view observes them and mirrors them in widgets.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "forms/observable.h"

namespace vz {

struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Bounds&) const = default;
};

enum class CaptionColour { WindowText, GrayText };

// What a form says of one of its controls: name, place and the state it starts in, and its
// handlers, as a form file does. Each kind takes the fields that apply to it.
struct ControlSpec {
    std::string name{};
    Bounds bounds{};
    std::string caption{};
    std::string hint{};
    bool enabled = true;
    bool visible = true;
    bool handCursor = false;
    bool checked = false;              // check boxes and radio buttons
    std::string text{};                // edits and combo boxes
    std::size_t maxLength = 0;         // edits and combo boxes; 0: no limit
    std::vector<std::string> items{};  // combo boxes
    int itemIndex = -1;                // combo boxes: the selected item, whose caption is the text
    int dropDownCount = 8;             // combo boxes: items shown when dropped down
    std::function<void()> onClick{};
    std::function<void(char& key)> onKeyPress{};
};

enum class ControlKind {
    CheckBox,
    RadioButton,
    Edit,
    NumberEdit,
    ComboBox,
    Label,
    Button,
    SpeedButton,
    GroupBox,
    CollapsiblePanel,
    StringGrid,
    StatusBar,
    Image,
    ProgressBar,
    Memo,
};

class Container;

class Control : public Observable {
  public:
    Control(Container& parent, const ControlSpec& spec);

    virtual ControlKind kind() const = 0;
    const std::string& name() const { return name_; }
    Container& parent() const { return parent_; }

    const Bounds& bounds() const { return bounds_; }
    void setBounds(Bounds bounds) { assign(bounds_, bounds); }
    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption) { assign(caption_, std::move(caption)); }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { assign(enabled_, enabled); }
    bool visible() const { return visible_; }
    void setVisible(bool visible) { assign(visible_, visible); }
    const std::string& hint() const { return hint_; }
    bool handCursor() const { return handCursor_; }
    CaptionColour captionColour() const { return captionColour_; }
    void setCaptionColour(CaptionColour colour) { assign(captionColour_, colour); }

  private:
    std::string name_;
    Container& parent_;
    Bounds bounds_;
    std::string caption_;
    bool enabled_;
    bool visible_;
    std::string hint_;
    bool handCursor_;
    CaptionColour captionColour_ = CaptionColour::WindowText;
};

// Anything that holds controls: a form, a group box, a collapsible panel.
class Container {
  public:
    virtual ~Container() = default;
    const std::vector<Control*>& children() const { return children_; }
    void adopt(Control& child);

  private:
    std::vector<Control*> children_;
};

class CheckBox : public Control {
  public:
    CheckBox(Container& parent, ControlSpec spec);
    ControlKind kind() const override { return ControlKind::CheckBox; }

    bool checked() const { return checked_; }
    // Runs the click handler on every actual change, from code as from the user.
    void setChecked(bool checked);
    void click() { setChecked(!checked_); }

    std::function<void()> onClick;

  private:
    bool checked_;
};

class RadioButton;

// The buttons of one group; at most one is checked, possibly none.
class RadioGroup {
  public:
    void add(RadioButton& button) { buttons_.push_back(&button); }
    const std::vector<RadioButton*>& buttons() const { return buttons_; }

  private:
    std::vector<RadioButton*> buttons_;
};

class RadioButton : public Control {
  public:
    // A button described as checked is its group's checked one; no handler runs.
    RadioButton(Container& parent, RadioGroup& group, ControlSpec spec);
    ControlKind kind() const override { return ControlKind::RadioButton; }

    bool checked() const { return checked_; }
    // Checking unchecks the rest of the group without running their handlers, then runs this
    // button's handler; unchecking runs nothing.
    void setChecked(bool checked);
    void click() { setChecked(true); }

    std::function<void()> onClick;

  private:
    void clear() { assign(checked_, false); }

    RadioGroup& group_;
    bool checked_;
};

// A text field. Typed characters pass the key filter first; a filter that sets the
// character to '\0' swallows it.
class Edit : public Control {
  public:
    Edit(Container& parent, ControlSpec spec);
    ControlKind kind() const override { return ControlKind::Edit; }

    const std::string& text() const { return text_; }
    void setText(std::string text) { assign(text_, std::move(text)); }
    // How many characters typing may leave in the field; text set by code is not cut.
    std::size_t maxLength() const { return maxLength_; }

    // Returns the character to insert, or '\0' when the filter swallowed it.
    char typeCharacter(char key);
    virtual void focusLost() {}

    std::function<void(char& key)> onKeyPress;

  private:
    std::string text_;
    std::size_t maxLength_;
};

// A whole-number field that shows "0" when it is left empty.
class NumberEdit : public Edit {
  public:
    using Edit::Edit;
    ControlKind kind() const override { return ControlKind::NumberEdit; }
    void focusLost() override;
};

// An editable combo box: a text field over a drop-down list.
class ComboBox : public Edit {
  public:
    ComboBox(Container& parent, ControlSpec spec);
    ControlKind kind() const override { return ControlKind::ComboBox; }

    const std::vector<std::string>& items() const { return items_; }
    int itemIndex() const { return itemIndex_; }
    // Selecting an item puts its caption into the text; -1 selects nothing.
    void setItemIndex(int index);
    int dropDownCount() const { return dropDownCount_; }

  private:
    std::vector<std::string> items_;
    int itemIndex_ = -1;
    int dropDownCount_;
};

class Label : public Control {
  public:
    Label(Container& parent, const ControlSpec& spec) : Control(parent, spec) {}
    ControlKind kind() const override { return ControlKind::Label; }
};

class Button : public Control {
  public:
    Button(Container& parent, ControlSpec spec);
    ControlKind kind() const override { return ControlKind::Button; }
    void click();
    std::function<void()> onClick;
};

enum class Glyph { Browse, Help, Ini, OpenList, SaveList };

// A flat button that shows a glyph instead of a caption.
class SpeedButton : public Button {
  public:
    SpeedButton(Container& parent, Glyph glyph, ControlSpec spec)
        : Button(parent, std::move(spec)), glyph_(glyph) {}
    ControlKind kind() const override { return ControlKind::SpeedButton; }
    Glyph glyph() const { return glyph_; }

  private:
    Glyph glyph_;
};

class GroupBox : public Control, public Container {
  public:
    GroupBox(Container& parent, const ControlSpec& spec) : Control(parent, spec) {}
    ControlKind kind() const override { return ControlKind::GroupBox; }
};

// A panel that folds up to its caption bar; its own button in the bar toggles it.
class CollapsiblePanel : public Control, public Container {
  public:
    static constexpr int kCaptionBarHeight = 22;
    CollapsiblePanel(Container& parent, const ControlSpec& spec) : Control(parent, spec) {}
    ControlKind kind() const override { return ControlKind::CollapsiblePanel; }

    bool collapsed() const { return collapsed_; }
    void setCollapsed(bool collapsed) { assign(collapsed_, collapsed); }

  private:
    bool collapsed_ = false;
};

struct GridLayout {
    int columns = 1;
    int columnWidth = 64;
    int rowHeight = 24;
};

// Rows of text cells; never fewer than one row.
class StringGrid : public Control {
  public:
    StringGrid(Container& parent, GridLayout layout, const ControlSpec& spec);
    ControlKind kind() const override { return ControlKind::StringGrid; }

    int columnCount() const { return layout_.columns; }
    int rowCount() const { return static_cast<int>(cells_.size()) / layout_.columns; }
    // Shrinking drops the cells of the removed rows; growing adds empty rows.
    void setRowCount(int rows);
    const std::string& cell(int column, int row) const;
    void setCell(int column, int row, std::string text);
    int row() const { return row_; }  // the selected row
    void setRow(int row);
    int defaultColumnWidth() const { return layout_.columnWidth; }
    int defaultRowHeight() const { return layout_.rowHeight; }

  private:
    std::size_t index(int column, int row) const;

    GridLayout layout_;
    std::vector<std::string> cells_;
    int row_ = 0;
};

class StatusBar : public Control {
  public:
    struct Panel {
        int width = 0;
        std::string text;
        bool operator==(const Panel&) const = default;
    };
    StatusBar(Container& parent, std::vector<Panel> panels, const ControlSpec& spec)
        : Control(parent, spec), panels_(std::move(panels)) {}
    ControlKind kind() const override { return ControlKind::StatusBar; }

    const std::vector<Panel>& panels() const { return panels_; }
    void setPanelText(std::size_t index, std::string text);

  private:
    std::vector<Panel> panels_;
};

class Image : public Control {
  public:
    Image(Container& parent, const ControlSpec& spec) : Control(parent, spec) {}
    ControlKind kind() const override { return ControlKind::Image; }
};

// A bar that fills from 0 to 100 per cent.
class ProgressBar : public Control {
  public:
    ProgressBar(Container& parent, const ControlSpec& spec) : Control(parent, spec) {}
    ControlKind kind() const override { return ControlKind::ProgressBar; }

    int position() const { return position_; }
    // Kept between 0 and 100.
    void setPosition(int percent);

  private:
    int position_ = 0;
};

// Lines of text the user reads and copies but does not edit.
class Memo : public Control {
  public:
    Memo(Container& parent, const ControlSpec& spec) : Control(parent, spec) {}
    ControlKind kind() const override { return ControlKind::Memo; }

    const std::vector<std::string>& lines() const { return lines_; }
    // A view follows lines added one at a time to the end.
    void addLine(std::string line);
    void clear();
    // Replaces every line at once, a text to be read from its top.
    void setLines(std::vector<std::string> lines);

  private:
    std::vector<std::string> lines_;
};

}  // namespace vz
