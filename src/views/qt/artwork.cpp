/*
 * Draws the program's artwork by hand with QPainter on transparent square pixmaps: the logo, the
 * 16-pixel button glyphs, the application icon at several sizes and the tray button icon. A shared
 * disc painter gives the logo and the application icon their common shape. Two colours, an ink for
 * outlines and text and an accent for fills, tie the drawings together. Each public function makes
 * its own canvas, paints on it and returns the result; nothing is kept between calls.
 */
#include "views/qt/artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace vz {

using namespace Qt::StringLiterals;
namespace {

// Outline and text colour of every drawing; the accent below fills the disc's rim, the help
// circle, the arrow and the save glyph.
const QColor kInk(40, 60, 90);
const QColor kAccent(40, 120, 200);

// A disc: the picture of an image file, the common thread of the artwork.
void paintDisc(QPainter& painter, const QRectF& box) {
    // The highlight's centre sits a sixth of the box up and left of the middle, and the gradient
    // reaches 1/1.4 of the width: for a 64-pixel box that is about 10.7 pixels off centre with a
    // radius of about 45.7, so the shine fades to the accent toward the lower right.
    QRadialGradient shine(box.center() - QPointF(box.width() / 6, box.height() / 6),
                          box.width() / 1.4);
    shine.setColorAt(0, QColor(235, 245, 255));
    shine.setColorAt(0.6, QColor(150, 190, 235));
    shine.setColorAt(1, kAccent);
    // The outline grows with the disc, a thirty-second of its width but never under one pixel: a
    // 64-pixel box gets 2, a 14-pixel box gets 1.
    painter.setPen(QPen(kInk, std::max(1.0, box.width() / 32)));
    painter.setBrush(shine);
    painter.drawEllipse(box);
    // The hole is a quarter of the disc on each side, recentred on it and painted white over the
    // gradient with the same outline.
    QRectF hole(0, 0, box.width() / 4, box.height() / 4);
    hole.moveCenter(box.center());
    painter.setBrush(Qt::white);
    painter.drawEllipse(hole);
}

// Filled transparent because a new QPixmap's pixels are not initialised; only what is painted
// shows.
QPixmap canvas(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// Drawn in the 16-pixel glyph's coordinates; the half-pixel points put the one-pixel outline on
// whole pixels under antialiasing.
void paintFolder(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(250, 210, 110));
    QPainterPath path;
    path.moveTo(1.5, 4.5);
    path.lineTo(6.5, 4.5);
    path.lineTo(8, 6);
    path.lineTo(14.5, 6);
    path.lineTo(14.5, 13.5);
    path.lineTo(1.5, 13.5);
    path.closeSubpath();
    p.drawPath(path);
}

void paintDocument(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 1.5, 9, 13));
    // Three lines of text, at y 5, 8 and 11, each moved half a pixel down for the same sharpness.
    for (int y = 5; y <= 11; y += 3)
        p.drawLine(QPointF(5.5, y + 0.5), QPointF(10.5, y + 0.5));
}

}  // namespace

QPixmap logoPixmap(int size) {
    QPixmap pixmap = canvas(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Two pixels of margin keep the disc's outline inside the pixmap.
    paintDisc(painter, QRectF(2, 2, size - 4, size - 4));
    QFont font(u"Sans Serif"_s);
    font.setBold(true);
    // Letters a quarter of the size tall, centred in a band from 62% to 92% of the height: at 128
    // pixels, 32-pixel letters between y 79 and 118, over the disc's lower part.
    font.setPixelSize(size / 4);
    painter.setFont(font);
    painter.setPen(kInk);
    painter.drawText(QRectF(0, size * 0.62, size, size * 0.3), Qt::AlignCenter, u"VZ"_s);
    return pixmap;
}

QIcon glyphIcon(Glyph glyph) {
    QPixmap pixmap = canvas(16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (glyph) {
        case Glyph::Browse:
            paintFolder(p);
            break;
        case Glyph::Help: {
            // A filled accent circle with a white question mark centred in the same square.
            p.setPen(Qt::NoPen);
            p.setBrush(kAccent);
            p.drawEllipse(QRectF(1, 1, 14, 14));
            QFont font(u"Sans Serif"_s);
            font.setBold(true);
            font.setPixelSize(11);
            p.setFont(font);
            p.setPen(Qt::white);
            p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, u"?"_s);
            break;
        }
        case Glyph::Ini:
            paintDocument(p);
            break;
        case Glyph::OpenList:
            paintFolder(p);
            // An upward arrow, a shaft and two strokes meeting at its tip, drawn over the folder.
            p.setPen(QPen(kAccent, 2));
            p.drawLine(QPointF(8, 12), QPointF(8, 7.5));
            p.drawLine(QPointF(5.5, 10), QPointF(8, 7.5));
            p.drawLine(QPointF(10.5, 10), QPointF(8, 7.5));
            break;
        case Glyph::SaveList:
            // An accent square with two white rectangles, one at the top edge and one at the
            // bottom.
            p.setPen(QPen(kInk, 1));
            p.setBrush(kAccent);
            p.drawRect(QRectF(1.5, 1.5, 13, 13));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(4.5, 1.5, 7, 5));
            p.drawRect(QRectF(3.5, 9.5, 9, 5));
            break;
    }
    return QIcon(pixmap);
}

QIcon applicationIcon() {
    QIcon icon;
    // One pixmap per size, so the icon has a drawing for each of these sizes; the logo's letters
    // are left out at all of them.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap = canvas(size);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        paintDisc(painter, QRectF(1, 1, size - 2, size - 2));
        // Painting ends before the pixmap is handed to the icon, rather than when the painter goes
        // out of scope at the end of the loop body.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// A window outline with a small accent block in its lower right corner.
QIcon trayButtonIcon() {
    QPixmap pixmap = canvas(16);
    QPainter p(&pixmap);
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    p.setBrush(kAccent);
    p.drawRect(QRectF(9.5, 9.5, 4, 3));
    return QIcon(pixmap);
}

}  // namespace vz
