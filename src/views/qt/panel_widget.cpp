/*
 * Builds a framed panel with a caption label and a collapse button, styled through their object
 * names and positioned by hand. Only showCollapsed sets the height and places both children, so
 * they follow a width change only when it is called again.
 */
#include "views/qt/panel_widget.h"

namespace vz {

PanelWidget::PanelWidget(const QString& caption, int captionBarHeight, QWidget* parent)
    : QFrame(parent), captionBarHeight_(captionBarHeight) {
    setObjectName("panelWidget");
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral(
        "#panelWidget { background: white; border: 1px solid #8a99ad; }"
        "#panelCaption { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4f7fb, "
        "stop:1 #d9e2ee); color: black; font-weight: bold; padding-left: 6px; "
        "border-bottom: 1px solid #8a99ad; }"));
    caption_ = new QLabel(caption, this);
    caption_->setObjectName("panelCaption");
    collapseButton_ = new QToolButton(this);
    collapseButton_->setObjectName("collapseButton");
    collapseButton_->setAutoRaise(true);
    collapseButton_->setCursor(Qt::PointingHandCursor);
}

void PanelWidget::showCollapsed(bool collapsed, int fullHeight) {
    resize(width(), collapsed ? captionBarHeight_ : fullHeight);
    caption_->setGeometry(0, 0, width(), captionBarHeight_);
    // The button is a square sitting one pixel inside the bar's right end. With a 20-pixel bar on
    // a 200-wide panel, it sits at x 180, y 1, and measures 18 by 18.
    collapseButton_->setGeometry(width() - captionBarHeight_, 1, captionBarHeight_ - 2,
                                 captionBarHeight_ - 2);
    collapseButton_->setArrowType(collapsed ? Qt::DownArrow : Qt::UpArrow);
    collapseButton_->raise();
    caption_->lower();
}

}  // namespace vz
