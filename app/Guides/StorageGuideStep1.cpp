/*
 * Device tour step 1 of 3. The bubble is 280x135, placed at design margins (294, 97), and points
 * left at a fixed hole over the top of the left column. There is no back link.
 */
#include "StorageGuideStep1.h"

#include "GuideBubble.h"
#include "XPushButton.h"

StorageGuideStep1::StorageGuideStep1(QWidget* parent)
    : GuideStepAbstract(parent),
      d(std::make_unique<GuideBubble>(this, GuideBubbleShape{1, 3, QSize(280, 135), 240,
                                                        QMargins(20, 16, 20, 13),
                                                        QMargins(294, 97, 100, 100), true,
                                                        GuideBubbleShape::Top}))
{
    setActionButton(d->button);
    retranslateUi();
}

StorageGuideStep1::~StorageGuideStep1() = default;

void StorageGuideStep1::retranslateUi()
{
    d->setTexts(tr("<font style='color:%1'>Step 1:</font> Hard Drive Recovery").arg(GuideBubble::accentName()),
                tr("Help you recover the lost data from your PC."),
                QString(), tr("Next"));
}

void StorageGuideStep1::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // The hole's top at 97 equals the bubble's top margin, so the default left arrow (25 down)
    // points into the hole's upper half.
    const QRect hole(sx(6), sy(97), sx(254), sy(72));
    d->paint(this, hole, QColor("#2563EB"), GuideArrow::Left);
}
