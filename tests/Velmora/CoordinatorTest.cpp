/*
 * Exercises the coordinator DataRecoveryMultiImpl and the per-volume VelmoraContainer against
 * FakeEngines. Disk supplies volume records, MakeFactory builds engines that follow a script of
 * progress steps or a throw, Trace counts the engine calls and the paths they received, and Events
 * records every callback. A full scan gives each held volume a structure pass and then a raw pass,
 * folds the progress into one rising value held below 1.0, reports each exception as ScanFailed
 * with an error code, and ends with a single ScanFinished. Further tests cover engine choice by
 * file system name, records that cannot be built, scans of paths and recycle bins, and recovery of
 * files singly and in lists.
 */
#include "Velmora/DataRecoveryMultiImpl.h"
#include "DataRecovery/Exceptions.h"
#include "Velmora/FakeEngines.h"
#include "Velmora/VelmoraContainer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

using namespace FakeEngines;

namespace {

// Keeps only scan progress events. This relies on the scan progress kinds having values no greater
// than DeepScanProgress.
std::vector<double> OverallProgress(Events& events)
{
    std::vector<double> values;
    for (const auto& e : events.All())
        if (e.kind <= DeepScanProgress)
            values.push_back(e.progress);
    return values;
}

// Every operation must end with exactly one ScanFinished, as its last event, with progress 1.0.
void ExpectEndsWithOneFinished(Events& events)
{
    const auto all = events.All();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back().kind, ScanFinished);
    EXPECT_EQ(all.back().progress, 1.0);
    EXPECT_EQ(events.OfKind(ScanFinished).size(), 1u);
}

}

TEST(Coordinator, MultiVolumeScanRisesMonotonicallyBelowOneAndFinishesOnce)
{
    Disk disk({"NTFS", "FAT32", "EXFAT"});
    Trace trace;
    Events events;
    std::map<uint8_t, VolumeScript> scripts;
    // Volume 1's structure scan reports 0.5 and then throws. FAT32Exception maps to code 5, as
    // checked below.
    scripts[1].structure.fail = [] { throw Exceptions::FAT32Exception("bad FAT"); };
    scripts[1].structure.progress = {0.5};
    DataRecoveryMultiImpl engine(disk.Records(), events.Callback(), TestOptions(MakeFactory(scripts, trace)));
    ASSERT_EQ(engine.HeldContainers(), 3u);
    // The fake volumes are 64 KiB each, so three of them total 196608 bytes.
    EXPECT_EQ(engine.TotalScanSize(), 3u * 64 * 1024);

    // Start still returns 0 although volume 1 failed, because the failure travels only as an
    // event.
    EXPECT_EQ(engine.Start(), 0);

    const auto values = OverallProgress(events);
    ASSERT_GT(values.size(), 10u);
    for (size_t i = 1; i < values.size(); ++i)
        EXPECT_GE(values[i], values[i - 1]) << "at " << i;
    for (double v : values)
        EXPECT_LT(v, 1.0);
    // The last raw step of the last volume reaches the top and is held just below it.
    EXPECT_DOUBLE_EQ(values.back(), 0.999999);

    const auto failed = events.OfKind(ScanFailed);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].volIndex, 1);
    EXPECT_EQ(failed[0].errorCode, 5);
    EXPECT_EQ(trace.structureCalls, 3);
    EXPECT_EQ(trace.rawCalls, 3); // a failed structure scan still gets its raw pass
    // ... and its failure is reported after that raw pass, before the next volume.
    const auto all = events.All();
    // failedAt and firstOfVolume2 start at all.size(), so a missing event makes the ordering
    // checks fail. firstOfVolume2 keeps only the first match.
    size_t failedAt = all.size(), lastRawOfVolume1 = 0, firstOfVolume2 = all.size();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].kind == ScanFailed)
            failedAt = i;
        if (all[i].kind == RawScanProgress && all[i].volIndex == 1)
            lastRawOfVolume1 = i;
        if (all[i].kind <= DeepScanProgress && all[i].volIndex == 2 && firstOfVolume2 == all.size())
            firstOfVolume2 = i;
    }
    EXPECT_GT(lastRawOfVolume1, 0u);
    EXPECT_GT(failedAt, lastRawOfVolume1);
    EXPECT_LT(failedAt, firstOfVolume2);
    ExpectEndsWithOneFinished(events);
}

TEST(Coordinator, ContainerRescalesEngineProgressInAFullScanOnly)
{
    Disk disk({"NTFS"});
    Trace trace;
    Events events;
    std::map<uint8_t, VolumeScript> scripts;
    scripts[0].structure.progress = {0.5};
    scripts[0].raw.progress = {0.5};
    VelmoraContainer container(disk.Record(0), events.Callback(), MakeFactory(scripts, trace));
    container.Start();
    auto values = events.All();
    ASSERT_EQ(values.size(), 3u); // start marker, structure step, raw step
    EXPECT_DOUBLE_EQ(values[1].progress, 0.05);
    // In a full scan the structure pass takes the first tenth and the raw pass the remaining nine
    // tenths. A structure step of 0.5 becomes 0.5 × 0.1 = 0.05, and a raw step of 0.5 becomes 0.1
    // + 0.5 × 0.9 = 0.55.
    EXPECT_DOUBLE_EQ(values[2].progress, 0.55);

    Events pathEvents;
    VelmoraContainer second(disk.Record(0), pathEvents.Callback(), MakeFactory(scripts, trace));
    // A scan from a path gives only one step after the start marker, and its 0.5 is passed through
    // unscaled.
    second.Start(std::string("V0:\\docs"));
    values = pathEvents.All();
    ASSERT_EQ(values.size(), 2u);
    EXPECT_DOUBLE_EQ(values[1].progress, 0.5);
}

TEST(Coordinator, EngineChoiceByFileSystemName)
{
    struct Case {
        const char* name;
        std::optional<FileSystemEngineKind> kind;
    };
    // Names are matched exactly and case-sensitively, so exFAT and ntfs get no engine, and neither
    // does an empty name. A name holding both FAT32 and NTFS picks NTFS.
    const Case cases[] = {
        {"NTFS", FileSystemEngineKind::NTFS},   {"FAT32", FileSystemEngineKind::FAT32},
        {"EXFAT", FileSystemEngineKind::ExFAT}, {"exFAT", std::nullopt},
        {"FAT32 NTFS", FileSystemEngineKind::NTFS}, {"ntfs", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseFileSystemEngine(c.name), c.kind) << c.name;
}

TEST(Coordinator, EachExceptionTypeBecomesItsCodeAndTheScanGoesOn)
{
    struct Case {
        std::function<void()> thrower;
        int code;
    };
    // Codes by exception type: NTFSException 3, DiskException 7, DiskDisconnectedException 8,
    // ProcessControllerException 14, ThreadException 15, ExceptionCommon with this message 16, and
    // a plain std::runtime_error 17.
    const std::vector<Case> cases = {
        {[] { throw Exceptions::NTFSException("x"); }, 3},
        {[] { throw Exceptions::DiskException("x"); }, 7},
        {[] { throw Exceptions::DiskDisconnectedException("x"); }, 8},
        {[] { throw Exceptions::ProcessControllerException("x"); }, 14},
        {[] { throw Exceptions::ThreadException("x"); }, 15},
        {[] { throw Exceptions::ExceptionCommon("No supported filesystem found for data recovery."); }, 16},
        {[] { throw std::runtime_error("x"); }, 17},
    };
    std::vector<std::string> names(cases.size(), "NTFS");
    names.push_back("NTFS"); // a last, healthy volume
    Disk disk(names);
    Trace trace;
    Events events;
    std::map<uint8_t, VolumeScript> scripts;
    for (size_t i = 0; i < cases.size(); ++i)
        scripts[static_cast<uint8_t>(i)].raw.fail = cases[i].thrower;
    DataRecoveryMultiImpl engine(disk.Records(), events.Callback(), TestOptions(MakeFactory(scripts, trace)));
    engine.Start();
    const auto failed = events.OfKind(ScanFailed);
    ASSERT_EQ(failed.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(failed[i].volIndex, i);
        EXPECT_EQ(failed[i].errorCode, cases[i].code) << i;
        // A failed volume reports its own event with progress 1.0.
        EXPECT_EQ(failed[i].progress, 1.0);
    }
    // Every raw pass ran, including the healthy last one, so no exception ended the whole scan.
    EXPECT_EQ(trace.rawCalls, static_cast<int>(names.size()));
    ExpectEndsWithOneFinished(events);
}

TEST(Coordinator, DefaultFactoryScansEveryVolume)
{
    Disk disk({"NTFS", "vfat"});
    Events events;
    // The library's own factory: the NTFS engine fails on a volume that holds
    // no NTFS; the volume without a known file system gets the raw search alone.
    DataRecoveryMultiImpl engine(disk.Records(), events.Callback(), TestOptions(EngineFactory::Default()));
    ASSERT_EQ(engine.HeldContainers(), 2u);
    // An empty MissingEngine means a file system engine was found for volume 0.
    EXPECT_EQ(engine.FindContainer(0, 0)->MissingEngine(), "");
    engine.Start();
    const auto failed = events.OfKind(ScanFailed);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].volIndex, 0);
    // Code 3 is the NTFS exception raised by the real NTFS engine on volume 0.
    EXPECT_EQ(failed[0].errorCode, 3);
    EXPECT_FALSE(events.OfKind(StructureScanProgress).empty());
    ExpectEndsWithOneFinished(events);

    // Started directly rather than through the coordinator, the container lets the exception out
    // instead of turning it into a code.
    EXPECT_THROW(engine.FindContainer(0, 0)->Start(), Exceptions::NTFSException);
    EXPECT_EQ(engine.FindContainer(0, 1)->Start(), 0); // the raw search alone
    // A scan from a path on a volume without an engine is code 16 as before.
    Events pathEvents;
    DataRecoveryMultiImpl second(disk.Records(), pathEvents.Callback(), TestOptions(EngineFactory::Default()));
    second.Start(std::vector<ScanPathInfo>{{0, 1, "V1:\\"}});
    ASSERT_EQ(pathEvents.OfKind(ScanFailed).size(), 1u);
    EXPECT_EQ(pathEvents.OfKind(ScanFailed)[0].errorCode, 16);
}

TEST(Coordinator, VolumesThatFailToBuildReportScanFailedWithTheBuildCode)
{
    Disk disk({"NTFS", "NTFS"});
    auto records = disk.Records();
    DiskAndVolumeInfo unknown = disk.Record(1);
    unknown.volIndex = 7;
    // unknown keeps a valid length but is shifted by 512 bytes, while reversed ends before it
    // starts. Neither can be built into a container.
    unknown.startOffset += 512; // no volume of the table lies there
    unknown.endOffset += 512;
    DiskAndVolumeInfo reversed = disk.Record(0);
    reversed.volIndex = 8;
    reversed.endOffset = reversed.startOffset - 1;
    records.push_back(unknown);
    records.push_back(reversed);

    Trace trace;
    Events events;
    std::atomic<int> sleeps{0};
    // sleeps is handed to the options so the test can count the waits between build attempts.
    DataRecoveryMultiImpl engine(records, events.Callback(), TestOptions(MakeFactory({}, trace), &sleeps));
    EXPECT_EQ(engine.HeldContainers(), 2u);
    EXPECT_EQ(sleeps, 6); // three attempts per failing record, each followed by the 5 s wait

    engine.Start();
    auto failed = events.OfKind(ScanFailed);
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[0].volIndex, 7);
    EXPECT_EQ(failed[0].errorCode, 7);
    EXPECT_EQ(failed[1].volIndex, 8);
    // Both records that could not be built report code 7, the code a DiskException gets.
    EXPECT_EQ(failed[1].errorCode, 7);
    ExpectEndsWithOneFinished(events);

    Events rowEvents;
    DataRecoveryMultiImpl rows(records, rowEvents.Callback(), TestOptions(MakeFactory({}, trace)));
    // The rows name volume 7, which failed to build, then healthy volume 0, then disk 3, which no
    // record names.
    rows.Start(std::vector<ScanPathInfo>{{0, 7, "x"}, {0, 0, "V0:\\"}, {3, 3, "none"}});
    failed = rowEvents.OfKind(ScanFailed);
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[0].errorCode, 7);
    EXPECT_EQ(failed[1].diskIndex, 3);
    EXPECT_EQ(failed[1].errorCode, 1); // never selected at all
    ExpectEndsWithOneFinished(rowEvents);
}

TEST(Coordinator, IdentityLookupNeverOpensAnotherPartition)
{
    Disk disk({"NTFS", "FAT32"});
    // The caller's list is stale: position 0 now names the second partition's range.
    DiskAndVolumeInfo stale = disk.Record(1);
    stale.volIndex = 0;
    Trace trace;
    VelmoraContainer container(stale, [](const DataRecoveryInfo&) {}, MakeFactory({}, trace));
    // The container goes by the record's offset, so it reports FAT32 and not the NTFS volume that
    // index 0 originally named.
    EXPECT_EQ(container.GetVolumeRecord().fileSystem, "FAT32");
    EXPECT_EQ(container.GetVolumeRecord().offset, stale.startOffset);
}

TEST(Coordinator, ScanWithRowsAndRecycleBinUseVolumeShares)
{
    Disk disk({"NTFS", "NTFS"});
    Trace trace;
    Events events;
    DataRecoveryMultiImpl engine(disk.Records(), events.Callback(), TestOptions(MakeFactory({}, trace)));
    engine.ScanRecycleBin();
    // Each volume's recycle bin is scanned as a path built from its volume index, in volume order.
    EXPECT_EQ(trace.paths, (std::vector<std::string>{"V0:\\$RECYCLE.BIN", "V1:\\$RECYCLE.BIN"}));
    auto values = OverallProgress(events);
    ASSERT_FALSE(values.empty());
    EXPECT_DOUBLE_EQ(values.back(), 0.999999);
    // values.size() / 2 - 1 is the first volume's last event only because both identical volumes
    // emit the same number of events.
    EXPECT_DOUBLE_EQ(values[values.size() / 2 - 1], 0.5); // first volume done: half
    ExpectEndsWithOneFinished(events);
}

TEST(Coordinator, EmptySelectionReportsOnlyTheEnd)
{
    Events events;
    // With no records, the only event is the final ScanFinished.
    DataRecoveryMultiImpl engine({}, events.Callback(), TestOptions(EngineFactory::Default()));
    engine.Start();
    ASSERT_EQ(events.Count(), 1u);
    EXPECT_EQ(events.All()[0].kind, ScanFinished);
}

TEST(Coordinator, RecoveryOfMissingPairOrForeignRecordFails)
{
    Disk disk({"NTFS"});
    Trace trace;
    Events events;
    DataRecoveryMultiImpl engine(disk.Records(), events.Callback(), TestOptions(MakeFactory({}, trace)));

    DataRun run{0, 512};
    auto file = MakeDataRecoveryInfo(NtfsFile);
    file.diskIndex = 0;
    file.volIndex = 3;
    file.fileSize = 512;
    file.runs = &run;
    file.runCount = 1;
    file.path = "a.txt";
    file.pathLength = 5;
    // Volume 3 is not on this disk, so recovery fails with code 1, sends one RecoverFailed and no
    // RecoverDone.
    EXPECT_EQ(engine.RecoverData("/nonexistent", file), 1);
    ASSERT_EQ(events.OfKind(RecoverFailed).size(), 1u);
    EXPECT_EQ(events.OfKind(RecoverFailed)[0].errorCode, 1);
    EXPECT_TRUE(events.OfKind(RecoverDone).empty());

    char buffer[16];
    size_t size = sizeof buffer;
    EXPECT_EQ(engine.RecoverToMemory(buffer, &size, file), 1);

    file.volIndex = 0;
    // With a valid pair, a null size pointer is rejected with 17.
    EXPECT_EQ(engine.RecoverToMemory(buffer, nullptr, file), 17);
    // Kinds that are not a found file, including out-of-range values such as 200, give 17 from
    // both recovery calls.
    for (uint32_t kind : {0u, 3u, 5u, 7u, 12u, 200u}) {
        auto wrong = file;
        wrong.kind = kind;
        EXPECT_EQ(engine.RecoverData("/nonexistent", wrong), 17) << kind;
        EXPECT_EQ(engine.RecoverToMemory(buffer, &size, wrong), 17) << kind;
    }
    auto noRuns = file;
    noRuns.runs = nullptr;
    // A file with no runs also gives 17.
    EXPECT_EQ(engine.RecoverToMemory(buffer, &size, noRuns), 17);
}

TEST(Coordinator, ListRecoveryReportsEachFailureAndGoesOn)
{
    Disk disk({"NTFS"});
    Trace trace;
    Events events;
    TestSupport::TempDir out;
    DataRecoveryMultiImpl engine(disk.Records(), events.Callback(), TestOptions(MakeFactory({}, trace)));

    DataRun run{0, 512};
    std::vector<DataRecoveryInfo> files;
    // Files 0 and 3 are good, file 1 names missing volume 9 (code 1), and file 2 is given a
    // non-file kind just below (code 17).
    for (uint8_t vol : {0, 9, 0, 0}) {
        auto file = MakeDataRecoveryInfo(NtfsFile);
        file.volIndex = vol;
        file.fileSize = 512;
        file.runs = &run;
        file.runCount = 1;
        file.path = "a.txt";
        file.pathLength = 5;
        files.push_back(file);
    }
    files[2].kind = RecoverDone; // not a found file

    const int code = engine.RecoverData(out.Path().string(), files);
    const auto failed = events.OfKind(RecoverFailed);
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[0].errorCode, 1);
    // A failure's progress counts the files handled before it, so the second file reports 1 of 4
    // and the third 2 of 4.
    EXPECT_DOUBLE_EQ(failed[0].progress, 1.0 / 4.0);
    EXPECT_EQ(failed[1].errorCode, 17);
    EXPECT_DOUBLE_EQ(failed[1].progress, 2.0 / 4.0);
    EXPECT_EQ(code, 1); // the first failure's code; every file had its turn
    const auto progress = events.OfKind(RecoverProgress);
    // The last progress event reports the 512 bytes of the fourth file.
    EXPECT_EQ(progress.back().value, 512u);
    EXPECT_TRUE(std::filesystem::exists(out.Path() / "a.txt"));
    // Both good files are named a.txt, so the second is written as a0.txt instead of overwriting
    // the first.
    EXPECT_TRUE(std::filesystem::exists(out.Path() / "a0.txt"));
    // One RecoverDone still closes the list, although two files failed.
    ASSERT_EQ(events.OfKind(RecoverDone).size(), 1u);
}

// A stop during a list ends it with 14 at the next file; a stop asked before
// the list began is cleared by the list's own start.
TEST(Coordinator, StopDuringListRecoveryEndsItWithCode14)
{
    Disk disk({"NTFS"});
    Trace trace;
    Events events;
    // engine is set only after construction, so the callback, which captures it by reference, can
    // reach SetStop without using the object before it exists.
    DataRecoveryMultiImpl* engine = nullptr;
    auto record = events.Callback();
    DataRecoveryMultiImpl owned(disk.Records(), [&](const DataRecoveryInfo& info) {
        record(info);
        // Asks for a stop once the first file has written all 512 of its bytes.
        if (info.kind == RecoverProgress && info.value == 512 && engine)
            engine->SetStop(1);
    }, TestOptions(MakeFactory({}, trace)));
    engine = &owned;
    DataRun run{0, 512};
    auto file = OneRunFile(run);
    TestSupport::TempDir out;
    owned.SetStop(1);
    EXPECT_EQ(owned.RecoverData(out.Path().string(), std::vector<DataRecoveryInfo>{file, file, file}), 14);
    ASSERT_EQ(events.OfKind(RecoverFailed).size(), 1u);
    EXPECT_EQ(events.OfKind(RecoverFailed)[0].errorCode, 14);
    // The stop is seen at the second file, when one file of three is done, so the progress is 1/3.
    EXPECT_DOUBLE_EQ(events.OfKind(RecoverFailed)[0].progress, 1.0 / 3.0);
    EXPECT_TRUE(events.OfKind(RecoverDone).empty());
}

TEST(Coordinator, TwoRecordsWithOnePairKeepTheLaterContainer)
{
    Disk disk({"NTFS"});
    Trace trace;
    Events events;
    auto records = disk.Records();
    // The same record twice counts as two containers but is held once, while the total size still
    // counts both records.
    records.push_back(records[0]);
    DataRecoveryMultiImpl engine(records, events.Callback(), TestOptions(MakeFactory({}, trace)));
    EXPECT_EQ(engine.ContainerCount(), 2u);
    EXPECT_EQ(engine.HeldContainers(), 1u);
    EXPECT_EQ(engine.TotalScanSize(), 2u * 64 * 1024);
}

TEST(Coordinator, EmptyCallbackNeverThrowsOutOfTheInterface)
{
    Disk disk({"NTFS"});
    Trace trace;
    // A default-constructed callback is empty, and every call below must still return its usual
    // code instead of throwing.
    DataRecoveryMultiImpl engine(disk.Records(), DataRecoveryCallback(), TestOptions(MakeFactory({}, trace)));
    EXPECT_EQ(engine.Start(), 0);
    EXPECT_EQ(engine.Start(std::vector<ScanPathInfo>{{0, 0, "V0:\\"}, {0, 9, "x"}}), 0);
    EXPECT_EQ(engine.ScanRecycleBin(), 0);
    DataRun run{0, 512};
    auto file = OneRunFile(run);
    file.volIndex = 9;
    // Volume 9 is not on the disk, so both the single-file and the list form return 1.
    EXPECT_EQ(engine.RecoverData("/nonexistent", file), 1);
    EXPECT_EQ(engine.RecoverData("/nonexistent", std::vector<DataRecoveryInfo>{file}), 1);
}
