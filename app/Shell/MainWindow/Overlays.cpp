/*
 * Overlay widgets drawn over the main window. shadeOrShadowWidget is a hidden child that, once
 * shown, covers its area with half-transparent black. BusyIndicatorDialog is a hidden frameless
 * dialog that draws a loading picture and turns it by 20 degrees on each timer tick. start sets
 * the tick interval, then shows and raises the dialog; stop hides it and halts the timer.
 * isSpinning reports only whether the timer runs.
 */
#include "MainWindow/Overlays.h"

#include "AppManager.h"
#include "XApplication.h"

#include <QPainter>
#include <QTimer>

shadeOrShadowWidget::shadeOrShadowWidget(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    // Mouse events stay with the shade instead of passing through to the widgets under it.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // No window type: the flag keeps it a child widget over the window.
    setWindowFlags(Qt::FramelessWindowHint);
    setAutoFillBackground(false);
    hide();
}

void shadeOrShadowWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Alpha 128 of 255 gives black at about half opacity over the whole widget.
    painter.fillRect(rect(), QColor(0, 0, 0, 128));
}

BusyIndicatorDialog::BusyIndicatorDialog(QWidget* parent)
    : QDialog(parent), timer_(new QTimer(this))
{
    setObjectName("BusyIndicatorDialog");
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    // Without a window type this dialog stays a child widget of the window.
    setWindowFlags(Qt::FramelessWindowHint);
    setAutoFillBackground(false);
    hide();
    int width = XApplication::scaledX(86);
    int height = XApplication::scaledY(86);
    // An odd scaled width takes both sides down by one, so 87 by 87 becomes 86 by 86.
    if (width % 2 != 0) {
        --width;
        --height;
    }
    pictureSize_ = QSize(width, height);
    picture_ = QPixmap(AppManager::instance()->imagePath("loading@2x.png"));
    if (!picture_.isNull())
        picture_ = picture_.scaled(pictureSize_, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    connect(timer_, &QTimer::timeout, this, [this] {
        // The angle runs 20, 40 and so on up to 360; the step after 360 gives 380, which wraps
        // back to 20.
        angle_ += 20;
        if (angle_ > 360)
            angle_ = 20;
        update();
    });
}

void BusyIndicatorDialog::start(int intervalMs)
{
    interval_ = intervalMs;
    setUpdatesEnabled(false);
    timer_->start(interval_);
    if (isHidden())
        show();
    setUpdatesEnabled(true);
    raise();
    activateWindow();
}

void BusyIndicatorDialog::stop()
{
    hide();
    if (timer_->isActive())
        timer_->stop();
}

bool BusyIndicatorDialog::isSpinning() const
{
    return timer_->isActive();
}

void BusyIndicatorDialog::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Translating to the centre, rotating, then translating back turns the picture about the
    // widget's centre.
    painter.translate(width() / 2, height() / 2);
    painter.rotate(angle_);
    painter.translate(-width() / 2, -height() / 2);
    painter.drawPixmap((width() - picture_.width()) / 2, (height() - picture_.height()) / 2, picture_);
}
