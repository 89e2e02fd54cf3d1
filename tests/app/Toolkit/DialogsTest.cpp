// Dialog frame and message box: what the modal call returns for each way of
// closing, how buttons are coloured, dragging, close interception, titles.

#include "ToolkitTestSupport.h"
#include "XDialog.h"
#include "XLabel.h"
#include "XMessageBox.h"
#include "XPushButton.h"
#include "HangGuard.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <functional>

namespace {

// Runs the action on the message box once it is modal on screen.
void whenBoxOpens(std::function<void(XMessageBox*)> action)
{
    // A zero-delay timer fires only once the event loop runs, which here is the modal loop inside
    // the static call. The retry waits until the active modal widget is an XMessageBox and fails
    // after kHangGuardMs instead of hanging.
    QTimer::singleShot(0, [action] {
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<XMessageBox*>(QApplication::activeModalWidget()), kHangGuardMs);
        action(qobject_cast<XMessageBox*>(QApplication::activeModalWidget()));
    });
}

// The button ids follow these labels from the left, starting at 1, so "Two" is id 2 in every test
// below.
const QStringList kThree{"One", "Two", "Three"};

void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& local, const QPoint& global,
               Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // sendEvent delivers the event straight to the widget with the given local and global points,
    // so press, move and release are handled in order before the next line runs.
    QMouseEvent event(type, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class DialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void clickedButtonIsTheResult();
    void returnGivesDefaultId_data();
    void returnGivesDefaultId();
    void closeButtonGivesZero();
    void escapeLeavesBoxOpen();
    void buttonSchemes_data();
    void buttonSchemes();
    void loadingIconHidesCloseButton();
    void dragsFromTitleArea_data();
    void dragsFromTitleArea();
    void closeInterception();
    void titleElision();
    void centresOnParentAfterResize();
    void longTextGetsItsLines();
};

// Clicking the second button must end the modal call with that button's id, 2, and not with the
// default id 1 that is passed to question().
void DialogsTest::clickedButtonIsTheResult()
{
    whenBoxOpens([](XMessageBox* box) {
        QCOMPARE(box->buttons().size(), 3);
        QTest::mouseClick(box->buttons().at(1), Qt::LeftButton);
    });
    // question() blocks in its modal loop until the click queued by whenBoxOpens closes the box,
    // and only then returns the value being compared.
    QCOMPARE(XMessageBox::question(nullptr, QString(), "Pick one", kThree, 1), 2);
}

void DialogsTest::returnGivesDefaultId_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("defaultId");
    QTest::newRow("return, default 2") << int(Qt::Key_Return) << 2;
    QTest::newRow("enter, default 3") << int(Qt::Key_Enter) << 3;
    // With -1, or with 7, which names none of the three buttons, Return is still expected to give
    // back defaultId unchanged.
    QTest::newRow("return, no default") << int(Qt::Key_Return) << -1;
    QTest::newRow("return, default names no button") << int(Qt::Key_Return) << 7;
}

void DialogsTest::returnGivesDefaultId()
{
    QFETCH(int, key);
    QFETCH(int, defaultId);
    whenBoxOpens([key](XMessageBox* box) { QTest::keyClick(box, Qt::Key(key)); });
    // Return or Enter must close the box with defaultId as the result of information().
    QCOMPARE(XMessageBox::information(nullptr, QString(), "Text", kThree, defaultId), defaultId);
}

void DialogsTest::closeButtonGivesZero()
{
    whenBoxOpens([](XMessageBox* box) { QTest::mouseClick(box->closeButton(), Qt::LeftButton); });
    // The close button must give 0 even though the default is 2; 0 is never a button id because
    // ids start at 1.
    QCOMPARE(XMessageBox::question(nullptr, QString(), "Text", kThree, 2), 0);
}

void DialogsTest::escapeLeavesBoxOpen()
{
    // The QPointer becomes null when the box is destroyed, which lets the test see the deletion
    // after success() has returned.
    QPointer<XMessageBox> seen;
    whenBoxOpens([&seen](XMessageBox* box) {
        seen = box;
        QTest::keyClick(box, Qt::Key_Escape);
        // The timer is given box as its context, so it is dropped if the box is already gone.
        // After 50 ms it checks that Escape left the box open, then clicks the only button so the
        // call returns its id, 1.
        QTimer::singleShot(50, box, [box] {
            QVERIFY(box->isVisible());
            QTest::mouseClick(box->buttons().at(0), Qt::LeftButton);
        });
    });
    QCOMPARE(XMessageBox::success(nullptr, QString(), "Text", {"Only"}, 1), 1);
    // The box deletes itself once closed.
    QTRY_VERIFY_WITH_TIMEOUT(seen.isNull(), kHangGuardMs);
}

void DialogsTest::buttonSchemes_data()
{
    QTest::addColumn<int>("styles");
    QTest::addColumn<int>("defaultId");
    QTest::addColumn<QStringList>("backgrounds");

    const QString weak = "#ffffff", strong = "#2563eb", super = "#ffb43a";
    // The rows show that with no flags the default button is strong and the others weak, and with
    // no default all three are weak. Once flags are given the default is ignored, and each set
    // flag takes one button from the left in the order weak, strong, super, with the rest weak.
    QTest::newRow("no styles, default 2") << 0 << 2 << QStringList{weak, strong, weak};
    QTest::newRow("no styles, no default") << 0 << -1 << QStringList{weak, weak, weak};
    QTest::newRow("weak|strong, default ignored")
        << int(XMessageBox::WeakButtonStyle | XMessageBox::StrongButtonStyle) << 3
        << QStringList{weak, strong, weak};
    QTest::newRow("super") << int(XMessageBox::SuperButtonStyle) << 1
                           << QStringList{super, weak, weak};
    QTest::newRow("strong|super") << int(XMessageBox::StrongButtonStyle | XMessageBox::SuperButtonStyle)
                                  << -1 << QStringList{strong, super, weak};
}

void DialogsTest::buttonSchemes()
{
    QFETCH(int, styles);
    QFETCH(int, defaultId);
    QFETCH(QStringList, backgrounds);

    XMessageBox box;
    box.setButtons(kThree, defaultId, XMessageBox::ButtonStyles(styles));
    QCOMPARE(box.buttons().size(), 3);
    for (int i = 0; i < 3; ++i) {
        XPushButton* button = box.buttons().at(i);
        QCOMPARE(button->property("id").toInt(), i + 1);
        // Each button must keep its fixed 128 by 32 size, so the sample point is inside it.
        QCOMPARE(button->size(), QSize(128, 32));
        const QImage image = paintedImage(*button);
        // The fill is sampled at mid-height, 16 of 32, and 8 px in from the left. near() allows
        // for a small colour difference instead of exact equality.
        const QColor fill = image.pixelColor(8, 16);
        QVERIFY2(near(fill, QColor(backgrounds[i])),
                 qPrintable(QString("button %1 painted %2").arg(i + 1).arg(fill.name())));
    }
    if (styles & XMessageBox::SuperButtonStyle) {
        // The super scheme sets no border: the background list stands in.
        XPushButton* superButton = box.buttons().at(styles == XMessageBox::SuperButtonStyle ? 0 : 1);
        QCOMPARE(superButton->borderColors(), superButton->backgroundColors());
        QCOMPARE(superButton->borderWidth(), 1.0);
    }
    // A second build replaces the row.
    box.setButtons({"A"}, 1, XMessageBox::NoButtonStyle);
    // A count of 1 shows the earlier three buttons were removed and not kept alongside the new
    // one.
    QCOMPARE(box.buttons().size(), 1);
}

void DialogsTest::loadingIconHidesCloseButton()
{
    XMessageBox box;
    QVERIFY(!box.closeButton()->isHidden());
    box.setIconKind(XMessageBox::LoadingIcon);
    // Setting the loading icon must hide the close button, which is shown on a fresh box.
    QVERIFY(box.closeButton()->isHidden());
}

void DialogsTest::dragsFromTitleArea_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("drags");
    QTest::newRow("shadow band") << 5 << true;
    QTest::newRow("title bar") << 30 << true;
    // The drag area ends at titleAreaHeight inclusive: y 53 drags and y 54 does not.
    QTest::newRow("title area edge") << 35 + 18 << true;
    QTest::newRow("below title area") << 35 + 18 + 1 << false;
    QTest::newRow("content") << 120 << false;
}

void DialogsTest::dragsFromTitleArea()
{
    QFETCH(int, y);
    QFETCH(bool, drags);

    XDialog dialog;
    dialog.resize(400, 300);
    dialog.move(100, 100);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // This guards the rows' assumption that the title area is 53 px tall.
    QCOMPARE(dialog.titleAreaHeight(), 35 + 18);
    const QPoint start = dialog.pos();
    const QPoint local(200, y);
    const QPoint global = dialog.mapToGlobal(local);
    sendMouse(&dialog, QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton);
    // The move reports no changed button but keeps the left button held, and it moves 30 px right
    // and 20 px down in global coordinates.
    sendMouse(&dialog, QEvent::MouseMove, local, global + QPoint(30, 20), Qt::NoButton, Qt::LeftButton);
    sendMouse(&dialog, QEvent::MouseButtonRelease, local, global + QPoint(30, 20), Qt::LeftButton,
              Qt::NoButton);
    // A drag must move the dialog by the same global delta as the mouse. Any other press must
    // leave the dialog where it was.
    QTRY_COMPARE_WITH_TIMEOUT(dialog.pos(), drags ? start + QPoint(30, 20) : start, kHangGuardMs);
}

void DialogsTest::closeInterception()
{
    XDialog dialog;
    QSignalSpy tried(&dialog, &XDialog::tryClosed);
    dialog.setCloseIntercepted(true);
    dialog.show();
    // While interception is on, close() returns false, the dialog stays visible and tryClosed is
    // emitted once.
    QVERIFY(!dialog.close());
    QVERIFY(dialog.isVisible());
    QCOMPARE(tried.count(), 1);

    // closeLater lets one close through with the given result. The check is retried because the
    // close is not expected to happen at once.
    dialog.closeLater(1);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), kHangGuardMs);
    QCOMPARE(dialog.result(), 1);

    // Only that one close passed.
    dialog.show();
    QVERIFY(!dialog.close());
    QVERIFY(dialog.isVisible());
    QCOMPARE(tried.count(), 2);

    dialog.closeLater(0);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), kHangGuardMs);
    QCOMPARE(dialog.result(), 0);

    dialog.setCloseIntercepted(false);
    dialog.show();
    QVERIFY(dialog.close());
    // With interception off, close() succeeds and tryClosed is not emitted again, so the count
    // stays at 2.
    QCOMPARE(tried.count(), 2);
}

void DialogsTest::titleElision()
{
    XDialog dialog;
    dialog.resize(300, 200);
    dialog.setTitle("Short");
    QCOMPARE(dialog.titleLabel()->text(), QString("Short"));
    QVERIFY(dialog.titleLabel()->toolTip().isEmpty());

    // Four copies make a title far wider than the 300 px dialog.
    const QString longTitle = QString("A title far too long for the dialog ").repeated(4);
    dialog.setTitle(longTitle);
    QVERIFY(dialog.titleLabel()->text() != longTitle);
    QVERIFY(dialog.titleLabel()->text().endsWith(QChar(0x2026)));
    // The elided text must fit in 210 px and end with an ellipsis.
    QVERIFY(dialog.titleLabel()->fontMetrics().horizontalAdvance(dialog.titleLabel()->text()) <= 210);
    // The tooltip carries the full title only while it is elided. A short title clears it again.
    QCOMPARE(dialog.titleLabel()->toolTip(), longTitle);

    dialog.setTitle("Short again");
    QVERIFY(dialog.titleLabel()->toolTip().isEmpty());
}

void DialogsTest::centresOnParentAfterResize()
{
    QWidget parent;
    parent.setGeometry(50, 60, 700, 500);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    XDialog dialog(&parent);
    dialog.show();
    // The odd size 451 by 333 checks the integer halving of the frame size used in the expected
    // position.
    for (const QSize size : {QSize(300, 200), QSize(451, 333)}) {
        dialog.resize(size);
        // The resize is waited on before the dialog is expected to be centred on its parent.
        QTRY_COMPARE_WITH_TIMEOUT(dialog.size(), size, kHangGuardMs);
        const QPoint parentCentre = parent.mapToGlobal(parent.rect().center());
        const QRect frame = dialog.frameGeometry();
        QCOMPARE(frame.topLeft(),
                 parentCentre - QPoint(frame.width() / 2, frame.height() / 2));
    }
}


// A message longer than the box's first guess is shown whole, not cut at the
// bottom; a short one keeps the box's smallest size.
void DialogsTest::longTextGetsItsLines()
{
    // The message contains no spaces, and three copies of it are used as the long case.
    const QString word = QString::fromUtf8("「アクセス不可」と表示されたデバイスは管理者権限でのみ読み取れます。");
    for (const QString& text : {QStringLiteral("Short."), word + word + word}) {
        XMessageBox box;
        box.setText(text, false);
        box.setButtons({QStringLiteral("OK")}, 1, XMessageBox::NoButtonStyle);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        XLabel* label = nullptr;
        // The label is found by its text, and if several match the last one wins.
        for (XLabel* candidate : box.findChildren<XLabel*>())
            if (candidate->text() == text)
                label = candidate;
        QVERIFY(label);
        // The label must be at least as tall as heightForWidth at its current width, so that no
        // wrapped line is cut off.
        QVERIFY2(label->height() >= label->heightForWidth(label->width()),
                 qPrintable(QStringLiteral("%1 of %2").arg(label->height()).arg(label->heightForWidth(label->width()))));
        // Only the short text is required to leave the box at its minimum height.
        if (text.size() < 10)
            QCOMPARE(box.height(), box.minimumHeight());
    }
}

OSTREL_TEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
