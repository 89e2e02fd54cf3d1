// Listings and look-ups from several threads at once: a look-up sees either
// the old table or the new one, never a half-built one.
#include "Disk/DiskTable.h"
#include "Drive/LocalDiskListing.h"
#include "support/DiskImages.h"
#include "support/FakeSystem.h"
#include "support/TempDir.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace TestSupport;

TEST(DiskTableConcurrency, ListingWhileEnginesLookUpVolumes)
{
    REQUIRE_TOOL("sfdisk");
    TempDir dir;
    FakeSystem sys;
    sys.AddDisk("sdb", "pci0000:00/usb1/1-1/1-1:1.0/host3/target3:0:0/3:0:0:0", 409600);
    sys.AddPartition("sdb", "sdb1", 1, 2048, 204800);
    sys.AddMount("sdb1", "/media/stick");
    const std::string image = dir / "disk.img";
    MakeSparseFile(image, 200 * MiB);
    // start=124928 is 2048 + 60 MiB / 512, so the second partition follows the first with no gap,
    // and the rest of the image from sector 247808 stays free.
    RunOrFail("printf 'label: dos\\nstart=2048, size=60MiB\\nstart=124928, size=60MiB\\n' | sfdisk -q " + Quote(image));
    auto roots = sys.Roots();
    roots.diskImages = {image};

    const auto rows = ListLocalDisksAndVolumes(roots);
    ASSERT_EQ(rows.size(), 4u); // the mounted volume, two partitions and the free space

    // Every thread shares these: readers stop once done turns true, and misses counts each look-up
    // that returns nothing, or a volume whose device path or offset differs from the row the first
    // listing gave.
    std::atomic<bool> done{false};
    std::atomic<int> misses{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) {
        readers.emplace_back([&] {
            while (!done) {
                for (const auto& row : rows) {
                    auto volume = DiskTable::FindVolume(row);
                    if (!volume || volume->devicePath != row.volumePath || volume->offset != row.startOffset)
                        ++misses;
                }
            }
        });
    }
    std::vector<std::thread> listers;
    for (int t = 0; t < 2; ++t)
        listers.emplace_back([&] {
            for (int i = 0; i < 10; ++i)
                EXPECT_EQ(ListLocalDisksAndVolumes(roots).size(), rows.size());
        });
    for (auto& lister : listers)
        lister.join();
    // done is set only after both listers have joined, so the readers overlap all twenty
    // relistings.
    done = true;
    for (auto& reader : readers)
        reader.join();
    // A single missing or wrong answer at any point during the relistings fails the test here.
    EXPECT_EQ(misses, 0);
}
