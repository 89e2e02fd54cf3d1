/*
 * Results tour step 1 of 4. The bubble is 280x172, starts at design margins (286, 122) and points
 * left at a fixed hole over the top of the left column. Its button is registered for focus, and
 * texts are set at construction.
 */
#include "RecoveryToolkitGuideStep1.h"

#include "GuideBubble.h"
#include "XPushButton.h"

RecoveryToolkitGuideStep1::RecoveryToolkitGuideStep1(QWidget* parent)
    : GuideStepAbstract(parent),
      d(std::make_unique<GuideBubble>(this, GuideBubbleShape{1, 4, QSize(280, 172), 240,
                                                        QMargins(20, 16, 20, 13),
                                                        QMargins(286, 122, 100, 100), true,
                                                        GuideBubbleShape::Top}))
{
    setActionButton(d->button);
    // Calling retranslateUi here fills the bubble's texts on construction; later language changes
    // call it again.
    retranslateUi();
}

RecoveryToolkitGuideStep1::~RecoveryToolkitGuideStep1() = default;

void RecoveryToolkitGuideStep1::retranslateUi()
{
    d->setTexts(tr("<font style='color:%1'>File Path/Type</font>").arg(GuideBubble::accentName()),
                tr("If you still remember the location of your lost file, you can search it via the File Path. If not, you can search it via File Type."),
                QString(), tr("Next"));
}

void RecoveryToolkitGuideStep1::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // The hole ignores the window size and the target. Its top at 122 matches the bubble's top
    // margin, so the arrow lines up with the hole.
    const QRect hole(sx(6), sy(122), sx(256), sy(58));
    d->paint(this, hole, QColor("#2563EB"), GuideArrow::Left);
}
