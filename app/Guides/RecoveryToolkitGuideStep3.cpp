/*
 * Results tour step 3 of 4. A narrower bubble (228x132, 198-wide labels) sits just above the
 * vertical middle at the left. It points right at a hole over the file list, which grows with the
 * window.
 */
#include "RecoveryToolkitGuideStep3.h"

#include "GuideBubble.h"
#include "XPushButton.h"

RecoveryToolkitGuideStep3::RecoveryToolkitGuideStep3(QWidget* parent)
    : GuideStepAbstract(parent),
      d(std::make_unique<GuideBubble>(this, GuideBubbleShape{3, 4, QSize(228, 132), 198,
                                                        QMargins(15, 16, 15, 13),
                                                        QMargins(20, 0, 0, 0), true,
                                                        GuideBubbleShape::AboveMiddle}))
{
    setActionButton(d->button);
    retranslateUi();
}

RecoveryToolkitGuideStep3::~RecoveryToolkitGuideStep3() = default;

void RecoveryToolkitGuideStep3::retranslateUi()
{
    d->setTexts(tr("<font style='color:%1'>Check Found Files</font>").arg(GuideBubble::accentName()),
                tr("Check and select the data you want to recover."),
                tr("<a href=\"#\" style=\"text-decoration: underline; color:%1;\">Back</a>"), tr("Next"));
}

void RecoveryToolkitGuideStep3::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // At 1240x780 and scale 1 the hole is (266, 114, 962, 608). The frame's right edge is at 20 +
    // 228 - 1 = 247, so the arrow's tip at 262 stops just short of the hole.
    const QRect hole(sx(266), sy(114), width() - sx(278), height() - sy(172));
    d->paint(this, hole, QColor("#2563EB"), GuideArrow::Right);
}
