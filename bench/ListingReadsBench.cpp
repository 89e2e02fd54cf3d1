// Read calls of one device listing of a disk image holding one 64 GiB
// partition (sgdisk): an unknown one (Linux type, nothing formatted), the
// same with mkfs.ext4's volume in it, and a basic-data one with nothing in it
// (its type names a file system, so the far search runs). The near search
// alone is the unknown partition's listing less the ext4 one's: up to 2 x
// 2048 single-sector reads. Counted as syscr of /proc/self/io; no timing.
//   velmora-bench-listing [FOLDER]   (images are made in FOLDER, default /var/tmp, and removed)
#include "BenchSupport.h"

#include "Drive/LocalDiskListing.h"

#include <cstdio>
#include <string>

namespace {

uint64_t ListingReads(const std::string& image)
{
    Platform::SystemRoots roots;
    roots.includeMachineDisks = false;
    roots.diskImages = {image};
    const uint64_t before = BenchSupport::ProcessIoCounter("syscr");
    const auto rows = ListLocalDisksAndVolumes(roots);
    const uint64_t reads = BenchSupport::ProcessIoCounter("syscr") - before;
    if (rows.empty()) {
        std::fprintf(stderr, "%s: nothing listed\n", image.c_str());
        std::exit(1);
    }
    return reads;
}

void MakeDisk(const std::string& image, const std::string& type, bool ext4)
{
    const std::string quoted = "'" + image + "'";
    if (!BenchSupport::Run("rm -f " + quoted + " && truncate -s 65G " + quoted + " && sgdisk -o -n 1:2048:+64G -t 1:" +
                           type + " " + quoted + " >/dev/null") ||
        (ext4 && !BenchSupport::Run("mkfs.ext4 -q -F -E offset=1048576 " + quoted + " 64G"))) {
        std::fprintf(stderr, "cannot make %s (sgdisk, mkfs.ext4)\n", image.c_str());
        std::exit(1);
    }
}

}

int main(int argc, char** argv)
{
    BenchSupport::Arguments args(argc, argv, "velmora-bench-listing [FOLDER]");
    const std::string image = args.Text(1, "/var/tmp") + "/velmora-bench-listing.img";
    MakeDisk(image, "8300", false);
    const uint64_t unknown = ListingReads(image);
    MakeDisk(image, "8300", true);
    const uint64_t ext4 = ListingReads(image);
    MakeDisk(image, "0700", false);
    const uint64_t basicData = ListingReads(image);
    BenchSupport::Run("rm -f '" + image + "'");
    std::printf("read calls of one listing, 64 GiB partition\n");
    std::printf("  unknown, nothing formatted   %8llu\n", static_cast<unsigned long long>(unknown));
    std::printf("  near search alone            %8llu  (unknown less ext4; at most 4096)\n",
                static_cast<unsigned long long>(unknown - ext4));
    std::printf("  ext4 in it                   %8llu\n", static_cast<unsigned long long>(ext4));
    std::printf("  basic data, nothing in it    %8llu  (its type names a file system: far search)\n",
                static_cast<unsigned long long>(basicData));
    return 0;
}
