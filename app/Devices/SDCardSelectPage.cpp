/*
 * Lists removable external disks as SD card tiles and starts a whole-disk scan of the chosen one.
 * cardsOf groups the device list's volumes by disk into one Card each. refreshDeviceList fills the
 * model with each card's summary record and volume list, shows the access notice and switches the
 * stack between the list and the no-card widget. startScan reads the current row's volumes back,
 * refuses unreadable ones with a dialog, then posts busy, starts the scan and remembers the card
 * in UIFrame.
 */
#include "SDCardSelectPage.h"

#include "AppEvent.h"
#include "AppManager.h"
#include "DeviceAccessNotice.h"
#include "DeviceButtons.h"
#include "DevicePageParts.h"
#include "DeviceScale.h"
#include "GaService.h"
#include "NoFindSDCardWidget.h"
#include "SDCardSelectDelegate.h"
#include "SelectionHelpDialogs.h"
#include "StorageDataRecoverMgr.h"
#include "StorageDeviceManager.h"
#include "UIFrameInfo.h"
#include "XLabel.h"
#include "XListView.h"
#include "XPushButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMap>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

void registerVolumeListType()
{
    // Registers the volume-list type by name. The function-local static makes this run only on the
    // first call.
    static const int id = qRegisterMetaType<QList<QDiskAndVolumeInfo>>("QList<QDiskAndVolumeInfo>");
    Q_UNUSED(id);
}

}  // namespace

SDCardSelectPage::SDCardSelectPage(QWidget* parent)
    : PageWidget(parent), title_(new XLabel(this)), description_(new XLabel(this)), help_(new XLabel(this)),
      refreshButton_(new XPushButton(this)), startButton_(new XPushButton(this)), list_(new XListView(this)),
      delegate_(new SDCardSelectDelegate(this)), model_(new QStandardItemModel(this)),
      stack_(new QStackedWidget(this)), accessNotice_(new DeviceAccessNotice(this)),
      dialogs_(new SelectionHelpDialogs(this))
{
    registerVolumeListType();
    UIFrame::registerType();
    setupUi();
    connectSignals();
    retranslateUi();
}

void SDCardSelectPage::setupUi()
{
    title_->setTextColor(QColor("#000000"));
    title_->setFontBold(true);

    styleRefreshButton(refreshButton_);
    startButton_->setObjectName("startButton");
    stylePrimaryButton(startButton_, 152, 38);

    description_->setTextColor(DeviceColors::primaryText);
    description_->setWordWrap(true);
    help_->setObjectName("helpLink");
    help_->setTextColor(DeviceColors::primaryText);
    help_->setContextMenuPolicy(Qt::NoContextMenu);

    // Scrolling steps one card tile at a time.
    setupTileList(list_, QAbstractItemView::ScrollPerItem, "whiteTopRadius");
    list_->setModel(model_);
    list_->setItemDelegate(delegate_);

    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(0);
    titleRow->addSpacing(sx(8));
    titleRow->addWidget(title_);
    titleRow->addSpacing(sx(19));
    titleRow->addWidget(refreshButton_);
    titleRow->addStretch();
    auto* descriptionRow = new QHBoxLayout;
    descriptionRow->setContentsMargins(0, 0, 0, 0);
    descriptionRow->setSpacing(0);
    descriptionRow->addSpacing(sx(8));
    descriptionRow->addWidget(description_);

    QWidget* bottom = makeActionBar(this, {help_}, startButton_);

    // Page 0 is the card list and page 1 the no-card widget, shown until refreshDeviceList finds a
    // card.
    stack_->addWidget(list_);
    stack_->addWidget(new NoFindSDCardWidget(stack_));
    stack_->setCurrentIndex(1);

    auto* page = new QVBoxLayout(contentWidget());
    page->setContentsMargins(sx(16), sy(16), sx(16), 0);
    page->setSpacing(0);
    page->addLayout(titleRow);
    page->addSpacing(sy(9));
    page->addLayout(descriptionRow);
    page->addSpacing(sy(16));
    page->addWidget(accessNotice_);
    page->addWidget(stack_);
    page->addWidget(bottom);
}

void SDCardSelectPage::connectSignals()
{
    // Repaints on press so the checkbox mark follows the newly pressed row at once.
    connect(list_, &QAbstractItemView::pressed, this, [this] { list_->viewport()->update(); });
    connect(refreshButton_, &XPushButton::clicked, this, &SDCardSelectPage::showRefreshDialog);
    connect(startButton_, &XPushButton::clicked, this, &SDCardSelectPage::startScan);
    connect(help_, &QLabel::linkActivated, this, &SDCardSelectPage::showNoSDCardDialog);
}

void SDCardSelectPage::retranslateUi()
{
    title_->setFontPointSize(13.5);
    title_->setText(tr("Select an SD Card to Recover Lost Data"));
    description_->setFontPointSize(12.0);
    description_->setText(tr("Connect the SD card to the computer through a card reader to recover lost pictures "
                             "and videos from digital cameras (Sony, Canon, Nikon, etc.), sports cameras (ins360, "
                             "GoPro, DJI, etc.), various brands of drones, car cameras and monitors."));
    help_->setFontPointSize(12.0);
    help_->setText(tr("No SD card detected? <a style='color: %1;' href=\"Seek help/\">Get Help</a>")
                       .arg(DeviceColors::accent.name()));
    startButton_->setText(tr("Search for Lost Data"));
}

void SDCardSelectPage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

QList<SDCardSelectPage::Card> SDCardSelectPage::cardsOf(const QVector<QDiskAndVolumeInfo>& devices)
{
    // Keyed by disk index, so each disk appears once and cards come out in ascending disk order.
    QMap<quint64, Card> cards;
    for (const QDiskAndVolumeInfo& record : devices) {
        // Only volumes that are both external and removable count toward a card.
        if (!record.isExternal || !record.isRemovable)
            continue;
        auto found = cards.find(record.diskIndex);
        if (found == cards.end()) {
            // The first volume seen stands for the card: its model, indices and access flag are
            // shown, and later volumes only add size. E.g. disk 3 with 8 GB and 24 GB volumes
            // gives one 32 GB card holding both.
            cards.insert(record.diskIndex, Card{record, {record}});
        } else {
            found->record.totalBytes += record.totalBytes;
            found->volumes.append(record);
        }
    }
    return cards.values();
}

void SDCardSelectPage::refreshDeviceList()
{
    // A rebuild after another device came or went keeps the card the user
    // picked (by its device node: disk numbers shift), so "Search for Lost
    // Data" never scans a card other than the one marked.
    const QString picked =
        list_->currentIndex().data(SDCardSelectDelegate::CardRole).value<QDiskAndVolumeInfo>().diskName;
    // This must follow reading the pick, since clearing the model invalidates the current index.
    model_->clear();
    const QList<Card> cards = cardsOf(StorageDeviceManager::instance().diskList());
    QVector<QDiskAndVolumeInfo> cardVolumes;
    // Volumes stay in device-list order, the order a whole-disk scan reads them.
    for (const Card& card : cards) {
        cardVolumes += QVector<QDiskAndVolumeInfo>(card.volumes.begin(), card.volumes.end());
        // Items are appended in cards order, so a card's position in cards equals its row.
        auto* item = new QStandardItem;
        item->setData(QVariant::fromValue(card.record), SDCardSelectDelegate::CardRole);
        item->setData(QVariant::fromValue(card.volumes), SDCardSelectDelegate::VolumesRole);
        model_->appendRow(item);
    }
    // The notice covers the volumes of every card, not just the selected one.
    accessNotice_->showFor(cardVolumes);
    // With no card, the start button is hidden, the no-card page is shown and the selection stays
    // empty.
    if (model_->rowCount() == 0) {
        startButton_->hide();
        stack_->setCurrentIndex(1);
        sendGaEvent("SDRecovery", "NoSD");
        return;
    }
    startButton_->show();
    // Unpicked, the first card this user can read is marked, else the first.
    QModelIndex current = model_->index(0, 0);
    // A card counts as readable only when none of its volumes is unreadable.
    const auto readable = std::find_if(cards.begin(), cards.end(), [](const Card& card) {
        return !DeviceAccessNotice::anyUnreadable(QVector<QDiskAndVolumeInfo>(card.volumes.begin(), card.volumes.end()));
    });
    if (readable != cards.end())
        current = model_->index(int(readable - cards.begin()), 0);
    // A remembered pick overrides the default while a card with the same device name is listed;
    // with an empty name the loop does not run.
    for (int row = 0; row < model_->rowCount() && !picked.isEmpty(); ++row) {
        const QModelIndex index = model_->index(row, 0);
        if (index.data(SDCardSelectDelegate::CardRole).value<QDiskAndVolumeInfo>().diskName == picked)
            current = index;
    }
    list_->setCurrentIndex(current);
    stack_->setCurrentIndex(0);
    sendGaEvent("SDRecovery", "ConnectSD");
}

void SDCardSelectPage::startScan()
{
    const QModelIndex index = list_->currentIndex();
    if (!index.isValid())
        return;
    const auto card = index.data(SDCardSelectDelegate::CardRole).value<QDiskAndVolumeInfo>();
    const auto volumes = index.data(SDCardSelectDelegate::VolumesRole).value<QList<QDiskAndVolumeInfo>>();
    // Rows built by refreshDeviceList hold at least one volume; a row with none is not scanned.
    if (volumes.isEmpty())
        return;
    const QVector<QDiskAndVolumeInfo> scanned(volumes.begin(), volumes.end());
    // Every volume of the card is checked, so one unreadable partition refuses the whole scan.
    if (DeviceAccessNotice::refuseUnreadable(dialogs_->dialogParent(), scanned))
        return;
    // Busy goes up only after the refusal check, so a refused scan leaves no indicator.
    postToMainWindow(AppEvent::ShowBusy);
    StorageDataRecoverMgr::instance()->startWholeDiskScan(scanned, 20);
    // The card is remembered by the disk and volume index of its first volume.
    UIFrame::store({1, 2, 1, card.diskIndex, card.volIndex});
    sendGaEvent("SDRecovery", "StartScan");
    sendGaEventAction("SDRecovery", "Scanning");
    StorageDataRecoverMgr::instance()->sendSDCardStatistics();
}

void SDCardSelectPage::showRefreshDialog()
{
    // Refresh is reported each time the dialog opens; RefreshInvalid comes only through the
    // dialog's second callback.
    dialogs_->showRefreshDialog([this] { refreshDeviceList(); },
                                [] { sendGaEvent("SDRecovery", "RefreshInvalid"); });
    sendGaEvent("SDRecovery", "Refresh");
}

void SDCardSelectPage::showNoLocalDiskDialog()
{
    dialogs_->showNoLocalDiskDialog();
}

void SDCardSelectPage::showNoSDCardDialog()
{
    dialogs_->showNoSDCardDialog();
    sendGaEvent("SDRecovery", "UnrecognizedSD");
}
