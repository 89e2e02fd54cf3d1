/*
 * Builds step two of the device tour: a GuideBubble shaped by a GuideBubbleShape, with its texts
 * set by retranslateUi and drawn by paintEvent around a fixed rectangle of the page. The bubble's
 * button becomes the step's action button. retranslateUi runs at construction, so the texts exist
 * before the first paint.
 */
#include "StorageGuideStep2.h"

#include "GuideBubble.h"
#include "XPushButton.h"

StorageGuideStep2::StorageGuideStep2(QWidget* parent)
    : GuideStepAbstract(parent),
      d(std::make_unique<GuideBubble>(this, GuideBubbleShape{2, 3, QSize(280, 135), 240,
                                                        QMargins(20, 16, 20, 13),
                                                        QMargins(648, 157, 100, 100), true,
                                                        GuideBubbleShape::Top}))
{
    setActionButton(d->button);
    retranslateUi();
}

StorageGuideStep2::~StorageGuideStep2() = default;

void StorageGuideStep2::retranslateUi()
{
    d->setTexts(tr("<font style='color:%1'>Step 2:</font> Select a Location").arg(GuideBubble::accentName()),
                tr("Select a location to search for lost data."),
                tr("<a href=\"#\" style=\"text-decoration: underline; color:%1;\">Back</a>"), tr("Next"));
}

void StorageGuideStep2::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // The hole's corners and size go through sx and sy. The arrow points left, and the last
    // argument sets where it is drawn.
    const QRect hole(sx(286), sy(152), sx(310), sy(142));
    d->paint(this, hole, QColor("#2563EB"), GuideArrow::Left, 27);
}
