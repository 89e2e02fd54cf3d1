/*
 * Builds the last step of the device tour: a GuideBubble near the bottom of the page, with its
 * texts set by retranslateUi at construction. paintEvent draws it around a hole that is rebuilt on
 * every paint from the target's width and the widget's bottom-right corner, so the hole follows
 * resizes.
 */
#include "StorageGuideStep3.h"

#include "GuideBubble.h"
#include "XPushButton.h"

#include <algorithm>

StorageGuideStep3::StorageGuideStep3(QWidget* parent)
    : GuideStepAbstract(parent),
      d(std::make_unique<GuideBubble>(this, GuideBubbleShape{3, 3, QSize(280, 135), 240,
                                                        QMargins(20, 16, 20, 13),
                                                        QMargins(100, 100, 29, 87), false,
                                                        GuideBubbleShape::Bottom}))
{
    setActionButton(d->button);
    retranslateUi();
}

StorageGuideStep3::~StorageGuideStep3() = default;

void StorageGuideStep3::retranslateUi()
{
    d->setTexts(tr("<font style='color:%1'>Step 3:</font> Search for Lost Data").arg(GuideBubble::accentName()),
                tr("Click the button to search for lost data."),
                tr("<a href=\"#\" style=\"text-decoration: underline; color:%1;\">Back</a>"), tr("Done"));
}

void StorageGuideStep3::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // The hole is the target's width plus sx(25), but never narrower than sx(176). For example, if
    // sx(25) is 25 and sx(176) is 176, a target 140 wide gives 165, which is raised to 176.
    const int w = std::max(targetSize().width() + sx(25), sx(176));
    // The hole's right edge sits sx(23) in from the widget's right edge, and its top sits sy(57)
    // up from the bottom.
    const QRect hole(width() - sx(23) - w, height() - sy(57), w, sy(54));
    d->paint(this, hole, QColor("#D9D9D9"), GuideArrow::Down);
}
