/*
 * Finds the widget dialogs should sit over, which is the application's main widget, else the
 * page's top-level window, else null, and picks the analytics category from the current device
 * type.
 */
#include "ResultsMainWindow.h"

#include "XApplication.h"
#include "StorageDataRecoverMgr.h"

QWidget* resultsMainWindow(QWidget* page)
{
    if (XApplication* app = XApplication::instance()) {
        if (QWidget* main = app->mainWidget())
            return main;
    }
    return page ? page->window() : nullptr;
}

QString resultsAnalyticsCategory()
{
    // Device type 0 is counted as "DiskRecovery"; every other value is counted as "SDRecovery".
    return StorageDataRecoverMgr::instance()->currentDeviceType() == 0 ? QStringLiteral("DiskRecovery")
                                                                       : QStringLiteral("SDRecovery");
}
