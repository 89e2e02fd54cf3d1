/*
 * Keeps two tables: idMap holds one node per id for parent walks, and pendingMap holds found files
 * grouped by id until their paths can be built. BuildPathLocked follows parentId links through
 * idMap to join a path and report where the walk stopped. TakeResolvedNodes moves out the files
 * whose walk reached startId, and TakeAllNodes copies every pending file. Methods that use both
 * tables lock pendingMutex before idMutex, always in that order.
 */
#include "DataRecovery/FileNodeStore.h"

#include <unordered_set>

namespace FileManagerSP {

FileNodeStore::FileNodeStore(uint64_t rootId) : rootId(rootId)
{
    idMap.max_load_factor(1.0f);
    idMap.rehash(8);
    pendingMap.max_load_factor(1.0f);
    pendingMap.rehash(8);
}

void FileNodeStore::AddNode(const FileNode& node)
{
    std::lock_guard lock(idMutex);
    // try_emplace keeps an existing record; it is replaced only when it is deleted (state 1) and
    // the new one is live, so a state-2 record is never replaced.
    auto [it, inserted] = idMap.try_emplace(node.id, node);
    // The first live record of an id wins; a deleted one gives way to a live one.
    if (!inserted && it->second.deletedState == 1 && node.deletedState == 0)
        it->second = node;
}

void FileNodeStore::AddPending(const FileNode& node)
{
    // Files larger than maxPendingSize are dropped without a trace.
    if (node.size > maxPendingSize)
        return;
    std::lock_guard lock(pendingMutex);
    auto found = pendingMap.find(node.id);
    if (found == pendingMap.end()) {
        pendingMap[node.id].push_back(node);
        return;
    }
    auto& group = found->second;
    bool duplicate = false;
    // Only entries with the same name and parent are compared. Against such an entry, an empty new
    // file is dropped, an empty entry is replaced, a new file without runs counts as a copy, and a
    // live entry drops the new file.
    for (auto& entry : group) {
        if (entry.name != node.name || entry.parentId != node.parentId) {
            duplicate = false;
            continue;
        }
        if (node.size == 0)
            return;
        if (entry.size == 0) {
            entry = node;
            return;
        }
        if (node.runs.empty()) {
            duplicate = true;
            continue;
        }
        if (entry.deletedState == 0)
            return;
        // An entry that is not live matches only with an equal run count and one index where both
        // runs start at the same real offset. A file matching nothing is added as another file of
        // that id.
        if (entry.runs.size() != node.runs.size())
            continue;
        for (size_t i = 0; i < entry.runs.size(); ++i) {
            // Holes share one marker offset (all ones): two holes are not the same clusters.
            if (entry.runs[i].offset == node.runs[i].offset && node.runs[i].offset != UINT64_MAX) {
                duplicate = true;
                break;
            }
        }
    }
    if (!duplicate)
        group.push_back(node);
}

std::tuple<uint8_t, uint64_t, std::string> FileNodeStore::BuildPath(const FileNode& node)
{
    std::lock_guard lock(idMutex);
    return BuildPathLocked(node);
}

std::tuple<uint8_t, uint64_t, std::string> FileNodeStore::BuildPathLocked(const FileNode& node)
{
    uint8_t state = node.deletedState;
    if (node.name.empty())
        return {state, 0, "Unknown"};

    // Names are gathered child first. Node b.txt has parent 7, named docs, whose parent 5 has an
    // empty name and lists itself as parent. The walk pushes docs, moves to 5, pushes the empty
    // name and stops, giving docs\b.txt with end id 5.
    std::vector<const std::string*> names{&node.name};
    std::unordered_set<uint64_t> visited;
    uint64_t id = node.parentId;
    uint16_t wanted = node.parentSequence;
    // The walk also stops at an id idMap lacks, returning that id, or at a repeat. A deleted
    // parent marks the result deleted unless the node's own state is 2.
    while (id != 0) {
        auto it = idMap.find(id);
        if (it == idMap.end())
            break;
        // A parent chain that loops back on itself ends at the first repeat.
        if (!visited.insert(id).second)
            break;
        const FileNode& parent = it->second;
        if (wanted != 0 && parent.sequence != 0 && wanted != parent.sequence) {
            id = reusedParentId;
            break;
        }
        wanted = parent.parentSequence;
        names.push_back(&parent.name);
        if (parent.deletedState == 1 && state != 2)
            state = 1;
        if (parent.parentId == id)
            break;
        id = parent.parentId;
    }

    std::string path;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if ((*name)->empty())
            continue;
        if (!path.empty())
            path += '\\';
        path += **name;
    }
    return {state, id, path};
}

std::map<uint64_t, std::vector<FileNodeStore::StaleParent>> FileNodeStore::StaleParents()
{
    std::map<uint64_t, std::vector<StaleParent>> stale;
    // Skips self-parented nodes and those with parentSequence 0, and records the rest whose known
    // folder has a nonzero sequence that differs.
    std::lock_guard pendingLock(pendingMutex);
    std::lock_guard idLock(idMutex);
    auto check = [&](const FileNode& node) {
        if (node.parentSequence == 0 || node.parentId == node.id)
            return;
        const auto parent = idMap.find(node.parentId);
        if (parent != idMap.end() && parent->second.folderFlag && parent->second.sequence != 0 &&
            parent->second.sequence != node.parentSequence)
            stale[node.parentId].push_back({node.id, node.sequence, node.name});
    };
    for (const auto& [id, group] : pendingMap)
        for (const auto& node : group)
            check(node);
    for (const auto& [id, node] : idMap)
        check(node);
    return stale;
}

void FileNodeStore::ConfirmParent(uint64_t folder, const StaleParent& child)
{
    std::lock_guard pendingLock(pendingMutex);
    std::lock_guard idLock(idMutex);
    // An unknown folder changes nothing. Otherwise, matching nodes in both tables take the
    // folder's number, so a later walk passes through it.
    const auto parent = idMap.find(folder);
    if (parent == idMap.end())
        return;
    const uint16_t sequence = parent->second.sequence;
    auto confirm = [&](FileNode& node) {
        if (node.parentId == folder && node.name == child.name && node.sequence == child.sequence)
            node.parentSequence = sequence;
    };
    if (const auto group = pendingMap.find(child.child); group != pendingMap.end())
        for (auto& node : group->second)
            confirm(node);
    if (const auto known = idMap.find(child.child); known != idMap.end())
        confirm(known->second);
}

std::vector<ResolvedNode> FileNodeStore::TakeResolvedNodes(uint64_t maxCount)
{
    std::vector<ResolvedNode> result;
    std::lock_guard pendingLock(pendingMutex);
    std::lock_guard idLock(idMutex);
    // A walk ending elsewhere leaves the file for a later call. maxCount 0 means no limit, and the
    // count is checked only after a whole group, so one group can carry the result past it.
    for (auto group = pendingMap.begin(); group != pendingMap.end();) {
        bool taken = false;
        // Entries of one id whose folders are not met yet stay: each is its own file.
        auto& nodes = group->second;
        for (auto node = nodes.begin(); node != nodes.end();) {
            auto [state, lastId, path] = BuildPathLocked(*node);
            if (lastId != startId) {
                ++node;
                continue;
            }
            FileNode copy = std::move(*node);
            copy.deletedState = state;
            copy.pathState = underRootState;
            result.emplace_back(std::move(path), std::move(copy));
            node = nodes.erase(node);
            taken = true;
        }
        group = nodes.empty() ? pendingMap.erase(group) : std::next(group);
        if (taken && maxCount != 0 && result.size() >= maxCount)
            break;
    }
    return result;
}

std::vector<ResolvedNode> FileNodeStore::TakeAllNodes()
{
    std::vector<ResolvedNode> result;
    std::lock_guard pendingLock(pendingMutex);
    std::lock_guard idLock(idMutex);
    // Copies without removing; a walk ending at rootId or startId counts as under the root, any
    // other end as lost.
    for (const auto& [id, group] : pendingMap) {
        for (const auto& node : group) {
            auto [state, lastId, path] = BuildPathLocked(node);
            FileNode copy = node;
            copy.deletedState = state;
            copy.pathState = (lastId == rootId || lastId == startId) ? underRootState : lostState;
            result.emplace_back(std::move(path), std::move(copy));
        }
    }
    return result;
}

void FileNodeStore::ClearPending()
{
    std::lock_guard lock(pendingMutex);
    pendingMap.clear();
    // rehash(0) after clear lets the table give back its buckets.
    pendingMap.rehash(0);
}

size_t FileNodeStore::PendingCount()
{
    std::lock_guard lock(pendingMutex);
    // Counts files, not ids: one id may hold several.
    size_t count = 0;
    for (const auto& [id, group] : pendingMap)
        count += group.size();
    return count;
}

size_t FileNodeStore::KnownCount()
{
    std::lock_guard lock(idMutex);
    return idMap.size();
}

}
