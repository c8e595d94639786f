// Build step: draws the program's icon into FOLDER/NxN/apps/vortel-zaduvuv.png for each size
// asked, the layout of an icon theme.
#include <QDir>
#include <QGuiApplication>

#include "views/qt/artwork.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc < 3)
        return 1;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QIcon icon = vz::applicationIcon();
    for (int at = 2; at < argc; ++at) {
        const int size = std::atoi(argv[at]);
        const QString apps = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        QPixmap pixmap = icon.pixmap(size);
        if (pixmap.width() != size || !QDir().mkpath(apps) ||
            !pixmap.save(apps + QStringLiteral("/vortel-zaduvuv.png")))
            return 1;
    }
    return 0;
}
