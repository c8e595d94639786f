// The native control of each kind of the model's controls; the form window picks by kind.
#pragma once

#include <memory>

#include "views/win32/control_view.h"

namespace vz {

// Each factory takes one kind of model control, the view context and a parent window handle. It
// returns the view as a shared ControlView, so the form window can hold the views of every kind
// alike.
std::shared_ptr<ControlView> makeCheckBoxView(CheckBox& box, ViewContext& context, HWND parent);
std::shared_ptr<ControlView> makeRadioButtonView(RadioButton& button, ViewContext& context,
                                                 HWND parent);
std::shared_ptr<ControlView> makeButtonView(Button& button, ViewContext& context, HWND parent);
std::shared_ptr<ControlView> makeLabelView(Label& label, ViewContext& context, HWND parent);
std::shared_ptr<ControlView> makeProgressBarView(ProgressBar& bar, ViewContext& context,
                                                 HWND parent);
std::shared_ptr<ControlView> makeMemoView(Memo& memo, ViewContext& context, HWND parent);
std::shared_ptr<ControlView> makeStatusBarView(StatusBar& bar, ViewContext& context, HWND parent);

// The edit box and the combo box are declared as a pair.
std::shared_ptr<ControlView> makeEditView(Edit& edit, ViewContext& context, HWND parent);
std::shared_ptr<ControlView> makeComboBoxView(ComboBox& combo, ViewContext& context, HWND parent);

std::shared_ptr<ControlView> makeSpeedButtonView(SpeedButton& button, ViewContext& context,
                                                 HWND parent);
std::shared_ptr<ControlView> makeImageView(Image& image, ViewContext& context, HWND parent);
std::shared_ptr<ControlView> makeGroupBoxView(GroupBox& box, ViewContext& context, HWND parent);
std::shared_ptr<ControlView> makePanelView(CollapsiblePanel& panel, ViewContext& context,
                                           HWND parent);

// The string grid has a factory of its own, with the same context and parent parameters as the
// others.
std::shared_ptr<ControlView> makeGridView(StringGrid& grid, ViewContext& context, HWND parent);

}  // namespace vz
