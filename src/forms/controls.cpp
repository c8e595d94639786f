/*
 * Gives each form control its state and setters, and each control registers itself with its parent
 * when built. Check and radio handlers run only when the checked state actually changes. Setters
 * taking an index validate it and throw std::out_of_range before changing anything. The grid keeps
 * its cells row-major in one vector whose size is always a whole number of rows.
 */
#include "forms/controls.h"

#include <algorithm>
#include <stdexcept>

namespace vz {

Control::Control(Container& parent, const ControlSpec& spec)
    : name_(spec.name),
      parent_(parent),
      bounds_(spec.bounds),
      caption_(spec.caption),
      enabled_(spec.enabled),
      visible_(spec.visible),
      hint_(spec.hint),
      handCursor_(spec.handCursor) {
    // The parent stores only a pointer, so a control must stay alive while the parent's children
    // list is used.
    parent.adopt(*this);
}

void Container::adopt(Control& child) {
    children_.push_back(&child);
}

CheckBox::CheckBox(Container& parent, ControlSpec spec)
    : Control(parent, spec), onClick(std::move(spec.onClick)), checked_(spec.checked) {}

void CheckBox::setChecked(bool checked) {
    if (checked_ == checked)
        return;
    checked_ = checked;
    // Views are notified before the handler runs; an unchanged value skips both.
    notify();
    if (onClick)
        onClick();
}

RadioButton::RadioButton(Container& parent, RadioGroup& group, ControlSpec spec)
    : Control(parent, spec), onClick(std::move(spec.onClick)), group_(group), checked_(false) {
    // The button is added to the group first, so the loop also unchecks this one before it is set;
    // the others change without any notification.
    group.add(*this);
    if (spec.checked) {
        for (RadioButton* other : group_.buttons())
            other->checked_ = false;
        checked_ = true;
    }
}

void RadioButton::setChecked(bool checked) {
    if (checked_ == checked)
        return;
    if (!checked) {
        clear();
        return;
    }
    // Others go through clear, which runs none of their handlers.
    for (RadioButton* other : group_.buttons()) {
        if (other != this)
            other->clear();
    }
    checked_ = true;
    notify();
    if (onClick)
        onClick();
}

Edit::Edit(Container& parent, ControlSpec spec)
    : Control(parent, spec),
      onKeyPress(std::move(spec.onKeyPress)),
      text_(std::move(spec.text)),
      maxLength_(spec.maxLength) {}

char Edit::typeCharacter(char key) {
    if (onKeyPress)
        onKeyPress(key);
    return key;
}

void NumberEdit::focusLost() {
    if (text().empty())
        setText("0");
}

ComboBox::ComboBox(Container& parent, ControlSpec spec)
    : Edit(parent, spec), items_(std::move(spec.items)), dropDownCount_(spec.dropDownCount) {
    // A spec itemIndex outside -1 to items - 1 makes the constructor throw.
    setItemIndex(spec.itemIndex);
}

void ComboBox::setItemIndex(int index) {
    if (index < -1 || index >= static_cast<int>(items_.size())) {
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    }
    assign(itemIndex_, index);
    // -1 leaves the current text as it is.
    if (index >= 0)
        setText(items_[static_cast<std::size_t>(index)]);
}

Button::Button(Container& parent, ControlSpec spec)
    : Control(parent, spec), onClick(std::move(spec.onClick)) {}

void Button::click() {
    if (onClick)
        onClick();
}

StringGrid::StringGrid(Container& parent, GridLayout layout, const ControlSpec& spec)
    : Control(parent, spec), layout_(layout), cells_(static_cast<std::size_t>(layout.columns)) {}

void StringGrid::setRowCount(int rows) {
    rows = std::max(rows, 1);
    if (rows == rowCount())
        return;
    // resize keeps the leading cells, so earlier rows keep their text. E.g. 2 columns and 3 rows
    // hold 6 cells; shrinking to 2 rows keeps the first 4 and moves a selected row 2 to row 1.
    cells_.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(layout_.columns));
    row_ = std::min(row_, rows - 1);
    notify();
}

std::size_t StringGrid::index(int column, int row) const {
    if (column < 0 || column >= layout_.columns || row < 0 || row >= rowCount()) {
        throw std::out_of_range("Grid index out of range");
    }
    // E.g. with 2 columns, cell (1, 2) is at 2 * 2 + 1 = 5.
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(layout_.columns) +
           static_cast<std::size_t>(column);
}

const std::string& StringGrid::cell(int column, int row) const {
    return cells_[index(column, row)];
}

void StringGrid::setCell(int column, int row, std::string text) {
    assign(cells_[index(column, row)], std::move(text));
}

void StringGrid::setRow(int row) {
    // Called only so that a row outside the grid throws before the selection changes.
    index(0, row);
    assign(row_, row);
}

void StatusBar::setPanelText(std::size_t index, std::string text) {
    if (index >= panels_.size())
        throw std::out_of_range("Status bar panel out of range");
    assign(panels_[index].text, std::move(text));
}

void ProgressBar::setPosition(int percent) {
    // E.g. 150 is stored as 100, and -5 as 0.
    assign(position_, std::clamp(percent, 0, 100));
}

void Memo::addLine(std::string line) {
    lines_.push_back(std::move(line));
    notify();
}

void Memo::clear() {
    if (lines_.empty())
        return;
    lines_.clear();
    notify();
}

void Memo::setLines(std::vector<std::string> lines) {
    // Views see lines only added or all cleared.
    clear();
    lines_ = std::move(lines);
    notify();
}

}  // namespace vz
