/*
 * A base widget for one tour step. It stores the framed target and repaints when the target
 * changes, passes language changes to the subclass's retranslateUi, and wraps the application's
 * scaling helpers.
 */
#include "GuideStepAbstract.h"

#include "XApplication.h"

#include <QEvent>

GuideStepAbstract::GuideStepAbstract(QWidget* parent)
    : QWidget(parent)
{
}

GuideStepAbstract::~GuideStepAbstract() = default;

void GuideStepAbstract::setTarget(const QSize& size, const QPoint& pos)
{
    targetSize_ = size;
    targetPos_ = pos;
    // Repainting lets paintEvent use the new target at once.
    update();
}

QSize GuideStepAbstract::targetSize() const
{
    return targetSize_;
}

void GuideStepAbstract::changeEvent(QEvent* event)
{
    // A language change is handled here alone and is not passed on to QWidget.
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        return;
    }
    QWidget::changeEvent(event);
}

int GuideStepAbstract::sx(double value)
{
    return XApplication::scaledX(value);
}

int GuideStepAbstract::sy(double value)
{
    return XApplication::scaledY(value);
}
