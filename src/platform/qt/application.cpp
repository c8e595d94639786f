/*
 * Prepares the application at start-up: window icon, light style, then Qt's own Spanish texts,
 * taken from a translations folder beside the executable before Qt's installed ones.
 */
#include "platform/qt/application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/qt/artwork.h"
#include "platform/qt/style.h"

namespace vz {

using namespace Qt::StringLiterals;

// False when neither folder holds the catalogue; the Spanish default locale is set either way.
bool loadSpanishTexts(QApplication& application) {
    const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    // Dates and sizes in the file dialog read as the rest of the window does.
    QLocale::setDefault(spanish);
    const QString folders[] = {QCoreApplication::applicationDirPath() + u"/translations"_s,
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    // Parented to the application, so an installed translator outlives this call; one that loaded
    // nothing is deleted below.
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
