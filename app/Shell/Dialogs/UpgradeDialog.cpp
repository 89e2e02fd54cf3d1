/*
 * Shows the outcome of an update check. It starts in a waiting state with a busy indicator, then
 * shows either a status line alone or, for a new version, its details, release notes and two
 * buttons. Results arrive as a QVariantMap through setResult, are kept in result_ and are drawn by
 * showOutcome. showOutcome also refreshes every translated text, so changeEvent reuses it on a
 * language change. The upgrade button opens the stored download address only if
 * isAcceptableDownloadUrl accepts it, checked both when the outcome is shown and again on each
 * click.
 */
#include "Dialogs/UpgradeDialog.h"

#include "AppManager.h"
#include "XApplication.h"
#include "XBusyIndicator.h"
#include "XImageBox.h"
#include "XLabel.h"
#include "XPushButton.h"
#include "spdlog_qt.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Both buttons share size, font, a 2-pixel border and a corner radius of 14% of their height,
// which is about 4.5 for a 32-pixel button at scale 1. Each vector holds the four colours the
// button uses for its states.
XPushButton* dialogButton(QWidget* parent, const QVector<QColor>& background, const QVector<QColor>& text,
                          const QVector<QColor>& border)
{
    auto* button = new XPushButton(parent);
    button->setFixedSize(XApplication::scaledX(128), XApplication::scaledY(32));
    button->setFontPointSize(12);
    button->setRadius(0.14 * button->height());
    button->setBackgroundColors(background);
    button->setTextColors(text);
    button->setBorderColors(border);
    button->setBorderWidth(2);
    return button;
}

} // namespace

UpgradeDialog::UpgradeDialog(QWidget* parent)
    : XDialog(parent)
{
    const auto manager = AppManager::instance();
    // The fixed content size is 580 by 493 units, scaled, plus the shadow margin on each side.
    setFixedSize(XApplication::scaledX(580) + 2 * shadowMargin(),
                 XApplication::scaledY(493) + 2 * shadowMargin());
    setShadowFollowsActivation(true);
    QWidget* content = contentWidget();

    logo_ = new XImageBox(content);
    logo_->setFixedSize(XApplication::scaledX(50), XApplication::scaledY(50));
    logo_->setImageFile(manager->imagePath("app_logo_120.png"), true);
    title_ = new XLabel(content);
    title_->setFontPointSizeAndBold(15, true);
    title_->setTextColor(manager->themeColor(AppManager::PrimaryText));
    status_ = new XLabel(content);
    status_->setWordWrap(true);
    status_->setFontPointSize(12);
    status_->setTextColor(manager->themeColor(AppManager::PrimaryText));
    information_ = new XLabel(content);
    information_->setFontPointSize(12);
    information_->setTextColor(manager->themeColor(AppManager::SecondaryText));
    separator_ = new QWidget(content);
    separator_->setFixedHeight(1);
    separator_->setStyleSheet("QWidget {background: #D7D7D7;}");
    notes_ = new QTextBrowser(content);
    // The release notes are display only: text cannot be selected and links are not followed.
    notes_->setTextInteractionFlags(Qt::NoTextInteraction);
    notes_->setWordWrapMode(QTextOption::WordWrap);
    notes_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    notes_->setStyleSheet("QTextBrowser {border: none;}");

    later_ = dialogButton(content, {QColor("#FFFFFF"), QColor("#EFF6FF"), QColor("#DBEBFF"), QColor("#FFFFFF")},
                          {QColor("#2563EB"), QColor("#2563EB"), QColor("#2563EB"), QColor("#B6B6B6")},
                          {QColor("#2563EB"), QColor("#2563EB"), QColor("#2563EB"), QColor("#D7D7D7")});
    upgrade_ = dialogButton(content, {QColor("#2563EB"), QColor("#0349E3"), QColor("#2563EB"), QColor("#D7D7D7")},
                            {Qt::white, Qt::white, Qt::white, QColor("#B6B6B6")},
                            QVector<QColor>(4, Qt::transparent));

    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(XApplication::scaledX(25), 0, XApplication::scaledX(25),
                               XApplication::scaledY(20));
    layout->setSpacing(XApplication::scaledY(10));
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(XApplication::scaledX(15));
    top->addWidget(logo_);
    top->addWidget(title_);
    layout->addLayout(top);
    layout->addSpacing(XApplication::scaledY(25));
    layout->addWidget(status_);
    layout->addSpacing(XApplication::scaledY(10));
    layout->addWidget(information_);
    layout->addWidget(separator_);
    layout->addWidget(notes_);
    layout->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(XApplication::scaledX(20));
    buttons->addStretch();
    buttons->addWidget(later_);
    buttons->addWidget(upgrade_);
    layout->addLayout(buttons);

    // The indicator is a child of the dialog, not of the layout, so showWaiting can place it
    // freely over the content.
    busy_ = new XBusyIndicator(this);
    busy_->setFixedSize(XApplication::scaledX(50), XApplication::scaledY(50));
    busy_->setPixmap(manager->imagePath("loading52.png"), busy_->size());

    // Opening goes through this replaceable member rather than calling QDesktopServices directly
    // in the click handler.
    openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    connect(later_, &XPushButton::clicked, this, &QWidget::close);
    connect(upgrade_, &XPushButton::clicked, this, [this] {
        // The address is checked again at click time, so only an address the filter accepts is
        // ever opened.
        if (isAcceptableDownloadUrl(downloadUrl_))
            openUrl(QUrl(downloadUrl_));
    });

    // showWaiting starts the indicator and clears everything. showOutcome then sets the translated
    // texts and, with no result yet, keeps the waiting status.
    showWaiting();
    showOutcome();
}

bool UpgradeDialog::isAcceptableDownloadUrl(const QString& address)
{
    // The address comes from the network: a file: or custom scheme would start
    // a local handler, so only web addresses with a host are opened.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

QString UpgradeDialog::rewriteReleaseDate(const QString& date)
{
    // Moves the leading four characters to the end, so "YYYY-MM-DD" becomes "MM-DD.YYYY". A text
    // shorter than six characters becomes "." followed by its first four characters.
    return date.mid(5) + "." + date.left(4);
}

void UpgradeDialog::showWaiting()
{
    status_->setText(tr("Waiting for checking..."));
    information_->clear();
    information_->hide();
    notes_->clear();
    later_->hide();
    upgrade_->hide();
    downloadUrl_.clear();
    // Centred horizontally and placed 50 scaled units below the vertical middle of the dialog.
    busy_->move((width() - busy_->width()) / 2, height() / 2 + XApplication::scaledY(50) - busy_->height() / 2);
    busy_->start(-1);
}

void UpgradeDialog::setResult(const QVariantMap& result)
{
    // Maps without CheckResult, including the empty map made from an invalid variant, leave the
    // current state untouched.
    if (!result.contains("CheckResult"))
        return;
    result_ = result;
    // The indicator is stopped here rather than in showOutcome, so it keeps running when
    // showOutcome only retranslates the waiting state.
    busy_->stop();
    showOutcome();
}

void UpgradeDialog::showOutcome()
{
    later_->setText(tr("Remind Me Later"));
    upgrade_->setText(tr("Upgrade Now"));
    setTitle(QString());
    title_->setText(tr("Ostrel Windows Data Recovery"));
    if (!result_.contains("CheckResult")) {
        status_->setText(tr("Waiting for checking..."));
        return;
    }
    const int outcome = result_.value("CheckResult").toInt();
    // CheckResult 1 means a new version, 0 means up to date, and every other value reports a
    // failed fetch.
    const bool newVersion = outcome == 1;
    if (!newVersion) {
        status_->setText(outcome == 0 ? tr("Current version is up to date.")
                                      : tr("Fetch update info failed. Please retry later."));
        // The casts give the initializer list a single element type, QWidget*.
        for (QWidget* widget : {static_cast<QWidget*>(information_), separator_,
                                static_cast<QWidget*>(notes_), static_cast<QWidget*>(later_),
                                static_cast<QWidget*>(upgrade_)})
            widget->hide();
        return;
    }
    status_->setText(tr("A new version is available!"));
    const QString version = result_.value("Version").toString();
    information_->clear();
    // The details line appears only when a version is given. Size is inserted as received, and the
    // date goes through rewriteReleaseDate.
    if (!version.isEmpty())
        information_->setText(tr("Version: %1 | Size: %2 | Release Date: %3")
                                  .arg(version, result_.value("Size").toString(),
                                       rewriteReleaseDate(result_.value("Release Date").toString())));
    notes_->setText(result_.value("What's New").toString());
    downloadUrl_ = result_.value("Download URL").toString();
    information_->setVisible(!version.isEmpty());
    separator_->show();
    notes_->show();
    later_->show();
    const bool canOpen = isAcceptableDownloadUrl(downloadUrl_);
    // A refused address is logged and the upgrade button is hidden, leaving only the later button.
    if (!canOpen)
        logError(QString("Update check: refused download address \"%1\"").arg(downloadUrl_));
    upgrade_->setVisible(canOpen);
}

void UpgradeDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        showOutcome();
    XDialog::changeEvent(event);
}
