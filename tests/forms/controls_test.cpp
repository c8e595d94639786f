/*
 * Pins the event rules of the form controls: which handlers run when state changes by code or by
 * click, and how radio groups, check boxes, menu items, the string grid, edits and form closing
 * behave. TestForm wires every handler to append to one log, so a test compares the exact handlers
 * run and their order. radios() encodes the group as three letters, upper case for checked. Each
 * table case runs one action on a fresh form and checks both the log and the radio letters.
 */
#include "forms/dialogs.h"
#include "forms/form.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vz {
namespace {

// Three radio buttons share one group. The check box handler logs box+ or box- from its state
// after the change.
class TestForm : public Form {
  public:
    TestForm() : Form("TestForm", "t", 100, 100) {}
    RadioGroup group;
    RadioButton a{*this, group, {.name = "a", .onClick = [this] { log += "a"; }}};
    RadioButton b{*this, group, {.name = "b", .onClick = [this] { log += "b"; }}};
    RadioButton c{*this, group, {.name = "c", .onClick = [this] { log += "c"; }}};
    CheckBox box{*this,
                 {.name = "box", .onClick = [this] { log += box.checked() ? "box+" : "box-"; }}};
    Menu menu{"menu"};
    MenuItem item{menu, {.name = "item", .caption = "&Item", .onClick = [this] { log += "item"; }}};
    StringGrid grid{*this, {.columns = 2}, {.name = "grid"}};
    std::string log;

    std::string radios() const {
        return std::string(a.checked() ? "A" : "a") + (b.checked() ? "B" : "b") +
               (c.checked() ? "C" : "c");
    }
};

struct Case {
    const char* what;
    std::function<void(TestForm&)> act;
    const char* handlers;  // handlers run, in order
    const char* radios;    // checked radio buttons afterwards (upper case: checked)
};

class ControlSemantics : public testing::TestWithParam<Case> {};

TEST_P(ControlSemantics, RunsExactlyTheExpectedHandlers) {
    TestForm form;
    GetParam().act(form);
    EXPECT_EQ(form.log, GetParam().handlers);
    EXPECT_EQ(form.radios(), GetParam().radios);
}

// A check box handler runs only on an actual change of state. A radio runs its own handler only
// when it becomes checked, and it unchecks the others without running theirs. Clicking an already
// checked radio does nothing, and unchecking leaves none checked. A menu item's mark never runs
// its handler, and a click on the item does not toggle the mark.
INSTANTIATE_TEST_SUITE_P(
    Table, ControlSemantics,
    testing::Values(Case{"check box by code runs handler",
                         [](TestForm& f) { f.box.setChecked(true); }, "box+", "abc"},
                    Case{"check box to same state runs nothing",
                         [](TestForm& f) { f.box.setChecked(false); }, "", "abc"},
                    Case{"check box click toggles both ways",
                         [](TestForm& f) {
                             f.box.click();
                             f.box.click();
                         },
                         "box+box-", "abc"},
                    Case{"group may start with none checked", [](TestForm&) {}, "", "abc"},
                    Case{"radio checked runs its handler only",
                         [](TestForm& f) { f.b.setChecked(true); }, "b", "aBc"},
                    Case{"checking another unchecks silently",
                         [](TestForm& f) {
                             f.a.setChecked(true);
                             f.c.click();
                         },
                         "ac", "abC"},
                    Case{"click on checked radio runs nothing",
                         [](TestForm& f) {
                             f.a.click();
                             f.a.click();
                         },
                         "a", "Abc"},
                    Case{"unchecking runs nothing and leaves none",
                         [](TestForm& f) {
                             f.a.setChecked(true);
                             f.a.setChecked(false);
                         },
                         "a", "abc"},
                    Case{"re-checking after uncheck runs again",
                         [](TestForm& f) {
                             f.a.setChecked(true);
                             f.a.setChecked(false);
                             f.a.setChecked(true);
                         },
                         "aa", "Abc"},
                    Case{"menu check mark runs nothing",
                         [](TestForm& f) { f.item.setChecked(true); }, "", "abc"},
                    Case{"menu click runs handler, keeps mark",
                         [](TestForm& f) {
                             f.item.click();
                             EXPECT_FALSE(f.item.checked());
                         },
                         "item", "abc"}),
    [](const testing::TestParamInfo<Case>& param) {
        // Test names allow only letters, digits and underscores, so every other character becomes
        // '_'. The cast keeps a negative char out of isalnum.
        std::string name = param.param.what;
        for (char& ch : name) {
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        }
        return name;
    });

TEST(StringGrid, NeverHasFewerThanOneRow) {
    TestForm form;
    // Zero and negative counts are both clamped to one row.
    for (int rows : {0, -3}) {
        form.grid.setRowCount(rows);
        EXPECT_EQ(form.grid.rowCount(), 1) << rows;
    }
}

TEST(StringGrid, ShrinkingDropsCellsAndGrowingAddsEmptyRows) {
    TestForm form;
    form.grid.setRowCount(3);
    // cell and setCell take the column first, then the row, so (0, 2) is in the third row.
    form.grid.setCell(0, 2, "last");
    form.grid.setCell(1, 0, "kept");
    form.grid.setRow(2);
    // Shrinking to two rows drops the third row and moves the current row from 2 to 1, the last
    // one left.
    form.grid.setRowCount(2);
    EXPECT_EQ(form.grid.row(), 1);
    form.grid.setRowCount(3);
    // Regrowing brings back an empty row, not the dropped text.
    EXPECT_EQ(form.grid.cell(0, 2), "");
    EXPECT_EQ(form.grid.cell(1, 0), "kept");
    // Column 2 is past the grid's two columns, so this read throws even though row 0 exists.
    EXPECT_THROW(form.grid.cell(2, 0), std::out_of_range);
}

TEST(Observable, EveryActualChangeNotifiesOnce) {
    TestForm form;
    int notes = 0;
    form.box.observe([&] { ++notes; });
    form.box.setCaption("x");
    form.box.setCaption("x");
    form.box.setEnabled(false);
    form.box.setChecked(true);
    // Three notes: the repeated caption changed nothing, while the first caption, the disable and
    // the check each notified once.
    EXPECT_EQ(notes, 3);
}

TEST(Edit, KeyFilterCanSwallowCharacters) {
    TestForm form;
    Edit edit(form, {.name = "edit"});
    EXPECT_EQ(edit.typeCharacter('x'), 'x');
    // The handler gets the character by reference. Setting it to '\0' swallows it, and
    // typeCharacter returns the final value.
    edit.onKeyPress = [](char& key) {
        if (key == 'x')
            key = '\0';
    };
    EXPECT_EQ(edit.typeCharacter('x'), '\0');
    EXPECT_EQ(edit.typeCharacter('7'), '7');
}

TEST(NumberEdit, ShowsZeroWhenLeftEmpty) {
    TestForm form;
    NumberEdit edit(form, {.name = "number"});
    edit.setText("12");
    edit.focusLost();
    EXPECT_EQ(edit.text(), "12");
    edit.setText("");
    // A field left empty becomes 0 when focus leaves; a number is kept as typed.
    edit.focusLost();
    EXPECT_EQ(edit.text(), "0");
}

TEST(ControlSpec, TheDescriptionGivesTheFirstStateWithoutRunningHandlers) {
    TestForm form;
    RadioButton checked{
        form, form.group, {.name = "d", .caption = "D", .checked = true, .onClick = [&] {
                               form.log += "d";
                           }}};
    EXPECT_TRUE(checked.checked());
    // A button described as checked starts checked without running its handler, and the other
    // buttons stay unchecked.
    EXPECT_EQ(form.radios(), "abc");
    ComboBox combo{
        form,
        {.name = "combo", .text = "libre", .maxLength = 1, .items = {"x", "y"}, .itemIndex = 1}};
    EXPECT_EQ(combo.text(), "y");  // the selected item gives the text
    ComboBox typed{form, {.name = "typed", .text = "libre", .items = {"x"}}};
    // Without an itemIndex, the described text is kept as is.
    EXPECT_EQ(typed.text(), "libre");
    CheckBox hidden{form, {.name = "hidden", .enabled = false, .visible = false, .checked = true}};
    EXPECT_TRUE(hidden.checked());
    EXPECT_FALSE(hidden.enabled());
    EXPECT_FALSE(hidden.visible());
    EXPECT_EQ(form.log, "");
    form.b.click();
    EXPECT_FALSE(checked.checked());  // a described button joins its group
    EXPECT_EQ(form.log, "b");
}

TEST(Form, AnErrorInTheCloseHandlerKeepsItOpen) {
    TestForm form;
    form.setVisible(true);
    form.onClose = [] { throw std::runtime_error("no"); };
    // The exception from onClose reaches the caller, and the form stays open and visible.
    EXPECT_THROW(form.close(), std::runtime_error);
    EXPECT_FALSE(form.closed());
    EXPECT_TRUE(form.visible());
    form.onClose = nullptr;
    // With no handler set, close completes and hides the form.
    form.close();
    EXPECT_TRUE(form.closed());
    EXPECT_FALSE(form.visible());
}

}  // namespace
}  // namespace vz
