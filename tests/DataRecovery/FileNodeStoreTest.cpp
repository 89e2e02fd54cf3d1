/*
 * Tests FileNodeStore. AddNode keeps records by id in idMap, AddPending groups candidate file
 * records by id in pendingMap, and BuildPath walks parent ids to build a backslash path. The cases
 * check which record wins when an id repeats and where a walk stops: at the root, an unknown
 * parent, a loop or a reused folder record. They also check what TakeResolvedNodes and
 * TakeAllNodes hand out, and that adds and takes can run on several threads. Each test starts from
 * a fresh store.
 */
#include "DataRecovery/FileNodeStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using FileManagerSP::FileNode;
using FileManagerSP::FileNodeStore;

namespace {

// Defaults give a live record (deletedState 0) of size 100 with one run at offset 4096 of length
// 100, so each case writes only what differs.
FileNode Node(uint32_t id, uint32_t parent, std::string name, uint8_t deleted = 0, uint64_t size = 100,
              std::vector<DataRun> runs = {{4096, 100}})
{
    FileNode node;
    node.id = id;
    node.parentId = parent;
    node.name = std::move(name);
    node.deletedState = deleted;
    node.size = size;
    node.runs = std::move(runs);
    return node;
}

}

TEST(FileNodeStore, AddNodeKeepsFirstLiveRecord)
{
    struct Case {
        uint8_t first, second;
        const char* kept;
    };
    // Only a deleted first record (1) followed by a live one (0) is replaced; every other pairing
    // keeps the record added first.
    const Case cases[] = {{1, 0, "second"}, {0, 1, "first"}, {0, 0, "first"}, {1, 1, "first"}};
    for (const auto& c : cases) {
        FileNodeStore store;
        store.AddNode(Node(7, 5, "first", c.first));
        store.AddNode(Node(7, 5, "second", c.second));
        EXPECT_EQ(store.idMap.at(7).name, c.kept) << int(c.first) << int(c.second);
    }
}

// Each row: the node in the store's group, the new node, and how many nodes
// the group holds afterwards (and whose size is kept in the first entry).
TEST(FileNodeStore, AddPendingRules)
{
    struct Case {
        const char* what;
        FileNode existing;
        FileNode added;
        size_t groupSize;
        uint64_t firstSize;
    };
    // Two records with one id but another name or parent both stay. For the same name and parent,
    // a new size-0 or run-less record is dropped, a size-0 entry is replaced, and a live entry
    // wins. Between deleted ones, a new run count or first offset is appended, while the same
    // first offset is dropped.
    const std::vector<Case> cases = {
        {"other name appended", Node(9, 5, "a"), Node(9, 5, "b"), 2, 100},
        {"other parent appended", Node(9, 5, "a"), Node(9, 6, "a"), 2, 100},
        {"new of size 0 dropped", Node(9, 5, "a"), Node(9, 5, "a", 1, 0), 1, 100},
        {"entry of size 0 replaced", Node(9, 5, "a", 0, 0), Node(9, 5, "a", 1, 50), 1, 50},
        {"new without runs dropped", Node(9, 5, "a", 1), Node(9, 5, "a", 1, 60, {}), 1, 100},
        {"live entry wins", Node(9, 5, "a", 0), Node(9, 5, "a", 1, 70, {{8192, 70}}), 1, 100},
        {"deleted, other run count appended", Node(9, 5, "a", 1),
         Node(9, 5, "a", 1, 70, {{8192, 10}, {9000, 60}}), 2, 100},
        {"deleted, same first offset dropped", Node(9, 5, "a", 1), Node(9, 5, "a", 1, 70, {{4096, 70}}), 1, 100},
        {"deleted, other offset appended", Node(9, 5, "a", 1), Node(9, 5, "a", 1, 70, {{8192, 70}}), 2, 100},
    };
    for (const auto& c : cases) {
        FileNodeStore store;
        store.AddPending(c.existing);
        store.AddPending(c.added);
        ASSERT_EQ(store.pendingMap.size(), 1u) << c.what;
        const auto& group = store.pendingMap.at(9);
        EXPECT_EQ(group.size(), c.groupSize) << c.what;
        EXPECT_EQ(group[0].size, c.firstSize) << c.what;
    }
    FileNodeStore store;
    // One byte over maxPendingSize the record is not kept; exactly at the limit it is, so one
    // stays.
    store.AddPending(Node(1, 0, "huge", 0, FileNodeStore::maxPendingSize + 1));
    store.AddPending(Node(2, 0, "limit", 0, FileNodeStore::maxPendingSize));
    EXPECT_EQ(store.PendingCount(), 1u);
}

TEST(FileNodeStore, BuildPathWalksParentsAndMarksDeleted)
{
    FileNodeStore store;
    store.AddNode(Node(5, 5, "")); // the root is its own parent
    store.AddNode(Node(10, 5, "Users", 1));
    store.AddNode(Node(11, 10, "anna"));
    // The walk goes photo.jpg, anna (11), Users (10, deleted), then stops at 5, which names
    // itself; its empty name adds nothing, and the deleted folder on the way gives state 1.
    auto [state, last, path] = store.BuildPath(Node(20, 11, "photo.jpg"));
    EXPECT_EQ(path, "Users\\anna\\photo.jpg");
    EXPECT_EQ(state, 1); // under a deleted folder
    EXPECT_EQ(last, 5u);

    // The node's own deletedState 2 is what comes back, though its chain still passes the deleted
    // Users.
    std::tie(state, last, path) = store.BuildPath(Node(21, 11, "keep.txt", 2));
    EXPECT_EQ(state, 2);
    // Parent 99 is not stored, so the path is the name alone and the last id is 99.
    std::tie(state, last, path) = store.BuildPath(Node(22, 99, "lost.txt"));
    EXPECT_EQ(path, "lost.txt");
    EXPECT_EQ(last, 99u);
    // An empty name gives "Unknown" and last id 0.
    std::tie(state, last, path) = store.BuildPath(Node(23, 11, ""));
    EXPECT_EQ(path, "Unknown");
    EXPECT_EQ(last, 0u);
}

TEST(FileNodeStore, BuildPathIsBoundedOnCyclesAndDeepTrees)
{
    FileNodeStore store;
    store.AddNode(Node(1, 2, "A"));
    store.AddNode(Node(2, 3, "B"));
    store.AddNode(Node(3, 1, "C"));
    // The walk goes 1, 2, 3 and stops on meeting 1 again, so each folder appears once.
    auto [state, last, path] = store.BuildPath(Node(50, 1, "f"));
    EXPECT_EQ(path, "C\\B\\A\\f");
    EXPECT_EQ(last, 1u); // ended where the chain came back

    FileNodeStore deep;
    const uint32_t depth = 20000;
    // Ids 1 to 20000 each sit under the one before; id 1's parent 0 is not stored, so the walk
    // ends there with last id 0, after 20000 "d" components and their separators, 40000 bytes,
    // then "leaf.bin".
    for (uint32_t id = 1; id <= depth; ++id)
        deep.AddNode(Node(id, id - 1, "d"));
    std::tie(state, last, path) = deep.BuildPath(Node(depth + 1, depth, "leaf.bin"));
    EXPECT_EQ(path.size(), depth * 2 + 8); // every component, never cut at 259 bytes
    EXPECT_EQ(path.substr(path.size() - 9), "\\leaf.bin");
    EXPECT_EQ(last, 0u);
}

TEST(FileNodeStore, TakeResolvedAndTakeAll)
{
    FileNodeStore store;
    store.startId = 5;
    store.rootId = 5;
    store.AddNode(Node(5, 5, "root"));
    store.AddNode(Node(10, 5, "docs"));
    store.AddPending(Node(20, 10, "a.txt"));
    store.AddPending(Node(21, 10, "b.txt"));
    store.AddPending(Node(22, 77, "orphan.txt"));

    // A limit of 1 hands out one of the two resolvable entries; 0 takes the remaining resolvable
    // one, leaving the orphan under 77.
    auto one = store.TakeResolvedNodes(1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(store.PendingCount(), 2u);
    auto rest = store.TakeResolvedNodes(0);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].first.substr(0, 10), "root\\docs\\");
    EXPECT_EQ(rest[0].second.pathState, 0);

    // TakeAllNodes also returns an entry whose walk never reached the root, here orphan.txt with
    // its bare name and pathState 1, without removing it.
    auto all = store.TakeAllNodes();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].first, "orphan.txt");
    EXPECT_EQ(all[0].second.pathState, 1);
    EXPECT_EQ(store.PendingCount(), 1u); // TakeAllNodes leaves the map as it is
    store.ClearPending();
    EXPECT_EQ(store.PendingCount(), 0u);
}

// Two entries naming one id (a first cluster two deleted files shared), one
// under a folder not yet met: taking the first leaves the second pending.
TEST(FileNodeStore, TakeResolvedLeavesTheGroupsUnresolvedEntries)
{
    FileNodeStore store;
    store.startId = 5;
    store.rootId = 5;
    store.AddNode(Node(5, 5, "root"));
    store.AddNode(Node(10, 5, "docs"));
    store.AddPending(Node(30, 10, "a.jpg", 1));
    store.AddPending(Node(30, 77, "b.jpg", 1));

    // Only a.jpg's chain reaches the root; b.jpg, with the same id but under the unstored 77,
    // stays in its group until folder 77 is added.
    auto resolved = store.TakeResolvedNodes(0);
    ASSERT_EQ(resolved.size(), 1u);
    EXPECT_EQ(resolved[0].second.name, "a.jpg");
    ASSERT_EQ(store.PendingCount(), 1u);
    store.AddNode(Node(77, 5, "later"));
    resolved = store.TakeResolvedNodes(0);
    ASSERT_EQ(resolved.size(), 1u);
    EXPECT_EQ(resolved[0].first, "root\\later\\b.jpg");
    EXPECT_EQ(store.PendingCount(), 0u);
}

TEST(FileNodeStore, HandsOutDeepCopies)
{
    FileNodeStore store;
    FileNode node = Node(3, 0, "name.bin", 0, 10, {{512, 5}, {2048, 5}});
    store.AddPending(node);
    // Editing the caller's node after AddPending, or the taken copy after TakeAllNodes, must leave
    // the stored record unchanged.
    node.name[0] = 'X';
    node.runs[0].offset = 1;
    auto taken = store.TakeAllNodes();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].second.name, "name.bin");
    EXPECT_EQ(taken[0].second.runs[0].offset, 512u);
    taken[0].second.runs[1].length = 99;
    EXPECT_EQ(store.pendingMap.at(3)[0].runs[1].length, 5u);
}

TEST(FileNodeStore, ConcurrentAddAndTake)
{
    FileNodeStore store;
    std::vector<std::thread> threads;
    for (uint32_t t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (uint32_t i = 0; i < 300; ++i) {
                // Thread id ranges lie 10000 apart, so their 300 ids never collide; each thread's
                // first node has parent 0.
                store.AddNode(Node(t * 10000 + i + 1, i ? t * 10000 + i : 0, "n"));
                store.AddPending(Node(t * 10000 + i + 1, t * 10000 + i, "f"));
            }
        });
    size_t taken = 0;
    for (int i = 0; i < 50; ++i)
        taken += store.TakeResolvedNodes(0).size();
    for (auto& t : threads)
        t.join();
    taken += store.TakeResolvedNodes(0).size();
    taken += store.TakeAllNodes().size();
    // Takes during and after the adds, plus the remainder TakeAllNodes returns, must add up to all
    // 1200 pending records, none lost or given twice.
    EXPECT_EQ(taken, 1200u);
}

// A parent reference carries the sequence number its folder had; a folder
// record that carries another was reused, and the walk ends below it.
TEST(FileNodeStore, ParentWhoseSequenceDiffersEndsThePath)
{
    FileNodeStore store(5);
    store.startId = 5;
    store.AddNode(Node(5, 5, "root", 0, 0, {}));
    FileNode pictures = Node(64, 5, "Pictures", 0, 0, {}); // took Temp's record
    pictures.sequence = 2;
    pictures.parentSequence = 5;
    store.AddNode(pictures);
    FileNode sub = Node(68, 64, "sub", 1, 0, {}); // Temp's subfolder, deleted
    sub.sequence = 1;
    sub.parentSequence = 1;
    store.AddNode(sub);

    struct Case {
        const char* what;
        uint32_t parent;
        uint16_t parentSequence;
        uint64_t lastId;
        const char* path;
    };
    // Pictures has sequence 2 and sub has 1. A reference carrying 2 matches, and the walk reaches
    // root 5; one carrying 1 stops at once with reusedParentId and the bare name; 0 is not
    // checked. From sub (matching 1) the walk adds "sub", then sub's parentSequence 1 mismatches
    // Pictures' 2 and stops.
    const Case cases[] = {
        {"the folder's own file", 64, 2, 5, "root\\Pictures\\f.bin"},
        {"a file of the folder before it", 64, 1, FileNodeStore::reusedParentId, "f.bin"},
        {"a reference without a number checks nothing", 64, 0, 5, "root\\Pictures\\f.bin"},
        {"below a subfolder of the folder before", 68, 1, FileNodeStore::reusedParentId, "sub\\f.bin"},
    };
    for (const auto& c : cases) {
        FileNode file = Node(90, c.parent, "f.bin", 1);
        file.parentSequence = c.parentSequence;
        const auto [state, lastId, path] = store.BuildPath(file);
        EXPECT_EQ(lastId, c.lastId) << c.what;
        EXPECT_EQ(path, c.path) << c.what;
        store.AddPending(file);
        const auto all = store.TakeAllNodes();
        ASSERT_EQ(all.size(), 1u);
        // A walk that ended at root 5 gives underRootState; one stopped at a reused folder gives
        // lostState.
        EXPECT_EQ(all[0].second.pathState, c.lastId == 5 ? store.underRootState : store.lostState) << c.what;
        store.ClearPending();
    }
}
