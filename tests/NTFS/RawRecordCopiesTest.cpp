// File records the raw search finds outside the $MFT that are not files of
// the volume: an old copy of a record still in use (a moved $MFT, a
// defragmenter's leftovers) repeats a live file and is no deleted one.
#include "NTFS/NtfsImage.h"
#include "support/OneOwner.h"
#include "support/ProbeOutput.h"
#include "support/TaggedFiles.h"
#include "support/TempDir.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using TestSupport::Quote;
using TestSupport::RunOrFail;

constexpr uint64_t clusterSize = 4096;
constexpr uint64_t freeCluster = 3000; // 11.7 MiB into the 16 MiB volume

std::string Inode(const std::string& image, const std::string& path)
{
    const auto files = NtfsImage::ListFiles(image);
    const auto it = files.find(path);
    EXPECT_NE(it, files.end()) << path;
    return it == files.end() ? "0" : std::to_string(it->second);
}

std::vector<TestSupport::ListedFile> Scan(const std::string& image)
{
    std::string output;
    EXPECT_EQ(TestSupport::RunCommand(TestSupport::ImagesOnlyEnvironment(image) + TestSupport::ProbePath() +
                                          " scan --disk 0 --volume 0 2>/dev/null",
                                      &output),
              0);
    const auto lines = TestSupport::ParseJsonLines(output);
    TestSupport::ExpectOneOwnerPerByte(lines);
    std::vector<TestSupport::ListedFile> files;
    for (const auto& line : lines)
        if (line.contains("runs") && line["kind"] == "NtfsFile")
            files.push_back(TestSupport::Listed(line));
    return files;
}

}

TEST(RawRecordCopies, AnOldCopyOfALiveRecordInFreeSpaceIsNoDeletedFile)
{
    REQUIRE_NTFS_TOOLS();
    TestSupport::TempDir dir;
    TestSupport::WriteTaggedFile(dir / "photo.bin", 1, 48 * 1024);
    const std::string image = dir / "ntfs.img";
    NtfsImage::Make(image, 16, "-c 4096",
                    "mkdir \"$M/Docs\" && cp " + Quote(dir / "photo.bin") + " \"$M/Docs/photo.bin\" && sync");
    ASSERT_FALSE(HasFatalFailure());

    // The live record, copied where the bitmap says nothing lies.
    const std::string inode = Inode(image, "Docs/photo.bin");
    const std::string mft = NtfsImage::Icat(image, 0);
    const uint64_t number = std::stoull(inode);
    ASSERT_GE(mft.size(), (number + 1) * 1024);
    const std::string record = mft.substr(number * 1024, 1024);
    ASSERT_EQ(record.substr(0, 4), "FILE");
    std::string status;
    TestSupport::RunCommand("blkstat " + Quote(image) + " " + std::to_string(freeCluster), &status);
    ASSERT_NE(status.find("Not Allocated"), std::string::npos) << status;
    {
        std::fstream out(image, std::ios::in | std::ios::out | std::ios::binary);
        out.seekp(static_cast<std::streamoff>(freeCluster * clusterSize));
        out.write(record.data(), static_cast<std::streamsize>(record.size()));
        ASSERT_TRUE(out.good());
    }

    const auto files = Scan(image);
    int live = 0, copies = 0;
    for (const auto& file : files) {
        if (file.nodeId != number)
            continue;
        (file.deletedState == 0 ? live : copies) += 1;
        if (file.deletedState != 0)
            ADD_FAILURE() << file.path << " listed again as deleted, data state " << int(file.dataState);
    }
    EXPECT_EQ(live, 1);
    EXPECT_EQ(copies, 0);
}
