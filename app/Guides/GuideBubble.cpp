/*
 * Builds a tour step's white bubble inside the step widget and paints the step's darkened shade
 * with its outlined hole. The constructor first lays out the frame: title, body, then a bottom row
 * with the counter, the optional back link and the button. It then places the frame in a row and
 * that row in a column that becomes the step's own layout. setTexts fills the labels. paint reads
 * the laid-out frame geometry and draws the cached shade and a white pointer triangle. The shade
 * pixmap and its hole are the only state kept between paints.
 */
#include "GuideBubble.h"

#include "AppManager.h"
#include "GuideStepAbstract.h"
#include "XLabel.h"
#include "XPushButton.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPolygon>
#include <QVBoxLayout>

namespace {

// These forward to the step's scaling, so the bubble's sizes scale the same way as the steps'
// holes.
int sx(double value) { return GuideStepAbstract::sx(value); }
int sy(double value) { return GuideStepAbstract::sy(value); }

constexpr double TextPointSize = 10.5;

// Horizontal sides go through sx and vertical sides through sy. For example, (20, 16, 20, 13)
// becomes (sx(20), sy(16), sx(20), sy(13)).
QMargins scaled(const QMargins& m)
{
    return {sx(m.left()), sy(m.top()), sx(m.right()), sy(m.bottom())};
}

// The fixed width makes word wrap break at the scaled label width (240 design pixels by default)
// instead of widening the frame.
XLabel* textLabel(QWidget* parent, int width, const QColor& color, bool bold)
{
    auto* label = new XLabel(parent);
    label->setFixedWidth(sx(width));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(true);
    label->setTextColor(color);
    label->setFontPointSizeAndBold(TextPointSize, bold);
    return label;
}

}  // namespace

// The frame is a child of the step, and the column is installed as the step's top-level layout, so
// each step holds one bubble. All widgets are created before any layout uses them.
GuideBubble::GuideBubble(GuideStepAbstract* step, const GuideBubbleShape& shape)
{
    const auto manager = AppManager::instance();
    frame = new QWidget(step);
    frame->setObjectName("GuideStepWidget");
    title = textLabel(frame, shape.labelWidth, manager->themeColor(AppManager::PrimaryText), true);
    body = textLabel(frame, shape.labelWidth, manager->themeColor(AppManager::PrimaryText), false);
    counter = new XLabel(frame);
    counter->setTextColor(manager->themeColor(AppManager::SecondaryText));
    counter->setFontPointSize(TextPointSize);
    // For step 2 of 4 this reads "(2/4)". It is set once here and is never retranslated.
    counter->setText(QString("(%1/%2)").arg(shape.step).arg(shape.stepCount));
    // Only steps after the first get a back link. Every later use checks backLink for null.
    if (shape.step > 1) {
        backLink = new XLabel(frame);
        backLink->setFontPointSize(TextPointSize);
        // With no context menu, a right-click on the link text opens no copy menu.
        backLink->setContextMenuPolicy(Qt::NoContextMenu);
    }
    button = new XPushButton(frame);

    auto* bottomRow = new QHBoxLayout;
    bottomRow->setContentsMargins(0, 0, 0, 0);
    bottomRow->addWidget(counter);
    // The stretch pushes the back link and the button to the right end of the row, with 8 design
    // pixels between them.
    if (backLink) {
        bottomRow->addStretch();
        bottomRow->addWidget(backLink);
        bottomRow->addSpacing(sx(8));
    }
    bottomRow->addWidget(button);

    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(scaled(shape.frameMargins));
    frameLayout->setSpacing(0);
    frameLayout->addWidget(title);
    frameLayout->addStretch();
    frameLayout->addWidget(body);
    frameLayout->addStretch();
    frameLayout->addLayout(bottomRow);

    // The row's margins position the bubble. With frameFirst the frame sits at the left margin;
    // otherwise the frame sits at the right margin after the stretch.
    auto* placement = new QHBoxLayout;
    placement->setContentsMargins(scaled(shape.placement));
    if (shape.frameFirst) {
        placement->addWidget(frame);
        placement->addStretch();
    } else {
        placement->addStretch();
        placement->addWidget(frame);
    }

    auto* column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Only Top and Bottom are tested; any other value takes the centred branch, which places the
    // row above the middle.
    if (shape.column == GuideBubbleShape::Top) {
        column->addLayout(placement);
        column->addStretch();
    } else if (shape.column == GuideBubbleShape::Bottom) {
        column->addStretch();
        column->addLayout(placement);
    } else {
        column->addStretch();
        column->addLayout(placement);
        column->addSpacing(sy(50));
        column->addStretch();
    }

    // The frame has a fixed size, so the labels' stretches share only the height left over. For
    // example, 280x172 at scale 1 stays 280x172.
    frame->setFixedSize(sx(shape.frame.width()), sy(shape.frame.height()));
    frame->setStyleSheet(QString("QWidget#GuideStepWidget {border-radius: %1px;background: #FFFFFF;}").arg(sx(12)));

    // The minimum and maximum are equal, which pins the button at 77x26 design pixels whatever its
    // text.
    button->setMinimumSize(sx(77), sy(26));
    button->setMaximumSize(sx(77), sy(26));
    button->setBackgroundColors({QColor("#2563EB"), QColor("#0349E3"), QColor("#2563EB"), QColor("#D7D7D7")});
    button->setTextColors({Qt::white, Qt::white, Qt::white, QColor("#B6B6B6")});
    button->setBorderColors({Qt::transparent, Qt::transparent, Qt::transparent, Qt::transparent});
    button->setBorderWidth(2.0);
    // The corner radius follows the scaled height: at scale 1 it is 0.14 * 26 = 3.64 pixels.
    button->setRadius(0.14 * sy(26));
    button->setFontPointSize(TextPointSize);

    // The step number is captured by value. On step 2 the button emits (2, 3) and the back link
    // emits (2, 1). The step is the context object, so both connections end when the step is
    // destroyed.
    const int current = shape.step;
    QObject::connect(button, &XPushButton::clicked, step,
                     [step, current] { emit step->nextStepSignal(current, current + 1); });
    if (backLink)
        QObject::connect(backLink, &XLabel::linkActivated, step,
                         [step, current] { emit step->nextStepSignal(current, current - 1); });
}

// The accent is read from the theme on each call, so a retranslation picks up the current theme.
QString GuideBubble::accentName()
{
    return AppManager::instance()->themeColor(AppManager::Accent).name();
}

// The title is passed as given, so callers fill its colour themselves. The back link's %1 is
// filled here, and its text is dropped on a first step.
void GuideBubble::setTexts(const QString& titleText, const QString& bodyText, const QString& backLinkText,
                           const QString& buttonText)
{
    title->setText(titleText);
    body->setText(bodyText);
    if (backLink)
        backLink->setText(backLinkText.arg(accentName()));
    button->setText(buttonText);
}

// The shade is a size-wide pixmap filled with black at alpha 77. Clear composition then empties
// the rounded hole so the page shows through, and Source composition draws the outline over the
// hole's edge. The hole is stored so paint can tell when to rebuild.
void GuideBubble::paintShade(const QSize& size, const QRect& hole, const QColor& outline)
{
    shade_ = QPixmap(size);
    shade_.fill(QColor(0, 0, 0, 77));
    shadeHole_ = hole;
    const int radius = sx(10);
    QPainter painter(&shade_);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(Qt::transparent, Qt::SolidPattern));
    // With Clear composition the hole's pixels become fully transparent whatever the brush colour
    // is.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.drawRoundedRect(QRectF(hole), radius, radius, Qt::AbsoluteSize);
    painter.save();
    // Source composition writes the pen colour as it is, instead of blending it with the cleared
    // pixels.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setPen(QPen(outline, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    // Half a pixel in, so the 1-pixel outline covers the hole's edge pixels
    // exactly instead of smearing over two rows.
    painter.drawRoundedRect(QRectF(hole).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius, Qt::AbsoluteSize);
    // Restoring leaves the painter in Clear mode. The painter ends at the end of this method, so
    // nothing else draws with it.
    painter.restore();
}

// The shade is stretched over the whole step, then a white triangle is drawn touching the frame.
// The frame is a child of the step, so its geometry is already in the step's coordinates.
void GuideBubble::paint(QWidget* step, const QRect& hole, const QColor& outline, GuideArrow arrow, int leftArrowY)
{
    // Rebuilt when the size changes, and also when the hole does: a target
    // set after the first paint must not leave the old frame on screen.
    if (shade_.size() != step->size() || shadeHole_ != hole)
        paintShade(step->size(), hole, outline);

    QPainter painter(step);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.drawPixmap(step->rect(), shade_);

    const QRect g = frame->geometry();
    const int x = g.x();
    const int y = g.y();
    // right and bottom are the frame's last pixel column and row, not one past them.
    const int right = g.x() + g.width() - 1;
    const int bottom = g.y() + g.height() - 1;
    QPolygon triangle;
    // Left: the tip is at (x-15, y+leftArrowY) and the base lies on the left edge from y+15 to
    // y+35. With the default of 25 the tip is level with the base's middle. Right mirrors this at
    // right+15. Down: the base runs along the bottom from right-71 to right-46, and the tip is at
    // (right-59, bottom+15).
    switch (arrow) {
    case GuideArrow::Left:
        triangle << QPoint(x - sx(15), y + sy(leftArrowY)) << QPoint(x, y + sy(25) - sy(10))
                 << QPoint(x, y + sy(25) + sy(10));
        break;
    case GuideArrow::Right:
        triangle << QPoint(right + sx(15), y + sy(25)) << QPoint(right, y + sy(25) - sy(10))
                 << QPoint(right, y + sy(25) + sy(10));
        break;
    case GuideArrow::Down:
        triangle << QPoint(right - sx(71), bottom) << QPoint(right - sx(46), bottom)
                 << QPoint(right - sx(59), bottom + sy(15));
        break;
    }
    // With no pen, the triangle merges with the white frame and shows no seam.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    painter.drawPolygon(triangle, Qt::OddEvenFill);
}
