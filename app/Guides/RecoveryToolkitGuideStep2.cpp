/*
 * Results tour step 2 of 4. The bubble is right-aligned (frameFirst is false, right margin 222)
 * and points right at a hole over the search box, which stays anchored to the window's right edge.
 * This step has a back link.
 */
#include "RecoveryToolkitGuideStep2.h"

#include "GuideBubble.h"
#include "XPushButton.h"

RecoveryToolkitGuideStep2::RecoveryToolkitGuideStep2(QWidget* parent)
    : GuideStepAbstract(parent),
      d(std::make_unique<GuideBubble>(this, GuideBubbleShape{2, 4, QSize(280, 152), 240,
                                                        QMargins(20, 16, 20, 13),
                                                        QMargins(100, 43, 222, 100), false,
                                                        GuideBubbleShape::Top}))
{
    setActionButton(d->button);
    retranslateUi();
}

RecoveryToolkitGuideStep2::~RecoveryToolkitGuideStep2() = default;

void RecoveryToolkitGuideStep2::retranslateUi()
{
    // Only the word "Search" goes through tr; the colour markup is added outside translation.
    d->setTexts(QString("<font style='color:%1'>%2</font>").arg(GuideBubble::accentName(), tr("Search")),
                tr("If many files are found, search can help you quickly locate the ones you need."),
                tr("<a href=\"#\" style=\"text-decoration: underline; color:%1;\">Back</a>"), tr("Next"));
}

void RecoveryToolkitGuideStep2::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // The hole follows the right edge: at a width of 1240 and scale 1 it spans x 1034 to 1232,
    // with its top at 51.
    const QRect hole(width() - sx(206), sy(51), sx(198), sy(59));
    d->paint(this, hole, QColor("#2563EB"), GuideArrow::Right);
}
