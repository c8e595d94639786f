#include "views/qt/application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string_view>

#include "views/qt/artwork.h"
#include "views/qt/style.h"

namespace vz {

using namespace Qt::StringLiterals;
namespace {

// What the toolkit's Spanish catalogue lacks: the kinds the file dialog's list gives folders
// and drives. Asked only after the catalogue, so a fuller one wins.
class MissingSpanishTexts : public QTranslator {
  public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* = nullptr,
                      int = -1) const override {
        static const std::map<std::string_view, const char*> texts{
            {"Folder", "Carpeta"}, {"File Folder", "Carpeta de archivos"},
            {"Drive", "Unidad"},   {"Unknown", "Desconocido"},
            {"Alias", "Alias"},    {"Shortcut", "Acceso directo"}};
        if (std::string_view(context) != "QAbstractFileIconProvider")
            return {};
        auto found = texts.find(source);
        return found == texts.end() ? QString() : QString::fromUtf8(found->second);
    }
};

QtMessageHandler toolkitMessages = nullptr;

// Until the application object exists, a fatal message can only be the toolkit's failure to
// open its display; what led to it has been said already.
void endWithoutDisplay(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        toolkitMessages(type, context, text);
        return;
    }
    QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        display = qgetenv("WAYLAND_DISPLAY");
    std::fprintf(stderr, "vortel: no se puede abrir la ventana en la pantalla \"%s\"\n",
                 display.constData());
    std::_Exit(1);
}

}  // namespace

std::unique_ptr<QApplication> openApplication(int& argc, char** argv) {
    // A platform named for the toolkit (offscreen, say) needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs(
            "vortel: no hay pantalla en la que abrir la ventana (DISPLAY y "
            "WAYLAND_DISPLAY están vacías)\n",
            stderr);
        return nullptr;
    }
    toolkitMessages = qInstallMessageHandler(endWithoutDisplay);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(toolkitMessages);
    return application;
}

bool loadSpanishTexts(QApplication& application) {
    const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    // Dates and sizes in the file dialog read as the rest of the window does.
    QLocale::setDefault(spanish);
    QCoreApplication::installTranslator(new MissingSpanishTexts(&application));
    const QString folders[] = {QCoreApplication::applicationDirPath() + u"/translations"_s,
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    auto* translator = new QTranslator(&application);
    for (const QString& folder : folders) {
        if (translator->load(spanish, u"qtbase"_s, u"_"_s, folder)) {
            QCoreApplication::installTranslator(translator);
            return true;
        }
    }
    delete translator;
    return false;
}

void setUpApplication(QApplication& application) {
    QApplication::setWindowIcon(applicationIcon());
    applyLightStyle(application);
    loadSpanishTexts(application);
}

}  // namespace vz
