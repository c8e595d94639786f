/*
 * Turns URLs dragged onto a window, or onto any of its line edits, into one call of the form's
 * handler with their paths. The constructor installs the object as event filter on the window and
 * on each QLineEdit it has at that moment. Drops on a line edit are ignored there so they reach
 * the window, which accepts them and dispatches the handler through the host.
 */
#include "views/qt/file_drop.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

#include "forms/dispatch.h"
#include "views/qt/text.h"

namespace vz {

FileDrop::FileDrop(QWidget& window, Handler handler, Host& host)
    : QObject(&window), window_(window), handler_(std::move(handler)), host_(host) {
    window.setAcceptDrops(true);
    window.installEventFilter(this);
    for (QLineEdit* line : window.findChildren<QLineEdit*>())
        line->installEventFilter(this);
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    if (!drop->mimeData()->hasUrls())
        return false;
    if (watched != &window_) {
        // Ignored by the text field, the drag goes on to the window.
        event->ignore();
        return true;
    }
    drop->acceptProposedAction();
    if (type == QEvent::Drop) {
        std::vector<std::string> paths;
        for (const QUrl& url : drop->mimeData()->urls())
            paths.push_back(fromQt(url.isLocalFile() ? url.toLocalFile() : url.toString()));
        dispatch(host_, [&] { handler_(paths); });
    }
    return true;
}

}  // namespace vz
