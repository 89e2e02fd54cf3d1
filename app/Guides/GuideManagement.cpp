/*
 * Runs a tour. A parentless overlay holds a stacked widget of steps; each step's nextStepSignal
 * drives onNextStep, which switches the page or, after the last step, hides the overlay and emits
 * firshSignal. Hosts re-parent the overlay with setParentWidget before setGuideVisible, which
 * refuses to show it without a parent. A watcher on the overlay installs the keyboard guard on the
 * application while the overlay shows and removes it when it hides. Each move sends an analytics
 * event. Two singletons each add their own steps in order.
 */
#include "GuideManagement.h"

#include "XApplication.h"
#include "CuteSettings.h"
#include "GaService.h"
#include "GuideKeyboardGuard.h"
#include "GuideStepAbstract.h"
#include "RecoveryToolkitGuideStep1.h"
#include "RecoveryToolkitGuideStep2.h"
#include "RecoveryToolkitGuideStep3.h"
#include "RecoveryToolkitGuideStep4.h"
#include "StorageGuideStep1.h"
#include "StorageGuideStep2.h"
#include "StorageGuideStep3.h"
#include "spdlog_qt.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QStackedWidget>

namespace {

// Installs the keyboard guard while the overlay is shown, however it comes
// to be shown or hidden (the tour, its parent window).
class OverlayWatcher : public QObject
{
public:
    // The watcher is a child of the overlay, so it is destroyed with it. It filters only the
    // overlay's own events.
    OverlayWatcher(QWidget* overlay, GuideKeyboardGuard* guard)
        : QObject(overlay), guard_(guard)
    {
        overlay->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        // Show and Hide also arrive when the host window itself shows or hides, so the guard
        // follows the overlay's real visibility.
        if (event->type() == QEvent::Show)
            qApp->installEventFilter(guard_);
        else if (event->type() == QEvent::Hide)
            qApp->removeEventFilter(guard_);
        // The event is never consumed, so the overlay still gets its show and hide handling.
        return false;
    }

private:
    GuideKeyboardGuard* guard_;
};

}  // namespace

struct GuideManagement::Private {
    QString settingKey;
    QString analyticsAction;
    // Not owned once re-parented: it then belongs to its parent's widget tree.
    QPointer<QWidget> overlay;
    QPointer<QStackedWidget> stack;
};

// The overlay starts without a parent and hidden. Its minimum is 1240x780 design pixels, and each
// step fills it.
GuideManagement::GuideManagement(const QString& settingKey, const QString& analyticsAction)
    : d(std::make_unique<Private>())
{
    d->settingKey = settingKey;
    d->analyticsAction = analyticsAction;
    d->overlay = new QWidget;
    d->stack = new QStackedWidget(d->overlay);
    auto* layout = new QHBoxLayout(d->overlay);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(d->stack);
    // The guard is parented to the overlay; the destructor finds it again by findChild.
    new OverlayWatcher(d->overlay, new GuideKeyboardGuard(d->overlay));
    d->overlay->hide();
    d->overlay->setMinimumSize(XApplication::scaledX(1240), XApplication::scaledY(780));
}

// The tours are function-local statics destroyed at exit, by which time qApp may be null. The
// overlay may also already be gone with its host's widget tree, which leaves the QPointer null.
GuideManagement::~GuideManagement()
{
    if (qApp && d->overlay)
        qApp->removeEventFilter(d->overlay->findChild<GuideKeyboardGuard*>());
}

// A step's stack index is its step number minus one, so steps must be added in order. The emitting
// step's number is ignored; only the target step is used.
void GuideManagement::addStep(GuideStepAbstract* step)
{
    d->stack->addWidget(step);
    connect(step, &GuideStepAbstract::nextStepSignal, this, [this](int, int nextStep) { onNextStep(nextStep); });
}

QWidget* GuideManagement::overlay() const { return d->overlay; }
QStackedWidget* GuideManagement::stack() const { return d->stack; }
QString GuideManagement::settingKey() const { return d->settingKey; }

// An index outside the stack yields a null widget from QStackedWidget, and so null here.
GuideStepAbstract* GuideManagement::step(int index) const
{
    return d->stack ? qobject_cast<GuideStepAbstract*>(d->stack->widget(index)) : nullptr;
}

// The default of 1 means a missing key counts as enabled.
bool GuideManagement::isGuideEnabled() const
{
    return CuteSettings::instance().value(d->settingKey, 1, CuteSettings::Default).toInt() != 0;
}

void GuideManagement::setGuideVisible(bool visible)
{
    if (!d->overlay)
        return;
    // Without a host window there is nothing to cover: a parentless overlay
    // would open as a window of its own.
    if (visible && !d->overlay->parentWidget())
        return;
    if (!visible) {
        d->overlay->setVisible(false);
        return;
    }
    // The overlay is sized before it is shown, so the steps' holes are computed against the host's
    // current size.
    fitToParent();
    d->overlay->setVisible(true);
    d->overlay->raise();
    focusCurrentStep();
    sendGaEvent("OtherInformation", d->analyticsAction, "Step1");
}

// The overlay takes the parent's size as a fixed size, and only when the two differ, which avoids
// redundant relayouts.
void GuideManagement::fitToParent()
{
    if (!d->overlay)
        return;
    QWidget* parent = d->overlay->parentWidget();
    if (parent && d->overlay->size() != parent->size())
        d->overlay->setFixedSize(parent->size());
}

void GuideManagement::setStepTarget(int index, const QSize& targetSize, const QPoint& targetPos)
{
    if (GuideStepAbstract* page = step(index))
        page->setTarget(targetSize, targetPos);
}

void GuideManagement::setParentWidget(QWidget* parent)
{
    if (d->overlay)
        d->overlay->setParent(parent);
}

// Steps are counted from 1. For the four-step tour, Done on step 4 asks for 5, which is above the
// count, so the tour ends; Back on step 2 asks for 1, which shows index 0. The analytics label is
// "Step" plus the requested number, including the one past the end.
void GuideManagement::onNextStep(int nextStep)
{
    if (!d->stack)
        return;
    if (nextStep < 1) {
        logError(QString("Guide %1: no step %2").arg(d->analyticsAction).arg(nextStep));
        return;
    }
    if (nextStep > d->stack->count()) {
        // Hiding sends the overlay a Hide event, which removes the keyboard guard before the hosts
        // react to the signal.
        d->overlay->setVisible(false);
        emit firshSignal();
    } else {
        d->stack->setCurrentIndex(nextStep - 1);
        focusCurrentStep();
    }
    sendGaEvent("OtherInformation", d->analyticsAction, QString("Step%1").arg(nextStep));
}

// Focusing the step's button keeps key presses on the overlay rather than on the page beneath it.
void GuideManagement::focusCurrentStep()
{
    auto* current = d->stack ? qobject_cast<GuideStepAbstract*>(d->stack->currentWidget()) : nullptr;
    if (current && current->actionButton())
        current->actionButton()->setFocus(Qt::OtherFocusReason);
}

// Steps are parented to the overlay; adding them to the stack makes them children of the stack.
StorageGuideManagement::StorageGuideManagement()
    : GuideManagement("storageTourGuide", "Guide1")
{
    QWidget* parent = overlay();
    addStep(new StorageGuideStep1(parent));
    addStep(new StorageGuideStep2(parent));
    addStep(new StorageGuideStep3(parent));
}

StorageGuideManagement* StorageGuideManagement::instance()
{
    // The tour is built on the first call and lives until the program exits.
    static StorageGuideManagement manager;
    return &manager;
}

RecoveryToolkitGuideManagement::RecoveryToolkitGuideManagement()
    : GuideManagement("recoveryToolkitTourGuide", "Guide2")
{
    QWidget* parent = overlay();
    addStep(new RecoveryToolkitGuideStep1(parent));
    addStep(new RecoveryToolkitGuideStep2(parent));
    addStep(new RecoveryToolkitGuideStep3(parent));
    addStep(new RecoveryToolkitGuideStep4(parent));
}

RecoveryToolkitGuideManagement* RecoveryToolkitGuideManagement::instance()
{
    static RecoveryToolkitGuideManagement manager;
    return &manager;
}
