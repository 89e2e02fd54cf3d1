/*
 * Opens the application's modal dialogs through one process-wide instance and routes update-check
 * results to the upgrade dialog. showDialog runs the dialog's event loop with hover effects
 * switched off around it. updateDialog only feeds results to an upgrade dialog that is already
 * open.
 */
#include "Dialogs/DialogManager.h"

#include "XApplication.h"
#include "Dialogs/AboutDialog.h"
#include "Dialogs/UpgradeDialog.h"
#include "Modules/ModuleManager.h"

DialogManager* DialogManager::instance()
{
    static DialogManager manager;
    return &manager;
}

void DialogManager::showDialog(int type, const QVariant& data)
{
    ModuleManager* modules = ModuleManager::instance();
    emit modules->sigSetEffectIsHover(false);
    // An about dialog already recorded in open_ is not opened a second time.
    if (open_.value(type))
        return;
    QWidget* parent = XApplication::instance() ? XApplication::instance()->mainWidget() : nullptr;
    if (type == AboutDialogType && !about_) {
        about_ = new AboutDialog(parent);
        about_->setAttribute(Qt::WA_DeleteOnClose);
        open_.insert(AboutDialogType, about_.data());
        about_->exec();
    } else if (type == UpgradeDialogType) {
        // An invalid variant yields an empty map, which setResult ignores, so the dialog stays in
        // its waiting state.
        const QVariantMap result = data.isValid() ? data.toMap() : QVariantMap();
        // A result that arrives while the upgrade dialog is open refreshes it instead of opening a
        // second one.
        if (upgrade_) {
            upgrade_->setResult(result);
        } else {
            upgrade_ = new UpgradeDialog(parent);
            upgrade_->setAttribute(Qt::WA_DeleteOnClose);
            upgrade_->setResult(result);
            upgrade_->exec();
        }
    }
    emit modules->sigSetEffectIsHover(true);
}

void DialogManager::updateDialog(int type, const QVariant& data)
{
    if (type == UpgradeDialogType && upgrade_)
        upgrade_->setResult(data.toMap());
}

void DialogManager::onUpdateCheckFinished(const QVariantMap& result)
{
    // Only CheckResult 1 opens the dialog; any other result reaches just an upgrade dialog already
    // on screen.
    if (result.value("CheckResult").toInt() == 1)
        showDialog(UpgradeDialogType, result);
    else
        updateDialog(UpgradeDialogType, result);
}
