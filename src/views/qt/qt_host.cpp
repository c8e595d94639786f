#include "views/qt/qt_host.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QMessageBox>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

#include "forms/dialogs.h"
#include "forms/form.h"
#include "views/qt/form_view.h"
#include "views/qt/text.h"

namespace vz {

using namespace Qt::StringLiterals;
namespace {

// The toolkit's file list dates files in the system's language whatever the program speaks;
// the window speaks Spanish, so its list does too.
class ListDatedInSpanish : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        constexpr int kModifiedColumn = 3;
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (files && role == Qt::DisplayRole && index.column() == kModifiedColumn)
            return QLocale().toString(files->lastModified(mapToSource(index)),
                                      QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }
};

// The desktop's own dialog (its platform dialog or portal) speaks the desktop's language and
// its open dialogs refuse a file yet to be written. It serves where it speaks Spanish and can
// do what the dialog must; elsewhere the toolkit's dialog, in Spanish, does.
bool desktopDialogFits(const FileDialog& dialog) {
    const QStringList languages = QLocale::system().uiLanguages();
    const bool spanish =
        !languages.isEmpty() && QLocale(languages.first()).language() == QLocale::Spanish;
    return spanish && (dialog.kind() == FileDialog::Kind::Save || dialog.options().fileMustExist);
}

QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Stop:
            return QMessageBox::Critical;
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Help:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

QStringList qtNameFilters(const std::string& filter) {
    QStringList parts = toQt(filter).split(u'|');
    QStringList result;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        QString pattern = parts[i + 1];
        QString suffix = u"("_s + pattern + u")"_s;
        result << (description.endsWith(suffix) ? description : description + u" "_s + suffix);
    }
    return result;
}

int QtHost::showMessage(const MessageDialog& dialog) {
    QMessageBox box(qtIcon(dialog.icon), toQt(dialog.caption), toQt(dialog.text),
                    QMessageBox::NoButton, mainWindow_);
    QAbstractButton* ok = box.addButton(u"OK"_s, QMessageBox::AcceptRole);
    QAbstractButton* cancel = nullptr;
    QAbstractButton* abort = nullptr;
    if (dialog.buttonCount >= 2)
        cancel = box.addButton(u"Cancelar"_s, QMessageBox::RejectRole);
    if (dialog.buttonCount >= 3)
        abort = box.addButton(u"Abortar"_s, QMessageBox::DestructiveRole);
    box.setDefaultButton(static_cast<QPushButton*>(ok));
    box.setEscapeButton(cancel ? cancel : ok);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (clicked == ok)
        return 1;
    if (clicked && clicked == abort)
        return 3;
    return 2;
}

std::optional<std::string> QtHost::runFileDialog(const FileDialog& dialog) {
    QFileDialog qt(mainWindow_, toQt(dialog.title()));
    bool save = dialog.kind() == FileDialog::Kind::Save;
    if (!desktopDialogFits(dialog))
        qt.setOption(QFileDialog::DontUseNativeDialog);
    qt.setProxyModel(new ListDatedInSpanish(&qt));
    qt.setOption(QFileDialog::ReadOnly, false);
    qt.setNameFilters(qtNameFilters(dialog.filter()));
    qt.setDefaultSuffix(toQt(dialog.defaultExtension()));
    qt.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    qt.setFileMode(dialog.options().fileMustExist ? QFileDialog::ExistingFile
                                                  : QFileDialog::AnyFile);
    if (!dialog.options().overwritePrompt)
        qt.setOption(QFileDialog::DontConfirmOverwrite);
    // A preset name with a folder opens there; one without opens in the folder last used.
    QFileInfo preset(toQt(dialog.fileName));
    if (!dialog.fileName.empty() && preset.fileName() != toQt(dialog.fileName)) {
        qt.setDirectory(preset.absolutePath());
    } else if (QFileInfo folder(toQt(dialog.initialFolder()));
               !dialog.initialFolder().empty() && folder.isDir()) {
        qt.setDirectory(folder.absoluteFilePath());
    }
    if (!dialog.fileName.empty())
        qt.selectFile(preset.fileName());
    if (qt.exec() != QDialog::Accepted || qt.selectedFiles().isEmpty())
        return std::nullopt;
    return fromQt(qt.selectedFiles().first());
}

void QtHost::showModal(Form& form) {
    // One dialog per form for the whole run, so repeated showings build nothing new.
    auto& dialog = modalDialogs_[&form];
    if (!dialog) {
        dialog = new QDialog(mainWindow_);
        dialog->setWindowTitle(toQt(form.caption()));
        dialog->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        auto* layout = new QVBoxLayout(dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view = new FormView(form, *this, {}, dialog);
        view->setWindowFlags(Qt::Widget);
        layout->addWidget(view);
        dialog->setFixedSize(form.clientWidth(), form.clientHeight());
        QPointer<QDialog> guard(dialog);
        form.observe([guard, &form] {
            if (guard && !form.visible() && guard->isVisible())
                guard->accept();
        });
    }
    form.open();
    dialog->exec();
    form.setVisible(false);
}

void QtHost::reportError(const std::string& text) {
    QMessageBox::critical(mainWindow_, title_, toQt(text));
}

QtHost::~QtHost() {
    for (auto& [form, view] : formViews_)
        delete view.data();
}

void QtHost::showForm(Form& form) {
    auto& view = formViews_[&form];
    if (!view)
        view = new FormView(form, *this);
    form.open();
    // A window the user minimised comes back too: raising it alone leaves it an icon.
    if (view->isMinimized())
        view->showNormal();
    view->raise();
    view->activateWindow();
}

bool QtHost::hasNotificationArea() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtHost::minimizedToTray() {}

void QtHost::restoredFromTray() {
    if (!mainWindow_)
        return;
    mainWindow_->showNormal();
    mainWindow_->raise();
    mainWindow_->activateWindow();
    // The field that had the keyboard before the window was hidden gets it back, so leaving
    // it is noticed again.
    if (QWidget* field = mainWindow_->focusWidget()) {
        field->setFocus(Qt::ActiveWindowFocusReason);
    } else {
        mainWindow_->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void QtHost::minimizeToTaskbar() {
    if (mainWindow_)
        mainWindow_->showMinimized();
}

void QtHost::post(std::function<void()> task) {
    QMetaObject::invokeMethod(qApp, std::move(task), Qt::QueuedConnection);
}

}  // namespace vz
