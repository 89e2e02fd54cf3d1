/*
 * Shows a red-bordered hint on the selection page whenever the listed devices include one marked
 * unreadable. It also supplies the "No access" mark and the message box that stops a scan of such
 * a device. The hint's wording depends on whether the process runs with effective user id 0, and
 * the text is set again on every language change.
 */
#include "DeviceAccessNotice.h"

#include "DeviceScale.h"
#include "XMessageBox.h"

#include <QEvent>

#include <algorithm>

#include <unistd.h>

DeviceAccessNotice::DeviceAccessNotice(QWidget* parent) : XLabel(parent)
{
    setObjectName(QStringLiteral("deviceAccessNotice"));
    setWordWrap(true);
    setTextColor(DeviceColors::primaryText);
    // The gap below is the notice's own margin: a hidden notice leaves none.
    setStyleSheet(QStringLiteral("QLabel#deviceAccessNotice{background: #FFF1F1; border: 1px solid #FFC9C9;"
                                 " border-radius: %1px; padding: %1px %2px; margin-bottom: %3px;}")
                      .arg(sy(8))
                      .arg(sx(12))
                      .arg(sy(12)));
    // Stays hidden until showFor finds an unreadable record.
    hide();
    retranslateUi();
}

bool DeviceAccessNotice::anyUnreadable(const QVector<QDiskAndVolumeInfo>& records)
{
    return std::any_of(records.begin(), records.end(), [](const QDiskAndVolumeInfo& r) { return r.isUnreadable; });
}

void DeviceAccessNotice::showFor(const QVector<QDiskAndVolumeInfo>& records)
{
    setVisible(anyUnreadable(records));
}

QString DeviceAccessNotice::noAccessText()
{
    return tr("No access");
}

QString DeviceAccessNotice::howToGetAccessText()
{
    // Root here means an effective user id of 0.
    return howToGetAccessText(::geteuid() == 0);
}

QString DeviceAccessNotice::howToGetAccessText(bool root)
{
    // Administrator rights are no way in where root itself is refused (a container's device rules).
    if (root)
        return tr("Devices marked \"No access\" cannot be opened: the system refuses them even to administrators "
                  "(for example in a container that does not pass them through).");
    return tr("Devices marked \"No access\" can only be read with administrator rights. To scan them, start the "
              "program from its menu entry (it asks for your password), or run it as root.");
}

bool DeviceAccessNotice::refuseUnreadable(QWidget* parent, const QVector<QDiskAndVolumeInfo>& records)
{
    // With nothing unreadable, no box is shown and the caller may go on with the scan.
    if (!anyUnreadable(records))
        return false;
    XMessageBox::information(parent, QString(), howToGetAccessText(), {QObject::tr("OK")}, 1);
    return true;
}

void DeviceAccessNotice::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    XLabel::changeEvent(event);
}

void DeviceAccessNotice::retranslateUi()
{
    // The point size is set again along with the text on every language change.
    setFontPointSize(10.5);
    setText(howToGetAccessText());
}
