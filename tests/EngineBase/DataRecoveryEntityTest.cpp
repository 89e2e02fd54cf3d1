/*
 * Tests the shared recovery-engine base through a fake engine and the container built on it. It
 * covers read-ahead sizing from volume usage, scan flushing of pending nodes with the finish step
 * skipped on a nonzero structure result, and stopping mid-flush. It also checks how reported
 * records trim paths and run lists: a record carries at most 255 runs, while the engine keeps the
 * full list, which can be found by node id and path or through the container's RunsOf. RecoverRun
 * is checked to stop writing at the file size and to end its progress at 1.0.
 */
#include "EngineBase/DataRecoveryEntity.h"
#include "DataRecovery/Exceptions.h"
#include "Velmora/FakeEngines.h"
#include "Velmora/VelmoraContainer.h"
#include "Utils/BufferDataWriter.h"
#include "Drive/PartReader.h"

#include <gtest/gtest.h>

using namespace FakeEngines;

namespace {
// Builds a script with an empty progress list; every fake engine below is given one.
Script NoSteps()
{
    Script script;
    script.progress.clear();
    return script;
}
}

TEST(DataRecoveryEntity, ReadAheadSizeTable)
{
    // A 1 GiB volume length, shared by most cases.
    const uint64_t length = 1ull << 30;
    struct Case {
        uint64_t used, length, size;
    };
    // Each case is used bytes, volume length and expected read-ahead size: an empty volume gets
    // the largest size, a full or 95%-used one the smallest, and a half-used one a size in
    // between.
    const Case cases[] = {
        {0, length, 10485760},
        {length, length, 524288},
        {length / 100 * 95, length, 524288},
        {length / 2, length, 5242880},
        {length * 3, length, 524288}, // more in use than the volume holds: clamped, not wrapped
        {5, 0, 10485760},             // no length: the default
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadAheadSizeFor(c.used, c.length), c.size) << c.used << "/" << c.length;
}

TEST(DataRecoveryEntity, ScanFrameFlushesAndSkipsFinishOnError)
{
    Disk disk({"NTFS"});
    Trace trace;
    Events events;
    // The fake engine reads the first record of a one-volume NTFS disk and sends every report to
    // the event collector.
    FakeEngine engine(disk.Record(0), events.Callback(), NoSteps(), trace, 1000);
    auto& store = engine.GetNodeStore();
    // The fifth field is the node id (1 here); this node has one 10-byte run.
    store.AddPending(FileManagerSP::FileNode{"a", {{0, 10}}, 10, 0, 1, 0, 0, 0, 0});
    // A node with no runs, which the flush must not report.
    store.AddPending(FileManagerSP::FileNode{"empty", {}, 10, 0, 2, 0, 0, 0, 0});
    // A nonzero structure result is returned by Scan as is and the finish call is skipped, but the
    // pending nodes are still flushed.
    engine.structureResult = 3;
    EXPECT_EQ(engine.Scan(5), 3);
    EXPECT_EQ(engine.finishCalls, 0);
    ASSERT_EQ(events.OfKind(NtfsFile).size(), 1u); // the node without runs is not reported
    // The flush empties the pending store even on the error path.
    EXPECT_EQ(store.PendingCount(), 0u);

    // With a zero structure result, Scan returns 0 and the finish step runs exactly once.
    engine.structureResult = 0;
    EXPECT_EQ(engine.Scan(5), 0);
    EXPECT_EQ(engine.finishCalls, 1);

    EXPECT_THROW(engine.RecoverData("x", DataRecoveryInfo{}), Exceptions::ExceptionCommon);
}

TEST(DataRecoveryEntity, StopDuringFlushLeavesTheRestPending)
{
    Disk disk({"NTFS"});
    Trace trace;
    Events events;
    FakeEngine engine(disk.Record(0), events.Callback(), NoSteps(), trace, 1000);
    engine.GetNodeStore().AddPending(FileManagerSP::FileNode{"a", {{0, 10}}, 10, 0, 1, 0, 0, 0, 0});
    // Once a stop is requested, FlushNodes throws before reporting the node, so the node stays
    // pending.
    engine.SetStop(0);
    EXPECT_THROW(engine.FlushNodes(), Exceptions::ProcessControllerException);
    EXPECT_EQ(engine.GetNodeStore().PendingCount(), 1u);
}

TEST(DataRecoveryEntity, ReportedRecordCutsPathAtCharacterAndKeepsLongRunLists)
{
    Disk disk({"NTFS"});
    Trace trace;
    Events events;
    std::vector<std::string> paths;
    std::vector<std::vector<DataRun>> runLists;
    // Copies the path bytes and the run array the record points to, so every report can be checked
    // after the call returns.
    auto capture = [&](const DataRecoveryInfo& info) {
        paths.emplace_back(info.path, info.pathLength);
        runLists.emplace_back(info.runs, info.runs + info.runCount);
    };
    FakeEngine engine(disk.Record(0), capture, NoSteps(), trace, 1000);
    engine.lostPartitionFlag = 1;
    engine.lostPartitionNumber = 4;

    // 65534 ASCII bytes then a 3-byte character: the record may not end inside it.
    std::string path(65534, 'a');
    // The path is 65537 bytes; cutting at 65535 or 65536 would split the 3-byte character, so the
    // record keeps only the 65534 ASCII bytes before it.
    path += "\xe2\x82\xac";
    FileManagerSP::FileNode node{"x", {{0, 512}}, 512, 0, 1, 0, 0, 0, 0};
    engine.ReportFileNode(node, path, NtfsFile);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].size(), 65534u);

    // 300 scattered runs: the record carries 255, the engine keeps all 300.
    node.runs.clear();
    // Runs at i*8192 that are 4096 long leave 4096-byte gaps, so none merge: 300 separate runs,
    // more than a record's 255.
    for (uint64_t i = 0; i < 300; ++i)
        node.runs.push_back({i * 8192, 4096});
    engine.ReportFileNode(node, "frag.bin", NtfsFile);
    EXPECT_EQ(runLists[1].size(), 255u);
    // Looked up by the node id (1) and the reported path; only lists longer than a record are
    // kept.
    auto full = engine.FindFullRunList(1, "frag.bin");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->size(), 300u);

    // 300 runs that continue one another are one run.
    node.runs.clear();
    // Each run starts where the previous one ends, so all 300 merge into one run of 300 * 4096 =
    // 1228800 bytes.
    for (uint64_t i = 0; i < 300; ++i)
        node.runs.push_back({i * 4096, 4096});
    engine.ReportFileNode(node, "whole.bin", NtfsFile);
    ASSERT_EQ(runLists[2].size(), 1u);
    EXPECT_EQ(runLists[2][0].length, 300u * 4096);
    // The merged list fits in a record, so no full list is stored for it.
    EXPECT_FALSE(engine.FindFullRunList(1, "whole.bin"));
}

TEST(DataRecoveryEntity, ContainerHandsOutTheFullRunList)
{
    Disk disk({"NTFS"});
    Trace trace;
    std::vector<DataRun> fromContainer;
    // The callback calls back into the container, so the pointer is set right after construction,
    // before any report is made.
    VelmoraContainer* self = nullptr;
    auto capture = [&](const DataRecoveryInfo& info) {
        if (info.kind == NtfsFile)
            fromContainer = self->RunsOf(info);
    };
    VelmoraContainer container(disk.Record(0), capture, MakeFactory({}, trace));
    self = &container;
    // Node id 8; the 256 gapped runs added below are one more than a record holds, so RunsOf must
    // return the engine's list rather than the record's.
    FileManagerSP::FileNode node{"f", {}, 1 << 20, 0, 8, 0, 0, 0, 0};
    for (uint64_t i = 0; i < 256; ++i)
        node.runs.push_back({i * 8192, 4096});
    container.GetEngine()->ReportFileNode(node, "f", NtfsFile);
    EXPECT_EQ(fromContainer.size(), 256u);
}

// Two versions of one file (same record number and path, different runs),
// both too long for a record: each record gets its own full list back.
TEST(DataRecoveryEntity, TwoLongVersionsOfOneFileKeepTheirOwnRunLists)
{
    Disk disk({"NTFS"});
    Trace trace;
    std::vector<std::vector<DataRun>> carried;
    auto capture = [&](const DataRecoveryInfo& info) {
        if (info.kind == NtfsFile)
            carried.emplace_back(info.runs, info.runs + info.runCount);
    };
    VelmoraContainer container(disk.Record(0), capture, MakeFactory({}, trace));
    std::vector<std::vector<DataRun>> versions(2);
    // Version v shifts every run by v*4096, so both versions share id 8 and path "f" but have
    // disjoint offsets.
    for (uint64_t v = 0; v < 2; ++v) {
        FileManagerSP::FileNode node{"f", {}, 1 << 20, 0, 8, 0, 0, 0, 0};
        for (uint64_t i = 0; i < 300; ++i)
            node.runs.push_back({i * 8192 + v * 4096, 4096});
        versions[v] = node.runs;
        container.GetEngine()->ReportFileNode(node, "f", NtfsFile);
    }
    ASSERT_EQ(carried.size(), 2u);
    for (size_t v = 0; v < 2; ++v) {
        // Rebuilds each record from the runs it carried; RunsOf must return the full list of the
        // matching version, which the last offset checks.
        auto record = MakeDataRecoveryInfo(NtfsFile);
        record.nodeId = 8;
        record.path = "f";
        record.pathLength = 1;
        record.runs = carried[v].data();
        // The carried count is 255, which fits the 8-bit field.
        record.runCount = static_cast<uint8_t>(carried[v].size());
        const auto runs = container.RunsOf(record);
        ASSERT_EQ(runs.size(), 300u) << v;
        EXPECT_EQ(runs.back().offset, versions[v].back().offset) << v;
    }
}

TEST(DataRecoveryEntity, RecoverRunCutsAtFileSize)
{
    Disk disk({"NTFS"});
    Trace trace;
    Events events;
    FakeEngine engine(disk.Record(0), events.Callback(), NoSteps(), trace, 65536);
    const auto record = disk.Record(0);
    // Reads the first record's partition of the image, 65536 bytes long.
    engine.reader = std::make_shared<Utils::PartReader>(disk.ImagePath(), record.startOffset, 65536);
    std::vector<char> out(4096, 'z');
    Utils::BufferDataWriter writer(out.data(), out.size());
    // The arguments are the writer, the run, the bytes written so far and the file size: 0 + 3000
    // stays under 4000, so all 3000 are written.
    uint64_t written = engine.RecoverRun(&writer, {0, 3000}, 0, 4000);
    EXPECT_EQ(written, 3000u);
    // This run would reach 6000, so only 1000 bytes are written and the total stops at the
    // 4000-byte size.
    written = engine.RecoverRun(&writer, {8192, 3000}, written, 4000);
    EXPECT_EQ(written, 4000u);
    // Already at the size: the third run adds nothing.
    written = engine.RecoverRun(&writer, {16384, 3000}, written, 4000);
    EXPECT_EQ(written, 4000u);
    const auto progress = events.OfKind(RecoverProgress);
    ASSERT_FALSE(progress.empty());
    EXPECT_DOUBLE_EQ(progress.back().progress, 1.0);
    // The sparse image reads as zeros, and byte 4000 is still 'z', so nothing past the size was
    // written.
    EXPECT_EQ(out[0], 0); // bytes of the sparse image
    EXPECT_EQ(out[4000], 'z');

    std::vector<char> none(1);
    Utils::BufferDataWriter emptyWriter(none.data(), 0);
    // A file of size 0 gets no bytes, yet its progress still ends at 1.0.
    EXPECT_EQ(engine.RecoverRun(&emptyWriter, {0, 512}, 0, 0), 0u);
    EXPECT_DOUBLE_EQ(events.OfKind(RecoverProgress).back().progress, 1.0);
}

// A file that is not live is reported with no run past its size, whatever
// its volume's map knows: one of size 0 with none.
TEST(DataRecoveryEntity, NoFileNotLiveIsReportedWithRunsPastItsSize)
{
    Disk disk({"NTFS"});
    Trace trace;
    std::vector<std::vector<DataRun>> runLists;
    auto capture = [&](const DataRecoveryInfo& info) { runLists.emplace_back(info.runs, info.runs + info.runCount); };
    FakeEngine engine(disk.Record(0), capture, NoSteps(), trace, 1000);
    struct Case {
        uint64_t size;
        uint8_t deletedState;
        std::vector<std::pair<uint64_t, uint64_t>> reported;
    };
    // Cases: deleted (state 1) with size 0 keeps no runs; deleted with size 5000 keeps the first
    // 4096-byte run and trims the second to 5000 - 4096 = 904; live (state 0) keeps both runs
    // whole even at size 0.
    for (const auto& c : std::vector<Case>{{0, 1, {}},
                                          {5000, 1, {{4096, 4096}, {65536, 904}}},
                                          {0, 0, {{4096, 4096}, {65536, 4096}}}}) {
        FileManagerSP::FileNode node;
        node.name = "x";
        node.runs = {{4096, 4096}, {65536, 4096}};
        node.size = c.size;
        node.deletedState = c.deletedState;
        engine.ReportFileNode(node, "x", NtfsFile);
        ASSERT_FALSE(runLists.empty());
        std::vector<std::pair<uint64_t, uint64_t>> got;
        for (const auto& run : runLists.back())
            got.emplace_back(run.offset, run.length);
        // int{} makes the 8-bit state print as a number, not a character.
        EXPECT_EQ(got, c.reported) << "size " << c.size << ", deleted state " << int{c.deletedState};
    }
}
