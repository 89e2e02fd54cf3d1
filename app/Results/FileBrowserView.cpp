/*
 * Builds the results page's file list: a header with a tri-state checkbox and sort buttons, a list
 * view over a sorting and filtering proxy of FileBrowserModel, a state indicator that takes the
 * list's place when nothing is listed, a tip strip, and a side panel for the selected record.
 * Records come in through setDocuments, which replaces the whole list and restores the selection
 * after a short delay, or through appendDocuments, which turns the state page into the list when
 * the first rows arrive. Checkbox and sort clicks change nothing locally; they are passed to the
 * DocumentManager with the current path and display mode. In icon mode, scrolling and resizing
 * restart a 200 ms timer that queues thumbnails for the rows in view.
 */
#include "FileBrowserView.h"

#include "XApplication.h"
#include "CheckableHeaderView.h"
#include "DocumentManager.h"
#include "FileBrowserDelegate.h"
#include "FileBrowserModel.h"
#include "FileBrowserProxyModel.h"
#include "FileFilterManager.h"
#include "FileTreeNode.h"
#include "FileTypeName.h"
#include "GaService.h"
#include "LostTipWidget.h"
#include "RecoverFileInfoPanel.h"
#include "RecoveryStateIndicator.h"
#include "SearchGuideDialog.h"
#include "ThumbnailCacheEngine.h"
#include "XListView.h"

#include "spdlog_qt.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Converts design pixels to screen pixels through XApplication, so every fixed size below follows
// the display scaling.
int sx(double value) { return XApplication::scaledX(value); }
int sy(double value) { return XApplication::scaledY(value); }

// Type codes 29 through 38 inclusive count as files for documents()'s kindFilter; every other code
// counts as the other kind.
bool isFileCode(int code) { return code >= 29 && code <= 38; }

} // namespace

// Holds pointers to the widgets made in setupUi, which are owned by their QObject parents.
// searchGuide is a QPointer because the dialog deletes itself on close.
struct FileBrowserView::Private {
    DocumentManager* manager = nullptr;
    RecoverFileInfoPanel* infoPanel = nullptr;
    XListView* listView = nullptr;
    FileBrowserModel* model = nullptr;
    FileBrowserProxyModel* proxy = nullptr;
    FileBrowserDelegate* delegate = nullptr;
    CheckableHeaderView* header = nullptr;
    LostTipWidget* lostTip = nullptr;
    RecoveryStateIndicator* stateIndicator = nullptr;
    QPointer<SearchGuideDialog> searchGuide;
    QString currentPath;
    QTimer* thumbnailTimer = nullptr;
};

// setupUi must run before connectParts, which needs every widget. The page then starts on state
// page 0, with the list, header and info panel hidden until records arrive.
FileBrowserView::FileBrowserView(DocumentManager* manager, QWidget* parent)
    : QWidget(parent), d(std::make_unique<Private>())
{
    d->manager = manager;
    setupUi();
    connectParts();
    showEmptyState(false);
}

FileBrowserView::~FileBrowserView() = default;

void FileBrowserView::setupUi()
{
    QPalette palette = this->palette();
    palette.setBrush(QPalette::All, QPalette::Window, QColor(QStringLiteral("#F8FAFC")));
    setPalette(palette);
    setAutoFillBackground(true);

    d->infoPanel = new RecoverFileInfoPanel(this);
    d->infoPanel->setFixedWidth(sx(230));
    d->listView = new XListView(this);
    // The model, proxy, delegate and header are children of the list view and are destroyed with
    // it.
    d->model = new FileBrowserModel(d->listView);
    d->proxy = new FileBrowserProxyModel(d->listView);
    d->delegate = new FileBrowserDelegate(d->listView);
    d->header = new CheckableHeaderView(Qt::Horizontal, d->listView);
    d->lostTip = new LostTipWidget(this);
    d->stateIndicator = new RecoveryStateIndicator(this);
    d->thumbnailTimer = new QTimer(this);

    // A white card with rounded top corners stacks the header, the list and the state indicator,
    // so a state page appears in the list's place inside the same card.
    auto* card = new QWidget(this);
    card->setStyleSheet(QStringLiteral("background: #FFFFFF;\nborder-radius: 0px;\nborder-top-left-radius: 10px;\n"
                                       "border-top-right-radius: 10px;"));
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(sx(14), 0, sx(14), 0);
    cardLayout->setSpacing(0);
    cardLayout->addWidget(d->header);
    cardLayout->addWidget(d->listView);
    cardLayout->addWidget(d->stateIndicator);

    auto* cardRow = new QHBoxLayout;
    cardRow->setContentsMargins(0, sy(14), 0, 0);
    cardRow->setSpacing(0);
    cardRow->addWidget(card);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(sx(10), 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(cardRow);
    column->addWidget(d->lostTip, 0, Qt::AlignBottom);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(column);
    layout->addSpacing(sx(14));
    layout->addWidget(d->infoPanel);

    XListView* list = d->listView;
    list->setMinimumWidth(sx(500));
    d->proxy->setSourceModel(d->model);
    // Sorting on column -1 keeps the model's own row order. Header sort clicks do not sort the
    // proxy; sortList asks the DocumentManager for a new listing instead.
    d->proxy->sort(-1);
    list->setModel(d->proxy);
    // The header reads the source model, so its sections and titles come from FileBrowserModel
    // whatever the proxy filters out.
    d->header->setModel(d->model);
    list->setItemDelegate(d->delegate);
    // Uniform sizes let the view skip measuring each row, which matters for long lists.
    list->setUniformItemSizes(true);
    list->setViewMode(QListView::ListMode);
    list->setResizeMode(QListView::Adjust);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setDragEnabled(false);
    list->setSpacing(0);
    // Scroll step is 100 in list mode and 120 in icon mode; setIconMode switches between the two.
    list->verticalScrollBar()->setSingleStep(100);
    list->setProperty("style", QStringLiteral("transparent"));
    list->setMouseTracking(true);
    list->viewport()->setMouseTracking(true);
    list->keysEnabled = false;
    list->rightButtonEnabled = false;
    list->relayoutOnResize = false;
    list->setMidLineWidth(0);
    list->setFrameShape(QFrame::NoFrame);

    // Column 0 takes the spare width. Columns 1 to 4 are fixed at scaled widths of 143, 113, 91
    // and 91. Column 4 stays hidden unless the display mode is exactly 4, and fitDateColumn then
    // replaces column 1's width.
    d->header->setSectionResizeMode(0, QHeaderView::Stretch);
    const int widths[] = {143, 113, 91, 91};
    for (int section = 1; section <= 4; ++section) {
        d->header->setSectionResizeMode(section, QHeaderView::Fixed);
        d->header->resizeSection(section, sx(widths[section - 1]));
    }
    d->header->setSectionHidden(4, true);
    fitDateColumn();
}

void FileBrowserView::fitDateColumn()
{
    // The date column's width comes from the delegate's measurement for the list's current font,
    // so that font's widest date fits.
    d->header->resizeSection(1, FileBrowserDelegate::dateColumnWidth(d->listView->font()));
}

void FileBrowserView::changeEvent(QEvent* event)
{
    // Each language has its font (the Japanese and Chinese ones have wider digits).
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LanguageChange) {
        fitDateColumn();
        // Sizes are formatted at painting, in the language shown now.
        d->listView->viewport()->update();
    }
    // Passed on so QWidget still handles every change type.
    QWidget::changeEvent(event);
}

void FileBrowserView::connectParts()
{
    // The timer stops itself before loading. Because start() restarts a running timer, a burst of
    // scroll or resize events within 200 ms ends in a single thumbnail pass.
    connect(d->thumbnailTimer, &QTimer::timeout, this, [this] {
        d->thumbnailTimer->stop();
        loadVisibleThumbnails();
    });
    // Scrolling only queues thumbnails in icon mode; list rows show none.
    connect(d->listView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (isIconMode())
            d->thumbnailTimer->start(200);
    });
    // A direct connection, so the manager's update runs inside the header's emit, before the
    // header continues.
    connect(d->header, &CheckableHeaderView::checkBoxClicked, this, &FileBrowserView::checkWholeList,
            Qt::DirectConnection);
    connect(d->header, &CheckableHeaderView::sortButtonClicked, this, &FileBrowserView::sortList);
    connect(d->delegate, &FileBrowserDelegate::itemCheckStateToggled, this, &FileBrowserView::toggleRow);
    // recordAt maps each delegate index from the proxy to the model before the record is read.
    connect(d->delegate, &FileBrowserDelegate::itemClicked, this, [this](const QModelIndex& index) {
        d->infoPanel->setDocument(QVariant::fromValue(recordAt(index)));
    });
    connect(d->delegate, &FileBrowserDelegate::itemDoubleClicked, this, [this](const QModelIndex& index) {
        emit itemDoubleClicked(QVariant::fromValue(recordAt(index)));
    });
    connect(d->delegate, &FileBrowserDelegate::viewActionTriggered, this, [this](const QModelIndex& index) {
        emit viewActionTriggered(QVariant::fromValue(recordAt(index)));
    });
    // The panel's Open button is re-emitted as this view's double-click, so both lead to the same
    // handler.
    connect(d->infoPanel, &RecoverFileInfoPanel::openClicked, this, &FileBrowserView::itemDoubleClicked);
    connect(d->stateIndicator, &RecoveryStateIndicator::clickToSearchGuidence, this, &FileBrowserView::showSearchGuide);
}

DocumentInfo* FileBrowserView::recordAt(const QModelIndex& proxyIndex) const
{
    // An invalid proxy index maps to an invalid source index. Its data is an empty QVariant, which
    // converts to a null record.
    const QModelIndex source = d->proxy->mapToSource(proxyIndex);
    return source.data(FileBrowserModel::DocumentRole).value<DocumentInfo*>();
}

void FileBrowserView::setDocuments(const QVector<DocumentInfo*>& docs, const QVariant& selection)
{
    // The model reset would otherwise fire selection and scroll signals; the scroll one would
    // start the thumbnail timer for rows that are about to change.
    const QSignalBlocker listBlocker(d->listView);
    const QSignalBlocker barBlocker(d->listView->verticalScrollBar());
    // The header's tri-state is cleared before the new list arrives and recomputed below only if
    // rows are listed.
    d->header->setCheckState(0);
    d->model->setDocuments(docs);
    if (d->proxy->rowCount() > 0) {
        showList();
        // The info panel is brought back only in list mode; icon mode keeps it hidden.
        if (d->infoPanel->isHidden() && !isIconMode())
            d->infoPanel->show();
        updateLostTip();
        updateHeaderCheckState();
        DocumentInfo* selected = selection.value<DocumentInfo*>();
        // Runs 60 ms later, after these signal blockers are gone. A null or absent record selects
        // row 0 through rowOfDocument.
        QTimer::singleShot(60, this, [this, selected] {
            selectDocument(selected);
            if (isIconMode())
                loadVisibleThumbnails();
        });
        return;
    }
    // Nothing listed: an active filter gives filter page 5. Otherwise a display mode without bit 4
    // gives the empty page: state 1 once the manager's state is 3 or higher, else 0. With bit 4
    // set it gives search page 3. Example: mode 4 with no hits leads to showSearchState(true),
    // which is state 3.
    if (FileFilterManager::instance()->isFilterActive())
        showFilterState(true);
    else if (!(d->model->viewDisplayMode() & 4))
        showEmptyState(d->manager && d->manager->state() >= 3);
    else
        showSearchState(true);
}

// Swaps a state page for the list.
void FileBrowserView::showList()
{
    // Each step checks first, so calling this while the list is already up changes nothing.
    if (!d->infoPanel->isEnabled())
        d->infoPanel->setEnabled(true);
    if (d->listView->isHidden()) {
        d->listView->show();
        d->header->show();
    }
    if (!d->stateIndicator->isHidden())
        d->stateIndicator->hide();
}

void FileBrowserView::appendDocument(DocumentInfo* doc)
{
    // A single record takes the batch path, so the row exposure rules of appendDocuments apply to
    // it too.
    appendDocuments({doc});
}

void FileBrowserView::appendDocuments(const QVector<DocumentInfo*>& docs)
{
    const int before = d->model->rowCount();
    d->model->appendDocuments(docs);
    // Only the batch that takes an empty model to at least one row switches to the list. Later
    // batches (before != 0) and batches that still leave no rows return at once.
    if (before != 0 || d->model->rowCount() == 0)
        return;
    d->stateIndicator->hide();
    d->listView->show();
    d->header->show();
    d->infoPanel->setVisible(!isIconMode());
    d->infoPanel->setEnabled(true);
    // Lays out the new rows now, so the selection of row 0 by selectDocument(nullptr) lands on a
    // laid-out item.
    d->listView->doItemsLayout();
    updateLostTip();
    setHeaderEnabled(true);
    selectDocument(nullptr);
}

QVector<DocumentInfo*> FileBrowserView::documents(bool onlyFiltered, int checkFilter, int kindFilter) const
{
    QVector<DocumentInfo*> source;
    // While the model can still fetch more, the proxy holds only the exposed rows, so the model's
    // full list is read in model order. Otherwise the proxy's order and filter are used.
    if (d->model->canFetchMore(QModelIndex())) {
        logInfo("Loading documents from source model (fileItems)");
        source = d->model->documents();
    } else {
        logInfo("Loading documents from proxy model (sorted/filtered view)");
        source = listedRecords();
    }
    QVector<DocumentInfo*> result;
    for (DocumentInfo* doc : source) {
        if (!doc)
            continue;
        // The check state is read for the record's current search mode. checkFilter 0 drops
        // unchecked records (0), 1 drops fully checked ones (2), and any other value keeps all.
        const quint32 state = doc->checkState(doc->inSearchMode());
        if ((checkFilter == 0 && state == 0) || (checkFilter == 1 && state == 2))
            continue;
        if (onlyFiltered && !doc->passesFilter())
            continue;
        // kindFilter 0 keeps only file codes, 1 keeps only the rest, and any other value keeps
        // both.
        if ((kindFilter == 0 && !isFileCode(doc->typeCode)) || (kindFilter == 1 && isFileCode(doc->typeCode)))
            continue;
        result << doc;
    }
    return result;
}

QVector<DocumentInfo*> FileBrowserView::listedRecords() const
{
    // The same rule as documents(): the full model list while more can be fetched, otherwise the
    // proxy's rows top to bottom.
    if (d->model->canFetchMore(QModelIndex()))
        return d->model->documents();
    QVector<DocumentInfo*> records;
    const int rows = d->proxy->rowCount();
    records.reserve(rows);
    for (int row = 0; row < rows; ++row)
        records << recordAt(d->proxy->index(row, 0));
    return records;
}

void FileBrowserView::setCurrentPath(const QString& path) { d->currentPath = path; }
QString FileBrowserView::currentPath() const { return d->currentPath; }

void FileBrowserView::setViewDisplayMode(int mode)
{
    d->model->setViewDisplayMode(mode);
    // Column 4 is shown only when the mode equals 4.
    d->header->setSectionHidden(4, mode != 4);
}

int FileBrowserView::viewDisplayMode() const { return d->model->viewDisplayMode(); }

void FileBrowserView::setSearchKeyword(const QString& keyword) { d->model->setSearchKeyword(keyword); }

bool FileBrowserView::isIconMode() const { return d->listView->viewMode() == QListView::IconMode; }

void FileBrowserView::setIconMode(bool icon)
{
    XListView* list = d->listView;
    const QSignalBlocker listBlocker(list);
    const QSignalBlocker barBlocker(list->verticalScrollBar());
    // The record is kept rather than the index, because the index may not survive the relayout. It
    // is selected again once the switch settles.
    DocumentInfo* current = list->currentIndex().isValid() ? recordAt(list->currentIndex()) : nullptr;
    const int rows = d->proxy->rowCount();
    // Icon mode: scaled spacing of 10, step 120, no sort button, no info panel. List mode: no
    // spacing, step 100, sort button shown, and the panel only if rows are listed.
    if (icon) {
        list->setViewMode(QListView::IconMode);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setSpacing(sx(10));
        list->verticalScrollBar()->setSingleStep(120);
        d->header->setSortButtonVisible(false);
        d->infoPanel->hide();
    } else {
        list->setViewMode(QListView::ListMode);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setSpacing(0);
        list->verticalScrollBar()->setSingleStep(100);
        d->header->setSortButtonVisible(true);
        d->infoPanel->setVisible(rows > 0);
    }
    // Column 0's title reads "Select All" in icon mode.
    d->header->viewport()->update();
    list->doItemsLayout();
    // Delayed by 60 ms: selects the record again, queues thumbnails in icon mode, and scrolls the
    // current row to the top.
    QTimer::singleShot(60, this, [this, current] {
        selectDocument(current);
        if (isIconMode())
            d->thumbnailTimer->start(200);
        const QModelIndex index = d->listView->currentIndex();
        if (index.isValid())
            d->listView->scrollTo(index, QAbstractItemView::PositionAtTop);
    });
}

void FileBrowserView::setHeaderEnabled(bool enabled)
{
    d->header->setEnabled(enabled);
    d->header->setSortButtonEnabled(enabled);
}

void FileBrowserView::resetSort() { d->header->resetSort(); }

void FileBrowserView::updateHeaderCheckState()
{
    // Checking and sorting are enabled only when the proxy lists rows. The tri-state comes from
    // the model's filter-passing records.
    setHeaderEnabled(d->proxy->rowCount() > 0);
    d->header->setCheckState(d->model->aggregateCheckState());
}

void FileBrowserView::refreshCheckStates(bool repaint)
{
    updateHeaderCheckState();
    if (repaint)
        d->listView->viewport()->update();
}

void FileBrowserView::refreshNodeRow(FileTreeNode* node)
{
    bool found = false;
    // The model reports whether the node has a row. Only when it does and a state page is up is
    // the list brought back, with the node's record selected.
    d->model->refreshNodeRow(node, &found);
    if (!found || !d->listView->isHidden())
        return;
    d->stateIndicator->hide();
    d->header->show();
    d->listView->show();
    d->infoPanel->setVisible(!isIconMode());
    d->infoPanel->setEnabled(true);
    selectDocument(node->record);
}

void FileBrowserView::updateThumbnail(DocumentInfo* doc, const QPixmap& thumbnail, bool isLast)
{
    // Only icon mode repaints the row. The info panel always gets the thumbnail, keyed by the
    // record's address as an integer.
    if (isIconMode())
        d->model->updateDocumentThumbnail(doc);
    d->infoPanel->onThumbnailLoaded(qulonglong(quintptr(doc)), thumbnail, isLast);
}

void FileBrowserView::showStatePage(int state, bool hidePanel)
{
    // Hides header and list and disables the panel. The panel is hidden as well only when
    // hidePanel is set.
    d->header->hide();
    d->listView->hide();
    d->infoPanel->setEnabled(false);
    if (hidePanel)
        d->infoPanel->hide();
    d->stateIndicator->setState(state);
    d->stateIndicator->show();
}

void FileBrowserView::showEmptyState(bool scanDone)
{
    // State 1 after the scan is done, 0 before; the panel is hidden.
    showStatePage(scanDone ? 1 : 0, true);
}

void FileBrowserView::showSearchState(bool noResult)
{
    // State 3 without results, 2 otherwise. The panel stays visible but disabled, and only state 2
    // sets tip kind 16.
    showStatePage(noResult ? 3 : 2, false);
    if (!noResult)
        d->lostTip->setKind(16);
}

void FileBrowserView::showFilterState(bool noResult)
{
    // Proxy filtering follows the manager's active flag before page 5 or 4 is shown.
    d->proxy->setFilterEnabled(FileFilterManager::instance()->isFilterActive());
    showStatePage(noResult ? 5 : 4, true);
    if (!noResult)
        d->lostTip->setKind(16);
}

void FileBrowserView::freeze()
{
    // Painting and model signals are both stopped, so nothing repaints or relays model changes
    // while the records are being released by the page's return to Home.
    d->listView->setUpdatesEnabled(false);
    d->model->blockSignals(true);
}

void FileBrowserView::updateLostTip()
{
    // Without a manager, a path or a matching folder node the kind is 16. A found folder gives its
    // record's type code, or 36 when it has no record.
    const FileTreeNode* node =
        d->manager && !d->currentPath.isEmpty() ? d->manager->findFolderNode(d->currentPath) : nullptr;
    quint8 code = 16;
    if (node)
        code = node->record ? quint8(node->record->typeCode) : 36;
    d->lostTip->setKind(code);
}

void FileBrowserView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A resize changes which icons are visible, so the debounced thumbnail pass is restarted.
    if (isIconMode())
        d->thumbnailTimer->start(200);
}

void FileBrowserView::loadVisibleThumbnails()
{
    const int total = d->proxy->rowCount();
    if (!isIconMode() || total == 0)
        return;
    auto* engine = NomoThumbCache::ThumbnailCacheEngine::instance();
    // Tasks still queued for earlier views are dropped, so only the rows visible now are queued.
    engine->clearTasks();
    XListView* list = d->listView;
    const int spacing = list->spacing();
    const int viewportWidth = list->viewport()->width();
    const int viewportHeight = list->viewport()->height();
    // Grid estimate: viewport 700×500 at scale 1 with spacing 10 gives 700/146 = 4 columns and
    // ceil(500/143) = 4 rows.
    const int columns = viewportWidth / (sx(136) + spacing);
    const int rows = int(std::ceil(double(viewportHeight) / (sy(133) + spacing)));
    if (columns < 1 || rows < 1)
        return;
    QModelIndex first;
    // Probes one pixel inside the left edge, row by row downwards, until an item is hit; that item
    // is the first visible one.
    for (int y = spacing + 1; y <= viewportHeight && !first.isValid(); ++y)
        first = list->indexAt(QPoint(spacing + 1, y));
    if (!first.isValid())
        return;
    const auto queue = [&](int from, int to) {
        for (int row = from; row <= to; ++row) {
            DocumentInfo* doc = d->proxy->index(row, 0).data(FileBrowserModel::DocumentRole).value<DocumentInfo*>();
            // Only records whose thumbnail is NotLoaded are queued; loaded or pending ones are
            // skipped.
            if (doc && engine->getThumbnail(doc).state == NomoThumbCache::NotLoaded)
                engine->addTask(doc);
        }
    };
    // Example: first row 40, total 100, a 4×4 grid. Rows 40 to 56 are queued, then 57 to 60 as a
    // lookahead of one grid-height count.
    const int last = qMin(total - 1, first.row() + rows * columns);
    queue(first.row(), last);
    if (last < total - 1)
        queue(last + 1, qMin(total - 1, last + rows));
}

void FileBrowserView::checkWholeList(Qt::CheckState state)
{
    if (!d->manager)
        return;
    // Applies the header state (0, 1 or 2, as Qt::CheckState) to every listed record. The 0 passed
    // here differs from the 1 or 2 that toggleRow passes.
    d->manager->updateDocumentNodeState(d->currentPath, listedRecords(), int(state), 0, d->model->viewDisplayMode());
}

void FileBrowserView::sortList(int column, Qt::SortOrder order, bool first)
{
    if (!d->manager)
        return;
    // The first sort passes an empty list; later sorts pass the model's current records for the
    // manager to order.
    d->manager->findDocuments(d->currentPath, d->model->viewDisplayMode(), column, order, QVariant(),
                              first ? QVector<DocumentInfo*>() : d->model->documents());
}

void FileBrowserView::toggleRow(const QModelIndex& proxyIndex)
{
    DocumentInfo* doc = recordAt(proxyIndex);
    if (!doc || !d->manager)
        return;
    // A checked row (2) becomes unchecked (0); an unchecked or partly checked row becomes checked.
    // Example: a folder in state 1 becomes 2.
    const int state = d->proxy->mapToSource(proxyIndex).data(FileBrowserModel::CheckStateRole).toInt() == 2 ? 0 : 2;
    const int code = doc->typeCode;
    // Code 15 and codes 28 and up are treated as files (kind 1); the rest as folders (kind 2).
    const bool file = code == 15 || code >= 28;
    d->manager->updateDocumentNodeState(d->currentPath, {doc}, state, file ? 1 : 2, d->model->viewDisplayMode());
    // Analytics events are sent only when a row becomes checked.
    if (state != 2)
        return;
    if (file)
        sendGaEvent(QStringLiteral("ScanInformation"), QStringLiteral("CheckFile"), fileTypeName(quint16(code), false));
    else
        sendGaEvent(QStringLiteral("ScanInformation"), QStringLiteral("CheckFolder"), DocumentInfo::filePath(doc));
}

void FileBrowserView::showSearchGuide()
{
    // The QPointer is null again once the dialog closes and deletes itself, so each new call after
    // that builds a fresh dialog.
    if (!d->searchGuide) {
        d->searchGuide = new SearchGuideDialog(this);
        d->searchGuide->setAttribute(Qt::WA_DeleteOnClose);
        d->searchGuide->setModal(true);
    }
    d->searchGuide->show();
}

void FileBrowserView::selectDocument(DocumentInfo* doc)
{
    XListView* list = d->listView;
    const QSignalBlocker listBlocker(list);
    const QSignalBlocker barBlocker(list->verticalScrollBar());
    // A null or absent record gives row 0. If the proxy filters that row out, or nothing is
    // listed, the mapped index is invalid and nothing is selected.
    const int row = d->model->rowOfDocument(doc);
    const QModelIndex source = d->model->index(row, 0);
    const QModelIndex index = d->proxy->mapFromSource(source);
    logInfo(QStringLiteral("sourceIndex row=%1, newIndex row=%2").arg(source.row()).arg(index.row()));
    if (!index.isValid())
        return;
    // The row is selected, then made current with NoUpdate so the selection is not touched again.
    // With signals blocked, the panel is updated directly.
    list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    d->infoPanel->setDocument(QVariant::fromValue(recordAt(index)));
}

XListView* FileBrowserView::listView() const { return d->listView; }
FileBrowserModel* FileBrowserView::model() const { return d->model; }
FileBrowserProxyModel* FileBrowserView::proxy() const { return d->proxy; }
FileBrowserDelegate* FileBrowserView::delegate() const { return d->delegate; }
CheckableHeaderView* FileBrowserView::header() const { return d->header; }
RecoverFileInfoPanel* FileBrowserView::infoPanel() const { return d->infoPanel; }
RecoveryStateIndicator* FileBrowserView::stateIndicator() const { return d->stateIndicator; }
LostTipWidget* FileBrowserView::lostTip() const { return d->lostTip; }
SearchGuideDialog* FileBrowserView::searchGuide() const { return d->searchGuide; }
QTimer* FileBrowserView::thumbnailTimer() const { return d->thumbnailTimer; }
