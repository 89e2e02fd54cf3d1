// The results page's browsing: what the file browser lists (a navigator
// pick, a crumb, a search and its results, a filter, a double click, "View").
#include "FileSystemPathDisplayData.h"
#include "FileSystemPathDisplayDataPrivate.h"

#include "AppManager.h"
#include "XApplication.h"
#include "DocumentManager.h"
#include "FileBrowserView.h"
#include "FileSystemPathNavigato.h"
#include "FileTypeIconProvider.h"
#include "GaService.h"
#include "ThreadHandOver.h"
#include "MediaPreviewDialog.h"
#include "ResultsMainWindow.h"
#include "FolderCrumbs.h"
#include "SearchConfig.h"
#include "SearchDataPanelMgr.h"
#include "StorageDataRecoverMgr.h"
#include "ThumbnailCacheEngine.h"
#include "spdlog_qt.h"

#include <QSplitter>

#include <utility>

namespace {
// Type codes 29 through 38 inclusive count as files. The callers below handle a node with any
// other code as a folder.
bool isFileType(quint8 code) { return code >= 29 && code <= 38; }

// Drops queued thumbnail jobs so they do not keep working for rows that are about to be replaced
// by a new folder listing, a search or a preview.
void clearThumbnailTasks() { NomoThumbCache::ThumbnailCacheEngine::instance()->clearTasks(); }

// Re-emits the manager's current selection summary through its own selectedDocumentChanged signal,
// so listeners show the selection again. startSearch sends two empty strings instead.
void emitSelectedSummary()
{
    DocumentManager* manager = DocumentManager::instance();
    const QPair<QString, QString> summary = manager->selectedSummaryText();
    emit manager->selectedDocumentChanged(summary.first, summary.second);
}
}  // namespace

// Returns the DocumentInfo pointer carried by a variant, or null when the variant is invalid or
// will not convert to that pointer type. The conversion runs on a copy, so the caller's variant
// keeps its type.
DocumentInfo* documentFromVariant(const QVariant& item)
{
    if (!item.isValid())
        return nullptr;
    QVariant copy = item;
    const int type = qMetaTypeId<DocumentInfo*>();
    if (copy.userType() != type && !copy.convert(type))
        return nullptr;
    return copy.value<DocumentInfo*>();
}

// The crumb state is kept as a variant in SearchDataPanelMgr. Callers read it here, edit the copy
// and write it back with storeConfig.
SearchConfig FileSystemPathDisplayData::currentConfig() const
{
    return SearchDataPanelMgr::instance()->currentPath().value<SearchConfig>();
}

void FileSystemPathDisplayData::storeConfig(const SearchConfig& config)
{
    SearchDataPanelMgr::instance()->setBreadcrumbPath(QVariant::fromValue(config));
}

// Builds the crumb for a folder view. kind holds the view mode, the icon is the scan target's type
// icon at 24 by 24 scaled pixels, and pathParts is split from path with the target's name. The
// icon provider is static, so it is built once for all calls.
SearchConfig FileSystemPathDisplayData::folderConfig(const QString& path, int viewMode) const
{
    const ScanTargetInfo target = StorageDataRecoverMgr::instance()->currentScanTarget();
    SearchConfig config;
    config.kind = quint16(viewMode);
    static const FileTypeIconProvider icons;
    config.icon = icons.scaledIcon(
        target.nodeTypeCode, QSize(XApplication::scaledX(24), XApplication::scaledY(24)));
    config.text = path;
    config.pathParts = folderCrumbs(path, target.name);
    return config;
}

// The old watch is withdrawn first, so events from the previous folder stop. A new watch is set
// only when the path resolves to a folder node; otherwise nothing is watched.
void FileSystemPathDisplayData::watchFolder(const QString& path)
{
    d->folderEvents->withdraw();
    if (FileTreeNode* node = DocumentManager::instance()->findFolderNode(path))
        d->folderEvents->watchNode(node);
}

// Applies watched-folder events in arrival order. For example, Created, Added, Visible, Added
// (each with a record) gives one append of two rows, then refreshNodeRow, then a final append of
// one row.
void FileSystemPathDisplayData::applyFolderEvents(const QVector<TreeEvent>& events)
{
    FileBrowserView* browser = d->browser;
    if (!browser)
        return;
    // Consecutive additions go in as one batch; the order of events is kept.
    QVector<DocumentInfo*> added;
    // Must run before any row refresh or header update, so those see the rows that arrived before
    // them.
    const auto flushAdded = [&] {
        if (!added.isEmpty())
            browser->appendDocuments(added);
        added.clear();
    };
    for (const TreeEvent& event : events) {
        switch (event.type) {
        case FileTreeNodeEventType::NodeCreated:
        case FileTreeNodeEventType::DocumentAdded:
            // An addition without a record adds no row.
            if (event.record)
                added.append(event.record);
            break;
        case FileTreeNodeEventType::NodeVisible:
            flushAdded();
            browser->refreshNodeRow(event.node);
            break;
        case FileTreeNodeEventType::StateChanged:
            flushAdded();
            browser->updateHeaderCheckState();
            break;
        default:
            break;
        }
    }
    flushAdded();
}

void FileSystemPathDisplayData::selectFolderInNavigator(const QString& path, bool notify)
{
    if (!d->navigator)
        return;
    // The tree items of nodes made since the last flush may still be on their way.
    d->navigator->flushTreeEvents();
    FileTreeNode* node = DocumentManager::instance()->findFolderNode(path);
    // With no folder node for the path, a null slot is passed to selectItem.
    d->navigator->selectItem(node ? node->viewSlot : nullptr, notify);
}

void FileSystemPathDisplayData::cancelSearch()
{
    // The flag is shared with the running search and released so that search sees the store. With
    // no search started yet, nothing happens.
    if (d->searchCancel)
        d->searchCancel->storeRelease(true);
}

void FileSystemPathDisplayData::onTreeViewItemSelectedChanged(int viewMode, const QString& nodePath)
{
    // Ignored while the browser shows search results (bit 4 of its mode). The watcher, mode and
    // path move to the new folder before findDocuments, so onFindDocumentsCompleted compares the
    // result against the new choice.
    if (!d->browser || (d->browser->viewDisplayMode() & 4) != 0)
        return;
    watchFolder(nodePath);
    d->browser->resetSort();
    d->browser->setHeaderEnabled(false);
    d->browser->setViewDisplayMode(viewMode);
    d->browser->setCurrentPath(nodePath);
    storeConfig(folderConfig(nodePath, viewMode));
    clearThumbnailTasks();
    DocumentManager::instance()->findDocuments(nodePath, viewMode, 0, Qt::AscendingOrder, QVariant(), {});
}

void FileSystemPathDisplayData::onFindDocumentsCompleted(const QString& targetPath, int viewDisplayMode,
                                                         const QVector<DocumentInfo*>& documents,
                                                         const QVariant& parameter)
{
    // The hand-over is taken before any early return, so it is taken even for a result that is
    // then dropped.
    ThreadHandOver::Take(&DocumentManager::findResultsHandOver);
    if (!d->browser)
        return;
    // A listing overtaken by a later choice (it was queued before the model
    // dropped its task) must not replace what the user now looks at.
    const int shown = d->browser->viewDisplayMode();
    // Example: the user picks folder A, then B. A's result arrives with target A while the browser
    // shows B, so it is dropped. In search mode only the mode is compared.
    if (viewDisplayMode != shown || (!(shown & 4) && targetPath != d->browser->currentPath()))
        return;
    d->browser->setDocuments(documents, parameter);
    // Only the top-level search list (empty target path) refreshes the crumb's count and size.
    if ((shown & 4) && targetPath.isEmpty())
        countSearchRows(documents);
}

// The count over the search results says what the list shows: a filter (the
// deleted-files switch among them) narrows both.
void FileSystemPathDisplayData::countSearchRows(const QVector<DocumentInfo*>& documents)
{
    SearchConfig config = currentConfig();
    // Only the top-level search crumb is touched: kind 4 with no path parts.
    if (config.kind != 4 || !config.pathParts.isEmpty())
        return;
    quint64 bytes = 0;
    for (const DocumentInfo* document : documents) {
        // Only files add to the byte total, while every row adds to the count.
        if (document && document->isFile())
            bytes += quint64(document->size);
    }
    const quint32 count = quint32(documents.size());
    // Skips the store when neither number changed.
    if (config.matchCount == count && config.totalBytes == bytes)
        return;
    config.matchCount = count;
    config.totalBytes = bytes;
    storeConfig(config);
}

void FileSystemPathDisplayData::onSearchDataChanged(const QString& text)
{
    clearThumbnailTasks();
    if (d->browser) {
        // The folder is remembered only when entering search mode. Further typing therefore keeps
        // the original folder for leaveSearch.
        if (!(d->browser->viewDisplayMode() & 4))
            d->folderBeforeSearch = d->browser->currentPath();
        d->browser->resetSort();
        d->browser->setViewDisplayMode(4);
        d->browser->setCurrentPath(QString());
        d->browser->setSearchKeyword(text);
    }
    // The previous search is cancelled before a new one starts, and also when the box is emptied.
    cancelSearch();
    if (text.isEmpty()) {
        leaveSearch();
        return;
    }
    watchFolder(QString());
    startSearch(text);
}

void FileSystemPathDisplayData::startSearch(const QString& text)
{
    SearchConfig config;
    config.kind = 4;
    config.icon = QPixmap(AppManager::imagePath(QStringLiteral("search@2x.png")));
    storeConfig(config);
    // Each search gets a new flag, so cancelling later never touches the flag a newer search runs
    // with.
    d->searchCancel = QSharedPointer<QAtomicInteger<bool>>::create(false);
    // The navigator pane becomes collapsible and hidden while results show. leaveSearch and
    // onViewActionTriggered undo both.
    d->splitter->setCollapsible(0, true);
    if (d->navigator)
        d->navigator->hide();
    if (d->browser)
        d->browser->showSearchState(false);
    DocumentManager* manager = DocumentManager::instance();
    manager->startDocumentSearch(text, d->searchCancel);
    emit manager->selectedDocumentChanged(QString(), QString());
}

void FileSystemPathDisplayData::leaveSearch()
{
    DocumentManager::instance()->clearSearchResults();
    // Takes and clears the remembered folder. If none was stored, the navigator's current path is
    // used.
    QString path = std::exchange(d->folderBeforeSearch, QString());
    if (path.isEmpty() && d->navigator)
        path = d->navigator->currentPath();
    d->splitter->setCollapsible(0, false);
    // The browser leaves search mode before the folder is selected, because
    // onTreeViewItemSelectedChanged ignores selections while bit 4 is set.
    if (d->browser && d->navigator)
        d->browser->setViewDisplayMode(d->navigator->viewMode());
    selectFolderInNavigator(path, true);
    if (d->navigator)
        d->navigator->show();
    emitSelectedSummary();
}

void FileSystemPathDisplayData::onSearchDocumentsCompleted()
{
    // The end of a search the user has already left (queued before the box was emptied).
    if (!d->browser || !(d->browser->viewDisplayMode() & 4) || currentConfig().kind != 4)
        return;
    DocumentManager* manager = DocumentManager::instance();
    // Lists the whole result set (empty path, mode 4), then stores the manager's size and count in
    // the crumb. A second analytics event is sent when nothing matched.
    manager->findDocuments(QString(), 4, -1, Qt::AscendingOrder, QVariant(), {});
    const QPair<quint64, quint64> result = manager->searchResultSizeAndCount();
    SearchConfig config = currentConfig();
    config.totalBytes = result.first;
    config.matchCount = quint32(result.second);
    storeConfig(config);
    sendGaEvent(QStringLiteral("SearchFilter"), QStringLiteral("SearchNum"));
    if (result.second == 0)
        sendGaEvent(QStringLiteral("SearchFilter"), QStringLiteral("SearchResults"));
}

void FileSystemPathDisplayData::onFileSystemTreePathChanged(const QVariant& var)
{
    const SearchConfig config = var.value<SearchConfig>();
    // In search mode, a crumb with parts lists that folder of the results (its path is in text),
    // and one without parts lists all results. Either way the clicked crumb is stored as current.
    if (config.kind & 4) {
        if (!config.pathParts.isEmpty())
            DocumentManager::instance()->findDocuments(config.text, 4, 0, Qt::AscendingOrder, QVariant(), {});
        else
            DocumentManager::instance()->findDocuments(QString(), 4, -1, Qt::AscendingOrder, QVariant(), {});
        storeConfig(config);
        return;
    }
    // Outside search, a one-part crumb selects that part, and any other crumb selects its full
    // text path.
    const QString path = config.pathParts.size() == 1 ? config.pathParts.first() : config.text;
    selectFolderInNavigator(path, true);
}

void FileSystemPathDisplayData::onItemDoubleClicked(const QVariant& item)
{
    DocumentInfo* document = documentFromVariant(item);
    if (!document)
        return;
    // Files open in the preview with the browser's document list, starting at the clicked one; an
    // empty list opens nothing.
    if (isFileType(quint8(document->typeCode))) {
        clearThumbnailTasks();
        const QVector<DocumentInfo*> docs = d->browser ? d->browser->documents(true, 2, 0) : QVector<DocumentInfo*>();
        if (!docs.isEmpty())
            openPreview(docs, document);
        return;
    }
    const QString path = DocumentInfo::filePath(document);
    // Inside search results a folder goes one level deeper in the crumb: its path becomes text and
    // its name is appended to pathParts.
    if (d->browser && (d->browser->viewDisplayMode() & 4) != 0) {
        SearchConfig config = currentConfig();
        config.text = path;
        config.pathParts.append(DocumentInfo::fileName(document));
        storeConfig(config);
        DocumentManager::instance()->findDocuments(path, 4, 0, Qt::AscendingOrder, QVariant(), {});
        return;
    }
    selectFolderInNavigator(path, true);
}

void FileSystemPathDisplayData::openPreview(const QVector<DocumentInfo*>& documents, DocumentInfo* current)
{
    QWidget* parent = resultsMainWindow(this);
    auto* dialog = new MediaPreviewDialog(parent);
    d->preview = dialog;
    // Modal, with close intercepted: closing goes through tryClosed to onMediaPreviewTryClosed,
    // which disposes of the dialog.
    dialog->setModal(true);
    dialog->setCloseIntercepted(true);
    connect(dialog, &XDialog::tryClosed, this, &FileSystemPathDisplayData::onMediaPreviewTryClosed);
    connect(dialog, &MediaPreviewDialog::recoverFileSiganl, this, &FileSystemPathDisplayData::onMediaPreviewRecoverFile);
    // The dialog is centred on the results window only when that window exists and the dialog's
    // frame is not empty.
    if (parent && !dialog->frameGeometry().isEmpty()) {
        QRect frame = dialog->frameGeometry();
        frame.moveCenter(parent->frameGeometry().center());
        dialog->move(frame.topLeft());
    }
    dialog->setDocuments(documents, current);
    dialog->show();
}

void FileSystemPathDisplayData::onMediaPreviewTryClosed()
{
    MediaPreviewDialog* dialog = d->preview;
    if (!dialog)
        return;
    dialog->closeLater(1);
    // The dialog is emptied of documents before deleteLater. The page pointer is cleared so
    // thumbnail updates stop going to it.
    dialog->setDocuments({}, nullptr);
    dialog->deleteLater();
    d->preview = nullptr;
}

void FileSystemPathDisplayData::onViewActionTriggered(const QVariant& item)
{
    DocumentInfo* document = documentFromVariant(item);
    if (!document) {
        logError("onViewActionTriggered data.value<DocumentInfo*>() null");
        // Even when the item holds no document, the search box is still cleared.
        emit clearSearchTextSignal(true);
        return;
    }
    const bool file = isFileType(quint8(document->typeCode));
    // A file shows in mode 1 inside its parent folder; a folder uses its level as the mode.
    const int mode = file ? 1 : int(document->level());
    const QString path = DocumentInfo::filePath(document);
    QString folder = path.left(path.lastIndexOf('/'));
    // Example: folder path "X/Y" gives parent "X", which has no '/', so the scan target's name
    // replaces it.
    if (!file && !folder.contains('/')) {
        const QString fallback = StorageDataRecoverMgr::instance()->currentScanTarget().name;
        logError(QStringLiteral("onViewActionTriggered: Path has no '/' separator. Using default.Category: %1, "
                                "Path : %2  Default value used: %3")
                     .arg(document->level())
                     .arg(path, fallback));
        folder = fallback;
    }
    watchFolder(folder);
    // Undoes the search layout that startSearch set up. The document is passed as findDocuments'
    // parameter, and that parameter reaches setDocuments when the listing arrives.
    d->splitter->setCollapsible(0, false);
    if (d->navigator)
        d->navigator->setViewMode(mode);
    if (d->browser) {
        d->browser->resetSort();
        d->browser->setViewDisplayMode(mode);
        d->browser->setSearchKeyword(QString());
        d->browser->setCurrentPath(folder);
    }
    cancelSearch();
    // Selected without notify; this method requests the listing itself.
    selectFolderInNavigator(folder, false);
    if (d->navigator)
        d->navigator->show();
    storeConfig(folderConfig(folder, mode));
    DocumentManager* manager = DocumentManager::instance();
    manager->clearSearchResults();
    manager->findDocuments(folder, mode, 0, Qt::AscendingOrder, QVariant::fromValue(document), {});
    emitSelectedSummary();
    emit clearSearchTextSignal(true);
}

void FileSystemPathDisplayData::onFilterOptionsChanged()
{
    if (d->browser)
        d->browser->showFilterState(false);
    if (d->navigator)
        d->navigator->collapseAllAndClear();
    // The manager refilters under the browser's current mode, or mode 1 without a browser.
    // onFilterCompleted then rebuilds the view.
    DocumentManager::instance()->setFilterCriteriaUpdated(d->browser ? d->browser->viewDisplayMode() : 1);
}

void FileSystemPathDisplayData::onFilterCompleted()
{
    if (d->navigator)
        d->navigator->refilter();
    const int mode = d->browser ? d->browser->viewDisplayMode() : 1;
    DocumentManager* manager = DocumentManager::instance();
    // Mode bit 1 reselects the path tree's root and bit 2 the type tree's root. Any other mode is
    // the search view, where the crumb returns to the top with the filtered size and count and all
    // results are listed again.
    if (mode & 1) {
        selectRootInNavigator(manager->pathTreeRoot());
        return;
    }
    if (mode & 2) {
        selectRootInNavigator(manager->typeTreeRoot());
        return;
    }
    const QPair<quint64, quint64> result = manager->searchResultSizeAndCount();
    SearchConfig config = currentConfig();
    config.totalBytes = result.first;
    config.matchCount = quint32(result.second);
    config.pathParts.clear();
    config.text.clear();
    storeConfig(config);
    manager->findDocuments(QString(), 4, 0, Qt::AscendingOrder, QVariant(), {});
}

void FileSystemPathDisplayData::selectRootInNavigator(FileTreeNode* root)
{
    if (!d->navigator)
        return;
    d->navigator->flushTreeEvents();
    d->navigator->selectItem(root ? root->viewSlot : nullptr, true);
}

void FileSystemPathDisplayData::onCurrentPreviewTypeChanged(int type)
{
    if (d->browser)
        d->browser->setIconMode(type != 0);
}

void FileSystemPathDisplayData::onNodeStateChanged(const QString& /*folderPath*/, Qt::CheckState /*state*/,
                                                   int index, bool isLast)
{
    // Acts only on index 2 or on the last change of a run, so a run of changes repaints once at
    // its end.
    if (index != 2 && !isLast)
        return;
    if (d->navigator)
        d->navigator->repaintTree();
    if (d->browser)
        d->browser->refreshCheckStates(true);
}

void FileSystemPathDisplayData::onUpdateDocumentThumbnail(qulonglong docAddress, const QPixmap& thumbnail,
                                                          bool isLast)
{
    // The engine sends the document as an integer address. It is turned back into a pointer
    // without a check and passed to the browser, and to the preview when that is visible.
    auto* document = reinterpret_cast<DocumentInfo*>(quintptr(docAddress));
    if (d->browser)
        d->browser->updateThumbnail(document, thumbnail, isLast);
    if (d->preview && !d->preview->isHidden())
        d->preview->onThumbnailLoaded(document, thumbnail, isLast);
}
