// Check states: requests from the views, folder aggregates, the cross-tree
// refresh and the checked totals, which always equal a recount of the files.
#include "DocumentManagerPrivate.h"

#include "DisplayLocale.h"
#include "SizeText.h"

#include <QHash>

#include <vector>

namespace {

// Which states the files beneath a folder are in.
struct StateMix {
    // Each flag is set once at least one considered file in that state is seen, and it never goes
    // back to false.
    bool unchecked = false;
    bool partial = false;
    bool checked = false;

    // A state other than the three Qt values sets no flag.
    void add(quint32 state)
    {
        unchecked |= state == Qt::Unchecked;
        partial |= state == Qt::PartiallyChecked;
        checked |= state == Qt::Checked;
    }
    // Merges a child folder's mix, so a parent sees every file state beneath it, not only its
    // child's aggregate.
    void add(const StateMix& other)
    {
        unchecked |= other.unchecked;
        partial |= other.partial;
        checked |= other.checked;
    }
    // Example: checked and unchecked files give PartiallyChecked, only checked files give Checked,
    // and a mix that saw nothing, as for an empty folder, gives Unchecked.
    quint32 aggregate() const
    {
        if (partial || (checked && unchecked))
            return Qt::PartiallyChecked;
        return checked ? Qt::Checked : Qt::Unchecked;
    }
};

// A record only counts for the view whose search mode it matches; with onlyPassing it must also
// pass the filter.
bool isConsidered(const DocumentInfo* record, bool searchView, bool onlyPassing)
{
    return (!onlyPassing || record->passesFilter()) && record->inSearchMode() == searchView;
}

// Example: a total of 10 with delta -4 stores 6; a total of 2 with delta -5 stores 0.
void addDelta(std::atomic<quint64>& total, qint64 delta)
{
    // A negative total would mean a lost update; the totals are exact, so clamp only as a guard.
    const qint64 value = qint64(total.load()) + delta;
    total.store(value < 0 ? 0 : quint64(value));
}

} // namespace

// Both roots are compared by path key before the indexes are searched, and the folder index is
// searched before the type index, so a path found in both trees resolves to the folder tree.
// Returns null when nothing matches.
FileTreeNode* DocumentManagerPrivate::nodeOfPath(const QString& path) const
{
    const QByteArray key = path.toUtf8();
    for (FileTreeNode* root : {folderRoot, typeRoot}) {
        if (root && PathKey::of(root->record) == PathKey{key.constData(), int(key.size())})
            return root;
    }
    if (FileTreeNode* node = lookup(folderIndex, key.constData(), key.size()))
        return node;
    return lookup(typeIndex, key.constData(), key.size());
}

// Climbs to the top node; any tree not topped by typeRoot uses folderIndex.
const PathIndex& DocumentManagerPrivate::indexOf(const FileTreeNode* node) const
{
    const FileTreeNode* top = node;
    while (top->parent)
        top = top->parent;
    return top == typeRoot ? typeIndex : folderIndex;
}

// Reads only the node's own entries: a folder entry adds its stored state, so the result is right
// only when the child folder records are already current.
quint32 DocumentManagerPrivate::directAggregate(const FileTreeNode* node, bool searchView, bool onlyPassing) const
{
    StateMix mix;
    for (const DocumentInfo* entry : node->entries) {
        if (isConsidered(entry, searchView, onlyPassing))
            mix.add(entry->checkState(searchView));
    }
    return mix.aggregate();
}

// Children before parents: each considered folder record gets the aggregate of
// the files beneath it.
void DocumentManagerPrivate::refreshTopDown(FileTreeNode* node, bool searchView, bool onlyPassing)
{
    // The preorder lists parents before children, so walking it backwards handles each child
    // before its parent and its mix is already in the hash.
    const std::vector<FileTreeNode*> order = nodesPreorder(
        node, [&](const DocumentInfo* entry) { return isConsidered(entry, searchView, onlyPassing); });
    // Child folders are looked up in the index of the tree being refreshed.
    const PathIndex& index = indexOf(node);
    QHash<const FileTreeNode*, StateMix> mixes;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        StateMix mix;
        for (const DocumentInfo* entry : (*it)->entries) {
            if (!isConsidered(entry, searchView, onlyPassing))
                continue;
            // Files add their own state; a folder entry adds the mix stored for its node, and a
            // node that has no index entry or was left out of the order adds an empty mix through
            // QHash::value.
            if (entry->isFile())
                mix.add(entry->checkState(searchView));
            else if (const FileTreeNode* child = lookup(index, entry->pathData(), entry->pathBytes()))
                mix.add(mixes.value(child));
        }
        (*it)->record->exchangeCheckState(searchView, mix.aggregate());
        // Kept for the parent further along the reversed order.
        mixes.insert(*it, mix);
    }
}

// Goes upward from the node itself, so each parent reads the already updated state of the child
// below it.
void DocumentManagerPrivate::setAncestorAggregates(FileTreeNode* node, bool searchView, bool onlyPassing)
{
    for (FileTreeNode* n = node; n; n = n->parent)
        n->record->exchangeCheckState(searchView, directAggregate(n, searchView, onlyPassing));
}

// Makes the other tree match the reference tree's normal-view root state.
void DocumentManagerPrivate::crossTreeRefresh(bool fromFolderView, bool onlyPassing)
{
    FileTreeNode* reference = fromFolderView ? folderRoot : typeRoot;
    FileTreeNode* other = fromFolderView ? typeRoot : folderRoot;
    // With either tree missing there is nothing to mirror.
    if (!reference || !other)
        return;
    const PathIndex& otherIndex = fromFolderView ? typeIndex : folderIndex;
    const quint32 state = reference->record->checkState(false);
    // Folder records are first reset to Unchecked, so a folder the top-down pass leaves out does
    // not keep an earlier state.
    if (state == Qt::PartiallyChecked) {
        for (FileTreeNode* node : otherIndex)
            node->record->exchangeCheckState(false, Qt::Unchecked);
        refreshTopDown(other, false, onlyPassing);
        other->record->exchangeCheckState(false, directAggregate(other, false, onlyPassing));
    } else {
        // A fully checked or unchecked root means every file in the view is in that state, so
        // every folder takes it directly with no recount.
        for (FileTreeNode* node : otherIndex)
            node->record->exchangeCheckState(false, state);
        other->record->exchangeCheckState(false, state);
    }
}

// A count of zero sends two empty strings in place of a formatted count and size.
void DocumentManagerPrivate::emitSelectedTotals(bool searchView)
{
    const quint64 count = searchView ? searchSelectedCount.load() : selectedCount.load();
    const quint64 bytes = searchView ? searchSelectedBytes.load() : selectedBytes.load();
    if (count == 0)
        emit owner->selectedDocumentChanged(QString(), QString());
    else
        emit owner->selectedDocumentChanged(formatCount(count), formatFileSize(bytes, 2, false));
}

// Sets the files, fixes the folder states and root, then the subtrees of collected folders,
// updates the totals and mirrors the other tree; nodeStateChanged is emitted with 1, 2 and 3 in
// that order between those steps.
void DocumentManagerPrivate::updateNormalView(const QString& path, const QVector<DocumentInfo*>& docs, int state,
                                              int stateType, int viewMode)
{
    const bool onlyPassing = filterSet.load();
    QStringList folders;
    // count and bytes hold the change in checked totals; each subtree's change is added below
    // before one signed update.
    auto [count, bytes] = owner->setAllCheckStates(docs, state, false, onlyPassing, &folders);
    {
        std::unique_lock lock(treeLock);
        // A root takes the requested state when stateType is 0 and is recounted from its entries
        // otherwise; any other node has its ancestors recomputed.
        if (FileTreeNode* node = nodeOfPath(path)) {
            if (node != folderRoot && node != typeRoot)
                setAncestorAggregates(node, false, onlyPassing);
            else
                node->record->exchangeCheckState(false, stateType ? directAggregate(node, false, onlyPassing)
                                                                  : quint32(state));
        }
    }
    emit owner->nodeStateChanged(path, Qt::CheckState(state), 1, false);
    for (const QString& folder : folders) {
        const auto [c, b] = owner->setSubtreeCheckState(folder, state, false, onlyPassing);
        count += c;
        bytes += b;
    }
    addDelta(selectedCount, count);
    addDelta(selectedBytes, bytes);
    emit owner->nodeStateChanged(path, Qt::CheckState(state), 2, false);
    emitSelectedTotals(false);
    {
        std::unique_lock lock(treeLock);
        // Bit 1 of viewMode makes the folder tree the reference.
        crossTreeRefresh(viewMode & 1, onlyPassing);
    }
    emit owner->nodeStateChanged(path, Qt::CheckState(state), 3, true);
}

// Same order as the normal view but with the search totals, no cross-tree step, and the ancestor
// refresh last; an empty path, as a whole-view selection sends, skips that refresh.
void DocumentManagerPrivate::updateSearchView(const QString& path, const QVector<DocumentInfo*>& docs, int state)
{
    const bool onlyPassing = filterSet.load();
    QStringList folders;
    auto [count, bytes] = owner->setAllCheckStates(docs, state, true, onlyPassing, &folders);
    emit owner->nodeStateChanged(path, Qt::CheckState(state), 1, false);
    for (const QString& folder : folders) {
        const auto [c, b] = owner->setSubtreeCheckState(folder, state, true, onlyPassing);
        count += c;
        bytes += b;
    }
    addDelta(searchSelectedCount, count);
    addDelta(searchSelectedBytes, bytes);
    emit owner->nodeStateChanged(path, Qt::CheckState(state), 2, true);
    emitSelectedTotals(true);
    if (!path.isEmpty()) {
        std::unique_lock lock(treeLock);
        if (FileTreeNode* node = nodeOfPath(path))
            setAncestorAggregates(node, true, onlyPassing);
    }
}

// docs is taken by value so an empty list can be replaced by the node's entries; an unknown path
// drops the request. Search requests skip that lookup.
void DocumentManagerPrivate::routeNodeStateUpdate(const QString& path, QVector<DocumentInfo*> docs, int state,
                                                  int stateType, int viewMode)
{
    if (viewMode & 4) {
        updateSearchView(path, docs, state);
        return;
    }
    if (docs.isEmpty()) {
        std::shared_lock lock(treeLock);
        FileTreeNode* node = nodeOfPath(path);
        if (!node)
            return;
        docs = node->entries;
    }
    updateNormalView(path, docs, state, stateType, viewMode);
}

// Example: a request posted at generation 5 whose task runs after a release moved it to 6 is
// dropped.
void DocumentManager::updateDocumentNodeState(const QString& currentNodePath, const QVector<DocumentInfo*>& docs,
                                              int checkState, int checkStateType, int viewDisplayMode)
{
    const quint64 posted = dataGeneration();
    postTask(UpdateNodeState, [=, this] {
        // Pointers read before a release are gone: the request no longer means anything.
        if (dataGeneration() != posted)
            return;
        d->routeNodeStateUpdate(currentNodePath, docs, checkState, checkStateType, viewDisplayMode);
    }, QString(), true);
}

// Acts on a whole view: search results are copied under the read lock and passed with an empty
// path; otherwise the root's path and entries are used, with stateType 0 so the root takes the
// requested state, and viewMode 1 or 2.
void DocumentManager::selectionDocumentNodeState(int checkState, int viewDisplayMode)
{
    postTask(UpdateNodeState, [=, this] {
        if (viewDisplayMode & 4) {
            QVector<DocumentInfo*> results;
            {
                std::shared_lock lock(d->treeLock);
                results = d->searchResults;
            }
            d->updateSearchView(QString(), results, checkState);
            return;
        }
        const bool folderView = viewDisplayMode & 1;
        QString path;
        QVector<DocumentInfo*> docs;
        {
            std::shared_lock lock(d->treeLock);
            FileTreeNode* root = folderView ? d->folderRoot : d->typeRoot;
            if (!root)
                return;
            path = DocumentInfo::filePath(root->record);
            docs = root->entries;
        }
        d->updateNormalView(path, docs, checkState, 0, folderView ? 1 : 2);
    }, QString(), true);
}

// Sums the entries of every type-tree node that countsAsChecked accepts, holding the read lock for
// the whole walk.
QPair<quint64, quint64> DocumentManager::recountCheckedFiles(bool searchView) const
{
    const bool filterActive = d->filterSet.load();
    quint64 count = 0, bytes = 0;
    std::shared_lock lock(d->treeLock);
    for (const FileTreeNode* node : d->typeIndex) {
        for (const DocumentInfo* record : node->entries) {
            if (DocumentManagerPrivate::countsAsChecked(record, searchView, filterActive)) {
                ++count;
                bytes += quint64(record->size);
            }
        }
    }
    return {count, bytes};
}
