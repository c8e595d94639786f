/*
 * Builds a Qt window from a form model and keeps it in step with it. FormView's constructor makes
 * the menu bar, then walks the form's controls recursively, creating one widget per control kind
 * and recording it by the control's name; bindCommon then ties geometry, enablement, visibility,
 * hint, cursor and caption colour to the model. Each binding runs its sync once and again after
 * every change the model announces, guarded so a deleted widget is skipped. User actions go the
 * other way: widget signals reach the model only inside dispatch through the host, and a widget
 * the user toggled is then set back to what the model holds. Showing, hiding and closing the
 * window follow the form's own state.
 */
#include "views/qt/form_view.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolButton>
#include <memory>

#include "forms/dispatch.h"
#include "views/qt/artwork.h"
#include "views/qt/file_drop.h"
#include "views/qt/grid_model.h"
#include "views/qt/key_filter.h"
#include "views/qt/panel_widget.h"
#include "views/qt/text.h"

namespace vz {

using namespace Qt::StringLiterals;
namespace {

// The menu bar covers the top of the client area; no offset is added to the controls for it, so
// their bounds must leave this room.
constexpr int kMenuBarHeight = 24;
// Room kept free on either side of a status bar panel's text.
constexpr int kPanelMargin = 4;

// Bounds map directly onto QRect's left, top, width and height.
QRect rectOf(const Bounds& b) {
    return QRect(b.left, b.top, b.width, b.height);
}

// Calls sync now and after every change of the observable, for as long as the widget lives.
template <class W>
void keepInStep(Observable& model, W* widget, std::function<void(W*)> sync) {
    // The QPointer becomes null once the widget is deleted, so later notifications skip it instead
    // of calling sync on freed memory.
    QPointer<W> guard(widget);
    sync(widget);
    model.observe([guard, sync] {
        if (guard)
            sync(guard.data());
    });
}

// Both text roles are set, so labels and group titles (WindowText) and button texts (ButtonText)
// turn grey or black alike.
void applyCaptionColour(QWidget* widget, CaptionColour colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText,
                     colour == CaptionColour::GrayText ? QColor(128, 128, 128) : Qt::black);
    palette.setColor(QPalette::ButtonText,
                     colour == CaptionColour::GrayText ? QColor(128, 128, 128) : Qt::black);
    widget->setPalette(palette);
}

QWidget* buildCheckBox(CheckBox& box, QWidget* parent, Host& host) {
    auto* widget = new QCheckBox(parent);
    // The model decides: after the handler runs, the box is set to the model's state with signals
    // blocked, so a handler that refuses or reverts the change shows as refused.
    QObject::connect(widget, &QCheckBox::clicked, widget, [&box, &host, widget](bool checked) {
        dispatch(host, [&] { box.setChecked(checked); });
        QSignalBlocker block(widget);
        widget->setChecked(box.checked());
    });
    keepInStep<QCheckBox>(box, widget, [&box](QCheckBox* w) {
        QSignalBlocker block(w);
        w->setText(toQt(box.caption()));
        w->setChecked(box.checked());
    });
    return widget;
}

QWidget* buildRadioButton(RadioButton& button, QWidget* parent, Host& host) {
    auto* widget = new QRadioButton(parent);
    // The model keeps the groups: a group may have no checked button, which Qt's own
    // exclusive groups do not allow.
    widget->setAutoExclusive(false);
    // The click goes through the model, which keeps the group rules; the widget is then set to
    // whatever the model holds.
    QObject::connect(widget, &QRadioButton::clicked, widget, [&button, &host, widget] {
        dispatch(host, [&] { button.click(); });
        QSignalBlocker block(widget);
        widget->setChecked(button.checked());
    });
    keepInStep<QRadioButton>(button, widget, [&button](QRadioButton* w) {
        QSignalBlocker block(w);
        w->setText(toQt(button.caption()));
        w->setChecked(button.checked());
    });
    return widget;
}

void bindLineEdit(Edit& edit, QLineEdit* line, Host& host) {
    line->installEventFilter(new KeyFilter(edit, host, line));
    QObject::connect(line, &QLineEdit::textEdited, line, [&edit, &host, line](const QString& text) {
        // The length limit holds for what the user types or pastes, never for text set by
        // code: a stored level of 12 shows as 12 and is saved as 12.
        QString before = toQt(edit.text());
        // Only a change that grows the text past the limit is undone: with a limit of 4 and 1234
        // shown, typing a fifth character gives 5 > 4 and 5 > 4, so 1234 comes back; deleting from
        // a longer stored text shrinks it and passes.
        if (edit.maxLength() != 0 && static_cast<std::size_t>(text.size()) > edit.maxLength() &&
            text.size() > before.size()) {
            // The cursor steps back by the number of characters refused: typing one at position 5
            // leaves it at 4, and it never goes below 0.
            int cursor = line->cursorPosition() - static_cast<int>(text.size() - before.size());
            QSignalBlocker block(line);
            line->setText(before);
            line->setCursorPosition(std::max(cursor, 0));
            return;
        }
        // Accepted text reaches the model only inside dispatch, through the host.
        dispatch(host, [&] { edit.setText(fromQt(text)); });
    });
}

QWidget* buildEdit(Edit& edit, QWidget* parent, Host& host) {
    auto* widget = new QLineEdit(parent);
    bindLineEdit(edit, widget, host);
    keepInStep<QLineEdit>(edit, widget, [&edit](QLineEdit* w) {
        QSignalBlocker block(w);
        QString text = toQt(edit.text());
        // Compared first because setText would move the cursor to the end, which the model's echo
        // of the user's own typing must not do.
        if (w->text() != text)
            w->setText(text);
    });
    return widget;
}

QWidget* buildComboBox(ComboBox& combo, QWidget* parent, Host& host) {
    auto* widget = new QComboBox(parent);
    // Editable with NoInsert: the user may type any value, which reaches the model through the
    // line edit, but Enter never adds it to the list.
    widget->setEditable(true);
    widget->setInsertPolicy(QComboBox::NoInsert);
    bindLineEdit(combo, widget->lineEdit(), host);
    // Keys reach the combo box, which hands them to its line edit past that edit's filters.
    widget->installEventFilter(new KeyFilter(combo, host, widget));
    // activated comes only from the user's choice, so an index set from the model does not loop
    // back here.
    QObject::connect(widget, &QComboBox::activated, widget, [&combo, &host](int index) {
        dispatch(host, [&] { combo.setItemIndex(index); });
    });
    keepInStep<QComboBox>(combo, widget, [&combo](QComboBox* w) {
        QSignalBlocker block(w);
        QStringList items;
        for (const auto& item : combo.items())
            items << toQt(item);
        QStringList shown;
        for (int i = 0; i < w->count(); ++i)
            shown << w->itemText(i);
        // The list is rebuilt only when its texts differ, so other model changes leave the items
        // as they are.
        if (shown != items) {
            w->clear();
            w->addItems(items);
        }
        w->setMaxVisibleItems(combo.dropDownCount());
        w->setCurrentIndex(combo.itemIndex());
        // The text is set after the index, since choosing an item also replaces the edit text with
        // that item's.
        QString text = toQt(combo.text());
        if (w->lineEdit()->text() != text)
            w->lineEdit()->setText(text);
    });
    return widget;
}

QWidget* buildLabel(Label& label, QWidget* parent) {
    auto* widget = new QLabel(parent);
    // A label given room for more than one line wraps its text from the top, as the system's
    // does.
    if (label.bounds().height > 2 * QFontMetrics(widget->font()).height()) {
        widget->setWordWrap(true);
        widget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    keepInStep<QLabel>(label, widget, [&label](QLabel* w) { w->setText(toQt(label.caption())); });
    return widget;
}

QWidget* buildButton(Button& button, QWidget* parent, Host& host) {
    auto* widget = new QPushButton(parent);
    QObject::connect(widget, &QPushButton::clicked, widget,
                     [&button, &host] { dispatch(host, [&] { button.click(); }); });
    keepInStep<QPushButton>(button, widget,
                            [&button](QPushButton* w) { w->setText(toQt(button.caption())); });
    return widget;
}

QWidget* buildSpeedButton(SpeedButton& button, QWidget* parent, Host& host) {
    auto* widget = new QToolButton(parent);
    // The glyph is set once from the model and is not followed afterwards.
    widget->setAutoRaise(true);
    widget->setIcon(glyphIcon(button.glyph()));
    QObject::connect(widget, &QToolButton::clicked, widget,
                     [&button, &host] { dispatch(host, [&] { button.click(); }); });
    return widget;
}

QWidget* buildGrid(StringGrid& grid, QWidget* parent, Host& host) {
    auto* view = new QTableView(parent);
    // The model is parented to the view and is deleted with it.
    auto* model = new GridModel(grid, view);
    view->setModel(model);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->horizontalHeader()->setDefaultSectionSize(grid.defaultColumnWidth());
    view->verticalHeader()->setDefaultSectionSize(grid.defaultRowHeight());
    // Rows keep the grid's default height, fixed, and the minimum of one pixel lets a small
    // default height apply.
    view->verticalHeader()->setMinimumSectionSize(1);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->setShowGrid(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setFrameShape(QFrame::NoFrame);
    view->setWordWrap(false);
    view->setStyleSheet(QStringLiteral(
        "QTableView { background: rgb(231,231,231); color: black; gridline-color: #b8b8b8; "
        "selection-background-color: navy; selection-color: white; }"));
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
                     [&grid, &host](const QModelIndex& current) {
                         // Indices outside the model's rows are ignored, and only a real row
                         // change reaches the model.
                         if (!current.isValid() || current.row() >= grid.rowCount())
                             return;
                         dispatch(host, [&] { grid.setRow(current.row()); });
                     });
    QPointer<QTableView> guard(view);
    // A change only asks the model to schedule a refresh; the guard stops this once the view is
    // gone, since the model is deleted with it.
    grid.observe([guard, model] {
        if (guard)
            model->scheduleRefresh();
    });
    return view;
}

QWidget* buildStatusBar(StatusBar& bar, QWidget* parent) {
    auto* widget = new QFrame(parent);
    widget->setObjectName("statusBar");
    widget->setStyleSheet(QStringLiteral(
        "#statusBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #eef2f7, "
        "stop:1 #d6dde7); border-top: 1px solid #a9b5c5; }"
        "#statusBar QLabel { border-right: 1px solid #a9b5c5; }"));
    keepInStep<QFrame>(bar, widget, [&bar](QFrame* w) {
        // Rebuilt whole on every change: the old labels are deleted and one new label per panel is
        // laid out left to right from x 0.
        for (QLabel* old : w->findChildren<QLabel*>())
            delete old;
        int left = 0;
        const auto& panels = bar.panels();
        for (std::size_t i = 0; i < panels.size(); ++i) {
            auto* label = new QLabel(w);
            label->setAlignment(Qt::AlignCenter);
            // The last panel takes the rest of the bar.
            int width = i + 1 == panels.size()
                            ? std::max(panels[i].width, bar.bounds().width - left)
                            : panels[i].width;
            label->setGeometry(left, 0, width, bar.bounds().height);
            // A text longer than its panel ends in an ellipsis and is read whole in its tooltip.
            const QString text = toQt(panels[i].text);
            const QString shown =
                label->fontMetrics().elidedText(text, Qt::ElideRight, width - 2 * kPanelMargin);
            label->setText(shown);
            // The tooltip is cleared when the text fits, so only a cut text shows one.
            label->setToolTip(shown == text ? QString() : text);
            label->show();
            left += width;
        }
    });
    return widget;
}

QWidget* buildImage(Image& image, QWidget* parent) {
    auto* widget = new QLabel(parent);
    widget->setAttribute(Qt::WA_TranslucentBackground);
    // The logo is drawn once at the smaller side of the bounds; later changes to the image are not
    // followed.
    widget->setPixmap(logoPixmap(std::min(image.bounds().width, image.bounds().height)));
    return widget;
}

QWidget* buildProgressBar(ProgressBar& bar, QWidget* parent) {
    auto* widget = new QProgressBar(parent);
    // The range makes the model's position read as a percentage.
    widget->setRange(0, 100);
    widget->setTextVisible(true);
    widget->setFormat(QStringLiteral("%p %"));  // "18 %", as the labels and the tray say it
    keepInStep<QProgressBar>(bar, widget, [&bar](QProgressBar* w) { w->setValue(bar.position()); });
    return widget;
}

QWidget* buildMemo(Memo& memo, QWidget* parent) {
    auto* widget = new QPlainTextEdit(parent);
    widget->setReadOnly(true);
    widget->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Lines are only ever added or all cleared: append what is new, keep the view at the end;
    // a whole text that arrives at once is read from its top.
    auto shown = std::make_shared<std::size_t>(0);
    keepInStep<QPlainTextEdit>(memo, widget, [&memo, shown](QPlainTextEdit* w) {
        const auto& lines = memo.lines();
        // Fewer lines than shown means the memo was cleared, and perhaps refilled since: the view
        // starts over from empty.
        if (lines.size() < *shown) {
            w->clear();
            *shown = 0;
        }
        // With nothing shown and 20 lines arriving, all 20 are appended and the cursor returns to
        // the top; with 5 shown and 3 new, the view stays at the end.
        const bool whole = *shown == 0 && lines.size() > 1;
        for (; *shown < lines.size(); ++*shown)
            w->appendPlainText(toQt(lines[*shown]));
        if (whole)
            w->moveCursor(QTextCursor::Start);
    });
    return widget;
}

}  // namespace

// Recurses into submenus; each item gets one action whose text, enablement, visibility and check
// mark follow the model.
void buildMenu(QMenu& menu, const std::vector<MenuItem*>& items, Host& host) {
    for (MenuItem* item : items) {
        if (item->isSeparator()) {
            QAction* separator = menu.addSeparator();
            // A separator follows only its item's visibility.
            keepInStep<QAction>(*item, separator,
                                [item](QAction* a) { a->setVisible(item->visible()); });
            continue;
        }
        QAction* action;
        if (!item->items().empty()) {
            QMenu* sub = menu.addMenu(toQt(item->caption()));
            buildMenu(*sub, item->items(), host);
            action = sub->menuAction();
        } else {
            action = menu.addAction(toQt(item->caption()));
            QObject::connect(action, &QAction::triggered, action, [item, &host, action] {
                dispatch(host, [&] { item->click(); });
                // After the click runs, the action shows the model's check state, not one toggled
                // by Qt.
                QSignalBlocker block(action);
                action->setChecked(item->checked());
            });
        }
        keepInStep<QAction>(*item, action, [item](QAction* a) {
            QSignalBlocker block(a);
            a->setText(toQt(item->caption()));
            a->setEnabled(item->enabled());
            a->setVisible(item->visible());
            // A check mark appears only while set; clicking never toggles it by itself.
            a->setCheckable(item->checked());
            a->setChecked(item->checked());
        });
    }
}

FormView::FormView(Form& form, Host& host, std::function<void()> onTrayButton, QWidget* parent)
    : QWidget(parent), form_(form), host_(host) {
    // Title and size are taken once from the form; the size stays fixed, so the window cannot be
    // resized.
    setWindowTitle(toQt(form.caption()));
    setWindowIcon(applicationIcon());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(form.clientWidth(), form.clientHeight());
    setObjectName(toQt(form.name()));
    if (form.mainMenu())
        buildMenuBar(*form.mainMenu(), std::move(onTrayButton));
    buildChildren(form, this);
    // Drops are taken only when the form has a handler; the FileDrop is parented to this window
    // and lives as long as it does.
    if (form.onDropFiles)
        new FileDrop(*this, form.onDropFiles, host);
    QPointer<FormView> guard(this);
    // Every form change calls syncForm, which shows, hides or centres the window; the guard skips
    // it once the view is deleted.
    form.observe([guard] {
        if (guard)
            guard->syncForm();
    });
}

QWidget* FormView::widgetFor(const std::string& name) const {
    auto found = widgets_.find(name);
    return found == widgets_.end() ? nullptr : found->second;
}

void FormView::run(const std::function<void()>& handler) {
    dispatch(host_, handler);
}

void FormView::buildMenuBar(const Menu& menu, std::function<void()> onTrayButton) {
    menuBar_ = new QMenuBar(this);
    // Kept inside the window rather than in a platform-wide bar, so it takes the top rows of the
    // client area.
    menuBar_->setNativeMenuBar(false);
    menuBar_->setGeometry(0, 0, form_.clientWidth(), kMenuBarHeight);
    for (MenuItem* top : menu.items()) {
        QMenu* sub = menuBar_->addMenu(toQt(top->caption()));
        buildMenu(*sub, top->items(), host_);
    }
    if (onTrayButton) {
        auto* button = new QToolButton(menuBar_);
        button->setObjectName("trayButton");
        button->setAutoRaise(true);
        button->setIcon(trayButtonIcon());
        button->setToolTip(u"Minimize to System Tray"_s);
        // The tray button's handler runs through dispatch like every other handler.
        connect(button, &QToolButton::clicked, this, [this, onTrayButton] { run(onTrayButton); });
        menuBar_->setCornerWidget(button, Qt::TopRightCorner);
    }
}

void FormView::buildChildren(const Container& container, QWidget* parentWidget) {
    for (Control* child : container.children()) {
        QWidget* widget = buildControl(*child, parentWidget);
        // Widgets are found by control name; a second control with the same name replaces the
        // first in the map, though both widgets remain.
        widgets_[child->name()] = widget;
        // Children are built before bindCommon, so a container's geometry and visibility are
        // applied after its contents exist.
        if (auto* inner = dynamic_cast<Container*>(child))
            buildChildren(*inner, widget);
        bindCommon(*child, widget);
    }
}

QWidget* FormView::buildControl(Control& control, QWidget* parentWidget) {
    switch (control.kind()) {
        case ControlKind::CheckBox:
            return buildCheckBox(static_cast<CheckBox&>(control), parentWidget, host_);
        case ControlKind::RadioButton:
            return buildRadioButton(static_cast<RadioButton&>(control), parentWidget, host_);
        case ControlKind::Edit:
        // A number edit shares the plain edit's widget and binding.
        case ControlKind::NumberEdit:
            return buildEdit(static_cast<Edit&>(control), parentWidget, host_);
        case ControlKind::ComboBox:
            return buildComboBox(static_cast<ComboBox&>(control), parentWidget, host_);
        case ControlKind::Label:
            return buildLabel(static_cast<Label&>(control), parentWidget);
        case ControlKind::Button:
            return buildButton(static_cast<Button&>(control), parentWidget, host_);
        case ControlKind::SpeedButton:
            return buildSpeedButton(static_cast<SpeedButton&>(control), parentWidget, host_);
        case ControlKind::GroupBox: {
            auto* box = new QGroupBox(parentWidget);
            keepInStep<QGroupBox>(
                control, box, [&control](QGroupBox* w) { w->setTitle(toQt(control.caption())); });
            return box;
        }
        case ControlKind::CollapsiblePanel: {
            auto& panel = static_cast<CollapsiblePanel&>(control);
            auto* widget = new PanelWidget(toQt(panel.caption()),
                                           CollapsiblePanel::kCaptionBarHeight, parentWidget);
            // The collapse button only toggles the model's flag; the sync in bindCommon then shows
            // the panel collapsed or open.
            connect(widget->collapseButton(), &QToolButton::clicked, widget,
                    [this, &panel] { run([&] { panel.setCollapsed(!panel.collapsed()); }); });
            return widget;
        }
        case ControlKind::StringGrid:
            return buildGrid(static_cast<StringGrid&>(control), parentWidget, host_);
        case ControlKind::StatusBar:
            return buildStatusBar(static_cast<StatusBar&>(control), parentWidget);
        case ControlKind::Image:
            return buildImage(static_cast<Image&>(control), parentWidget);
        case ControlKind::ProgressBar:
            return buildProgressBar(static_cast<ProgressBar&>(control), parentWidget);
        case ControlKind::Memo:
            return buildMemo(static_cast<Memo&>(control), parentWidget);
    }
    return nullptr;
}

void FormView::bindCommon(Control& control, QWidget* widget) {
    widget->setObjectName(toQt(control.name()));
    keepInStep<QWidget>(control, widget, [&control](QWidget* w) {
        w->setGeometry(rectOf(control.bounds()));
        // Panels get caption and collapsed state here, where the bounds are at hand: showCollapsed
        // receives the full height taken from them.
        if (auto* panel = dynamic_cast<PanelWidget*>(w)) {
            auto& model = static_cast<CollapsiblePanel&>(control);
            panel->setCaption(toQt(model.caption()));
            panel->showCollapsed(model.collapsed(), model.bounds().height);
        }
        w->setEnabled(control.enabled());
        w->setVisible(control.visible());
        w->setToolTip(toQt(control.hint()));
        if (control.handCursor()) {
            w->setCursor(Qt::PointingHandCursor);
        } else {
            w->unsetCursor();
        }
        applyCaptionColour(w, control.captionColour());
    });
}

void FormView::syncForm() {
    // A closed form hides the window, whatever its visible flag says.
    if (form_.closed()) {
        hide();
        return;
    }
    // Nothing is done when the window already matches the model's visibility.
    if (form_.visible() == isVisible())
        return;
    if (!form_.visible()) {
        hide();
        return;
    }
    // Only the first showing centres the window on the primary screen's free area; a 600x400
    // window on a 1920x1040 area lands at about 660,320, and later showings keep wherever it was
    // moved.
    if (!shownOnce_ && isWindow()) {
        shownOnce_ = true;
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect area = screen->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
    showNormal();
}

void FormView::closeEvent(QCloseEvent* event) {
    // The close box asks the form to close through dispatch; the event is accepted only if the
    // form ended up closed, so a form that declines keeps its window open.
    if (!form_.closed())
        run([this] { form_.close(); });
    if (form_.closed()) {
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace vz
