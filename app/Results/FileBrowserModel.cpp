/*
 * A read-only table model over a vector of DocumentInfo pointers, which exposes rows to the view
 * in batches: rowCount reports only loadedCount_. setDocuments replaces the vector and shows it
 * whole. appendDocuments grows it and shows arrivals only until a first threshold; after that
 * fetchMore exposes further batches. data turns each record into the roles the delegate paints.
 * positionOf maps a record back to its row for thumbnail and filter refreshes, using a window
 * around the last hit, an open-addressing index built lazily over the vector's head, and a linear
 * scan of the unindexed tail. setDocuments drops the index because its slots name rows of the old
 * vector.
 */
#include "FileBrowserModel.h"

#include "FileTypeName.h"
#include "NodeTypeCode.h"
#include "StorageDeviceManager.h"
#include "SystemHelpers.h"
#include "ThumbnailCacheEngine.h"

#include "spdlog_qt.h"

#include <QColor>
#include <QListView>
#include <QPixmap>

#include <bit>

FileBrowserModel::FileBrowserModel(QObject* parent) : QAbstractTableModel(parent)
{
    qRegisterMetaType<DocumentInfo*>("DocumentInfo*");
    qRegisterMetaType<QVector<DocumentInfo*>>("QVector<DocumentInfo*>");
}

FileBrowserModel::~FileBrowserModel() = default;

int FileBrowserModel::rowCount(const QModelIndex& parent) const
{
    // Only rows already exposed count, not every document held.
    return parent.isValid() ? 0 : loadedCount_;
}

int FileBrowserModel::columnCount(const QModelIndex& parent) const
{
    // Five columns, matching the five header titles.
    return parent.isValid() ? 0 : 5;
}

QString FileBrowserModel::displayName(const DocumentInfo* doc)
{
    const quint16 code = doc->typeCode;
    const QString name = DocumentInfo::fileName(doc);
    // Codes for the recycle bin and the range from FileNameLostFolder to ExtensionlessFileFolder
    // show their type name instead of a file name. Codes up to DesktopFolder get a translated
    // display name.
    if (code == RecycleBinFolder || (code >= FileNameLostFolder && code <= ExtensionlessFileFolder))
        return fileTypeName(code, true);
    if (code <= DesktopFolder)
        return translateDisplayName(name);
    return name;
}

QString FileBrowserModel::typeName(const DocumentInfo* doc)
{
    const quint16 code = doc->typeCode;
    // Codes 0 to 14 and 16 to 27 read as "Folder"; code 15 and higher codes fall through to the
    // suffix, or to the type name when there is no suffix.
    if (code <= 14 || (code >= 16 && code <= 27))
        return tr("Folder");
    const QString suffix = DocumentInfo::suffix(doc);
    return suffix.isEmpty() ? fileTypeName(code, true) : suffix;
}

QVariant FileBrowserModel::data(const QModelIndex& index, int role) const
{
    // Bounds are checked against the whole vector, not loadedCount_, so rows not yet exposed still
    // answer.
    if (!index.isValid() || index.row() < 0 || index.row() >= documents_.size())
        return {};
    DocumentInfo* doc = documents_.at(index.row());
    if (!doc)
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        const QString name = displayName(doc);
        // With a search keyword, the name passes through highlightKeyword, and the delegate draws
        // search-list names as rich text.
        return searchKeyword_.isEmpty() ? name : highlightKeyword(searchKeyword_, name, QStringLiteral("#FF8C00"));
    }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        return QColor(QStringLiteral("#0F172A"));
    case CheckStateRole:
        return int(doc->checkState(doc->inSearchMode()));
    case FilePathRole:
        return DocumentInfo::filePath(doc);
    case TypeCodeRole:
        return int(doc->typeCode);
    case SizeTextRole:
        // Formatted when asked, in the language shown now; a folder shows none
        // (its size grows on the model's thread while files arrive).
        return DocumentInfo::sizeText(doc);
    case DateTextRole:
        return DocumentInfo::timeText(doc);
    case ThumbnailRole:
        // May yield a null pixmap; paintCell then draws the type icon instead.
        return NomoThumbCache::ThumbnailCacheEngine::instance()->getThumbnail(doc).thumbnail;
    case DocumentRole:
        return QVariant::fromValue(doc);
    case TypeNameRole:
        return typeName(doc);
    case ViewDisplayModeRole:
        return viewDisplayMode();
    case FilterPassRole:
        return doc->passesFilter();
    case DataStateRole:
        return int(doc->dataState());
    default:
        return {};
    }
}

bool FileBrowserModel::setData(const QModelIndex&, const QVariant&, int)
{
    // Nothing is editable: flags never include Qt::ItemIsEditable.
    return false;
}

QVariant FileBrowserModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role == Qt::ForegroundRole)
        return QColor(QStringLiteral("#64748B"));
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    switch (section) {
    case 0: {
        const auto* view = qobject_cast<const QListView*>(QObject::parent());
        // Column 0's title depends on whether the parent view shows the icon grid.
        return view && view->viewMode() == QListView::IconMode ? tr("Select All") : tr("Name");
    }
    case 1: return tr("Date Modified");
    case 2: return tr("Type");
    case 3: return tr("Size");
    case 4: return tr("Path");
    default: return {};
    }
}

void FileBrowserModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid())
        return;
    // For example, with 1000 documents and 300 loaded, one call exposes min(fetchBatch, 700) rows.
    // Once everything is loaded, n is 0 and nothing happens.
    const int n = qMin(fetchBatch, int(documents_.size()) - loadedCount_);
    if (n <= 0)
        return;
    beginInsertRows(QModelIndex(), loadedCount_, loadedCount_ + n - 1);
    loadedCount_ += n;
    endInsertRows();
}

bool FileBrowserModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && loadedCount_ < documents_.size();
}

Qt::ItemFlags FileBrowserModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return QAbstractTableModel::flags(index);
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

void FileBrowserModel::setDocuments(const QVector<DocumentInfo*>& docs)
{
    beginResetModel();
    // The index is dropped inside the reset, before the vector changes, so no lookup sees slots
    // pointing to rows of the old vector.
    dropIndex();
    if (!docs.isEmpty()) {
        documents_ = docs;
        loadedCount_ = documents_.size();
    } else {
        documents_.resize(0);
        loadedCount_ = 0;
    }
    endResetModel();
}

void FileBrowserModel::appendDocument(DocumentInfo* doc)
{
    appendDocuments({doc});
}

void FileBrowserModel::appendDocuments(const QVector<DocumentInfo*>& docs)
{
    if (docs.isEmpty())
        return;
    documents_.append(docs);
    // One by one, rows were exposed while at most 256 were loaded: the first
    // 257 arrivals show at once, later ones wait for fetchMore.
    if (loadedCount_ > fetchBatch)
        return;
    // Exposure stops at firstExposed rows, or at the vector's size if that is smaller. Rows past
    // it stay hidden until fetchMore.
    const int shown = qMin(firstExposed, int(documents_.size())) - loadedCount_;
    if (shown <= 0)
        return;
    beginInsertRows(QModelIndex(), loadedCount_, loadedCount_ + shown - 1);
    loadedCount_ += shown;
    endInsertRows();
}

namespace {

// Fibonacci hashing of the record's address into a table of 2^bits slots.
size_t slotOf(const DocumentInfo* doc, int bits)
{
    // The top bits of the product pick the slot, so bits must lie between 1 and 64.
    return size_t((quint64(quintptr(doc)) * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

} // namespace

int FileBrowserModel::positionOf(DocumentInfo* doc) const
{
    constexpr int tailLimit = 4096;
    constexpr int nearby = 256;
    const int size = documents_.size();
    // Thumbnails arrive for the cells on screen, one after another: look next to
    // the last row found before building or searching the index.
    for (int row = qMax(0, lastFound_ - nearby); row < qMin(size, lastFound_ + nearby); ++row) {
        if (documents_[row] == doc)
            return lastFound_ = row;
    }
    // The index is built or extended only once more than 4096 rows lie past it; smaller tails are
    // scanned linearly below.
    if (size - indexedRows_ > tailLimit)
        indexRows();
    if (!rowSlots_.empty()) {
        const size_t mask = rowSlots_.size() - 1;
        // Rows went in ascending, so a record listed twice is found at its first row.
        for (size_t slot = slotOf(doc, std::countr_zero(rowSlots_.size())); rowSlots_[slot] >= 0; slot = (slot + 1) & mask) {
            if (documents_[rowSlots_[slot]] == doc)
                return lastFound_ = rowSlots_[slot];
        }
    }
    // Rows appended since the last indexRows are not in the table, so they are scanned here. -1
    // means the record is not in the vector.
    for (int row = indexedRows_; row < size; ++row) {
        if (documents_[row] == doc)
            return lastFound_ = row;
    }
    return -1;
}

void FileBrowserModel::indexRows() const
{
    const size_t size = size_t(documents_.size());
    // If 2 × rows would exceed the slots, the table is rebuilt from row 0. For example, 5000 rows
    // need 10000 slots, which rounds up to 16384, so 14 bits are used. Otherwise only rows past
    // indexedRows_ are added.
    if (size * 2 > rowSlots_.size()) {
        rowSlots_.assign(std::bit_ceil(size * 2), -1);
        indexedRows_ = 0;
    }
    const int bits = std::countr_zero(rowSlots_.size());
    const size_t mask = rowSlots_.size() - 1;
    for (int row = indexedRows_; row < int(size); ++row) {
        size_t slot = slotOf(documents_[row], bits);
        while (rowSlots_[slot] >= 0)
            slot = (slot + 1) & mask;
        rowSlots_[slot] = row;
    }
    indexedRows_ = int(size);
}

void FileBrowserModel::dropIndex()
{
    rowSlots_.clear();
    // shrink_to_fit releases the table's memory as well as emptying it.
    rowSlots_.shrink_to_fit();
    indexedRows_ = 0;
    lastFound_ = 0;
}

int FileBrowserModel::rowOfDocument(DocumentInfo* doc) const
{
    // A null record and a record that is not found both give row 0. The log line still shows -1
    // for a record that is not found.
    if (!doc)
        return 0;
    const int p = positionOf(doc);
    logInfo(QStringLiteral("[FileBrowser] The object is not empty, select the %1 row.").arg(p));
    return p < 0 ? 0 : p;
}

void FileBrowserModel::refreshNodeRow(FileTreeNode* node, bool* found)
{
    DocumentInfo* d = node ? node->record : nullptr;
    const int mode = d ? int(d->level()) : 0;
    // A record refreshes only while its level equals the current view display mode. A null node
    // counts as level 0.
    if (mode != viewDisplayMode())
        return;
    const int row = positionOf(d);
    if (row < 0)
        return;
    // found is set even when the row is not yet exposed, but the signal goes out only for loaded
    // rows, the only ones the view knows.
    if (found)
        *found = true;
    if (row < loadedCount_)
        emit dataChanged(index(row, 0), index(row, 0), {FilterPassRole});
}

void FileBrowserModel::setSearchKeyword(const QString& keyword)
{
    searchKeyword_ = keyword;
}

void FileBrowserModel::setViewDisplayMode(int mode)
{
    // The mode is held atomically, and viewDisplayMode reads it with relaxed ordering.
    viewDisplayMode_.exchange(mode);
}

int FileBrowserModel::viewDisplayMode() const
{
    return viewDisplayMode_.load(std::memory_order_relaxed);
}

void FileBrowserModel::updateDocumentThumbnail(DocumentInfo* doc)
{
    if (!doc)
        return;
    const int row = positionOf(doc);
    // Unknown records and rows not yet exposed raise no signal.
    if (row < 0 || row >= loadedCount_)
        return;
    emit dataChanged(index(row, 0), index(row, 0), {ThumbnailRole});
}

int FileBrowserModel::aggregateCheckState() const
{
    bool checked = false;
    bool unchecked = false;
    // Null and filtered-out records are skipped. A state of 1 anywhere, or both 2 and another
    // state, returns 1 at once. For example, states 2, 2, 0 return 1 at the third record. All 2
    // gives 2, and everything else, including no counted records, gives 0.
    for (const DocumentInfo* doc : documents_) {
        if (!doc || !doc->passesFilter())
            continue;
        const quint32 state = doc->checkState(doc->inSearchMode());
        if (state == 1)
            return 1;
        (state == 2 ? checked : unchecked) = true;
        if (checked && unchecked)
            return 1;
    }
    return checked ? 2 : 0;
}
