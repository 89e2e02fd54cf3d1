/*
 * Builds and inspects FAT32 and exFAT test images by running mkfs.fat, mtools, mkfs.exfat,
 * losetup, exfat-fuse, sfdisk and dd, and by reading and patching raw bytes. Seeded pattern bytes
 * let a test rebuild any copied file exactly and compare it with what is read back.
 * MakeFragmentedFile chains pattern copies, an mdel and the FSInfo patch so mtools scatters the
 * last file. ExFatMount records in why whatever stops it and stays not ok. Finish unmounts before
 * detaching, and the destructor calls it.
 */
#include "FAT/FatImages.h"

#include "support/DiskImages.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

using namespace TestSupport;

namespace FatTest {

void MakeFat32Image(const std::string& image, uint64_t sizeMiB, const std::string& options)
{
    // mkfs.fat -C creates the file and fails if it already exists. Its block count is in 1 KiB
    // units, so 272 MiB becomes 278528.
    std::filesystem::remove(image);
    RunOrFail("mkfs.fat -C -F 32 " + options + " " + Quote(image) + " " + std::to_string(sizeMiB * 1024));
}

std::vector<uint8_t> PatternBytes(uint64_t size, uint32_t seed)
{
    // The same seed yields the same sequence, so equal (size, seed) calls give identical bytes.
    // Each byte is the low 8 bits of one 32-bit draw.
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(size);
    for (auto& b : bytes)
        b = static_cast<uint8_t>(random() & 0xFF);
    return bytes;
}

void CopyPatternFile(const std::string& image, const std::string& scratchDir, const std::string& target,
                     uint64_t size, uint32_t seed)
{
    // The name depends only on the seed, so two calls with one seed in the same scratchDir write
    // over each other.
    const std::string local = scratchDir + "/pattern-" + std::to_string(seed) + ".bin";
    {
        const auto bytes = PatternBytes(size, seed);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before mcopy reads it.
        std::ofstream(local, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // -o overwrites an existing target instead of prompting.
    RunOrFail("mcopy -o -i " + Quote(image) + " " + Quote(local) + " " + Quote(target));
    std::filesystem::remove(local);
}

void MakeFragmentedFile(const std::string& image, const std::string& scratchDir, const std::string& target,
                        uint64_t pieceSize)
{
    // The seeds run from 101 to 105. Deleting GAP2 and GAP4 leaves two holes between live files,
    // and the 3×pieceSize target must span both holes and more.
    for (int i = 1; i <= 5; ++i)
        CopyPatternFile(image, scratchDir, "::/GAP" + std::to_string(i) + ".BIN", pieceSize, 100 + i);
    RunOrFail("mdel -i " + Quote(image) + " ::/GAP2.BIN ::/GAP4.BIN");
    // mtools starts at the FSInfo next-free hint; with none it fills the gaps.
    const auto boot = ReadBytes(image, 0, 512);
    // Bytes per sector sit at boot offset 11 and the FSInfo sector number at 48, both
    // little-endian. The next-free hint is at byte 492 of that sector, and 0xFFFFFFFF marks it
    // unknown. With 512-byte sectors and FSInfo in sector 1, the patch lands at 1004.
    const uint64_t sector = boot[11] | boot[12] << 8;
    const uint64_t infoSector = boot[48] | boot[49] << 8;
    PatchU32(image, infoSector * sector + 492, 0xFFFFFFFF);
    CopyPatternFile(image, scratchDir, target, pieceSize * 3, 200);
}

std::vector<ClusterRange> ShowFat(const std::string& image, const std::string& target)
{
    const std::string output = RunOrFail("mshowfat -i " + Quote(image) + " " + Quote(target));
    std::vector<ClusterRange> ranges;
    // This matches "<5-9>" or "<12>". A lone cluster gives a range whose first and last are equal.
    static const std::regex range("<(\\d+)(?:-(\\d+))?>");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), range); it != std::sregex_iterator(); ++it) {
        const uint64_t first = std::stoull((*it)[1]);
        ranges.push_back({first, (*it)[2].matched ? std::stoull((*it)[2]) : first});
    }
    return ranges;
}

VolumeInfoItem ImageVolume(const std::string& image, uint64_t offset, uint64_t length)
{
    VolumeInfoItem volume;
    volume.devicePath = image;
    volume.offset = offset;
    // A length of 0 means up to the file's end. For example, a 10 MiB file at offset 1 MiB gives 9
    // MiB.
    volume.length = length ? length : std::filesystem::file_size(image) - offset;
    return volume;
}

void Patch(const std::string& file, uint64_t offset, const std::vector<uint8_t>& bytes)
{
    // in|out opens without truncating, and it fails if the file does not exist.
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(offset));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed ASSERT here returns only from Patch. The calling test goes on unless it checks for
    // a fatal failure.
    ASSERT_TRUE(out.good()) << file;
}

void PatchU32(const std::string& file, uint64_t offset, uint32_t v)
{
    // The value is written little-endian: 0x12345678 becomes 78 56 34 12.
    Patch(file, offset, {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}

std::vector<uint8_t> ReadBytes(const std::string& file, uint64_t offset, size_t length)
{
    std::vector<uint8_t> bytes(length);
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length));
    // The vector shrinks to the bytes actually read, so reading past the end returns fewer than
    // length.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

std::string Field(const std::string& output, const std::string& key)
{
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const auto at = line.find(key);
        if (at == std::string::npos)
            continue;
        // Only the first line containing key is used. Given "Cluster size: 4096" and the key
        // "Cluster size", the result is "4096".
        std::string value = line.substr(at + key.size());
        const auto start = value.find_first_not_of(" \t:=");
        return start == std::string::npos ? "" : value.substr(start);
    }
    return "";
}

ExFatMount::ExFatMount(const std::string& image, uint64_t sizeMiB, const std::string& point,
                       const std::string& mkfsOptions)
    : mountPoint(point)
{
    // A missing prerequisite leaves ok false and fails the test only when NoToolSkips() is true.
    // Otherwise the caller is expected to skip using why.
    const auto missing = [this](const std::string& reason) {
        why = reason;
        if (NoToolSkips())
            ADD_FAILURE() << why;
    };
    if (!IsRoot()) {
        missing("exFAT fixtures need root for losetup and mount");
        return;
    }
    if (!std::filesystem::exists("/dev/fuse")) {
        missing("exFAT fixtures need /dev/fuse");
        return;
    }
    for (const char* tool : {"mkfs.exfat", "mount.exfat-fuse", "losetup"})
        if (!HaveTool(tool)) {
            missing(std::string("exFAT fixtures need ") + tool);
            return;
        }
    // From here on a failure is the fixture's: the test fails (and skips the rest).
    if (sizeMiB != 0)
        MakeSparseFile(image, sizeMiB * 1024 * 1024);
    RunOrFail("mkfs.exfat " + mkfsOptions + " " + Quote(image) + " >/dev/null");
    std::string out;
    if (RunCommand("losetup -f --show " + Quote(image) + " 2>&1", &out) != 0) {
        why = "losetup could not attach the exFAT image: " + out;
        ADD_FAILURE() << why;
        return;
    }
    // losetup --show prints the attached device path. Only its first line is kept.
    device = out.substr(0, out.find('\n'));
    std::filesystem::create_directories(mountPoint);
    out.clear();
    if (RunCommand("mount.exfat-fuse " + Quote(device) + " " + Quote(mountPoint) + " 2>&1", &out) != 0) {
        why = "mount.exfat-fuse failed: " + out;
        ADD_FAILURE() << why;
        return;
    }
    // mounted is set only after the mount succeeds, so Finish unmounts only what was mounted.
    mounted = true;
    ok = true;
}

void ExFatMount::Finish()
{
    // Clearing device after the unmount means losetup -d runs only for a device that was attached
    // but never mounted. A second call does nothing.
    if (mounted) {
        UnmountFuse(mountPoint, device);
        mounted = false;
        device.clear();
    }
    if (!device.empty()) {
        RunCommand("losetup -d " + Quote(device) + " 2>&1");
        device.clear();
    }
}

ExFatMount::~ExFatMount()
{
    Finish();
}

void CopyFiles(const std::string& image, const std::string& scratchDir, const std::string& folder,
               const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files)
{
    // The batch directory is rebuilt empty so one mcopy can take every file by its leaf name, in
    // the order given.
    const std::filesystem::path local = std::filesystem::path(scratchDir) / "copy-batch";
    std::filesystem::remove_all(local);
    std::filesystem::create_directories(local);
    std::string names;
    for (const auto& [name, bytes] : files) {
        std::ofstream out(local / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        names += " " + Quote((local / name).string());
    }
    // The trailing "/" makes mcopy treat folder as the destination directory.
    RunOrFail("mcopy -o -i " + Quote(image) + names + " " + Quote(folder + "/"));
    std::filesystem::remove_all(local);
}

void ClearNextFreeHint(const std::string& image)
{
    const auto boot = ReadBytes(image, 0, 512);
    const uint64_t sector = boot[11] | boot[12] << 8;
    const uint64_t infoSector = boot[48] | boot[49] << 8;
    // This is the same hint patch MakeFragmentedFile applies. It relies on the first 512 bytes
    // having been read in full.
    PatchU32(image, infoSector * sector + 492, 0xFFFFFFFF);
}

void PlaceInMbrDisk(const std::string& volume, const std::string& disk, uint64_t start, const std::string& type)
{
    const uint64_t length = std::filesystem::file_size(volume);
    std::filesystem::remove(disk);
    MakeSparseFile(disk, start + length);
    // sfdisk takes 512-byte sectors, so a start of 1048576 becomes start=2048. Any remainder of
    // start or length below 512 is dropped.
    RunOrFail("echo " + Quote("start=" + std::to_string(start / 512) + ", size=" + std::to_string(length / 512) +
                              ", type=" + type) +
              " | sfdisk -q " + Quote(disk));
    // oflag=seek_bytes makes seek a byte offset despite bs=1M. conv=notrunc keeps the partition
    // table and the disk size, and sparse skips writing zero blocks.
    RunOrFail("dd if=" + Quote(volume) + " of=" + Quote(disk) + " bs=1M oflag=seek_bytes seek=" +
              std::to_string(start) + " conv=notrunc,sparse status=none");
}

}
