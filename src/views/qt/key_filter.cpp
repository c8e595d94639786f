/*
 * Passes each character typed into a text widget to an Edit control before the widget handles it,
 * and also reports loss of focus. If the control returns the same character, the key goes through;
 * if it returns '\0', the key is swallowed; any other character is inserted in its place.
 */
#include "views/qt/key_filter.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "forms/dispatch.h"

namespace vz {
namespace {

// The character a key press types, or '\0' for keys that type none (arrows, Delete, Tab...).
char typedCharacter(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Backspace:
            return '\b';
        case Qt::Key_Delete:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return '\0';
        default:
            break;
    }
    QString text = event.text();
    if (text.isEmpty())
        return '\0';
    char16_t unit = text.at(0).unicode();
    // Every non-ASCII character reaches the control as the single value '\x80', which no ASCII
    // character shares.
    return unit < 0x80 ? static_cast<char>(unit) : '\x80';
}

}  // namespace

KeyFilter::KeyFilter(Edit& edit, Host& host, QObject* parent)
    : QObject(parent), edit_(edit), host_(host) {}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        dispatch(host_, [this] { edit_.focusLost(); });
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto& keyEvent = static_cast<QKeyEvent&>(*event);
    char typed = typedCharacter(keyEvent);
    if (typed == '\0')
        return false;
    char result = typed;
    // When dispatch returns false, the key is consumed and the widget types nothing.
    if (!dispatch(host_, [&] { result = edit_.typeCharacter(typed); }))
        return true;
    if (result == typed)
        return false;
    if (result != '\0') {
        auto* line = qobject_cast<QLineEdit*>(watched);
        // For an editable combo box, the replacement goes into its own line edit.
        if (auto* combo = qobject_cast<QComboBox*>(watched))
            line = combo->lineEdit();
        if (line)
            line->insert(QString(QLatin1Char(result)));
    }
    return true;
}

}  // namespace vz
