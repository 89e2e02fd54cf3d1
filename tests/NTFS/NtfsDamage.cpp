/*
 * These helpers damage a VolumeBytes image in place, each editing one field or block through
 * PutInRecord or Put. Most find a record's first run with FirstRun, which gives the run list's
 * offset and the run's LCN. They then split the run header byte: its low nibble is the length
 * field's width and its high nibble the offset field's width. Test assertions stop a helper before
 * it writes a value the field cannot hold. MftClusters walks record 0's run list and bounds how
 * far the cut helpers may cut.
 */
#include "NTFS/NtfsDamage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace NtfsImage {

void FileNameGone(VolumeBytes& v, std::initializer_list<uint64_t> inodes)
{
    // Each inode's first 0x30 attribute gets its type byte rewritten; a repeated inode is simply
    // written twice.
    for (const uint64_t inode : inodes)
        v.PutInRecord(inode, v.Attribute(inode, 0x30), 0x31, 1);
}

void DataTypeZeroed(VolumeBytes& v, uint64_t inode)
{
    v.PutInRecord(inode, v.Attribute(inode, 0x80), 0, 1);
}

void RunInsideAnother(VolumeBytes& v, uint64_t host, uint64_t victim)
{
    const auto [hostRuns, hostLcn] = FirstRun(v, host);
    const auto [runs, lcn] = FirstRun(v, victim);
    const uint64_t header = v.Field(victim, runs, 1);
    const int lengthBytes = header & 0x0F, offsetBytes = static_cast<int>(header >> 4);
    // The first run's offset counts from cluster 0, so it is an absolute LCN, read as signed: its
    // top bit must stay clear. With a 2-byte field, hostLcn + 2 must stay below 32768.
    ASSERT_LT(hostLcn + 2, 1ull << (8 * offsetBytes - 1)) << "the new offset fits the run's field";
    v.PutInRecord(victim, runs + 1 + lengthBytes, hostLcn + 2, offsetBytes);
}

void RunMovedTo(VolumeBytes& v, uint64_t victim, uint64_t targetLcn)
{
    const auto [runs, lcn] = FirstRun(v, victim);
    const uint64_t header = v.Field(victim, runs, 1);
    const int lengthBytes = header & 0x0F, offsetBytes = static_cast<int>(header >> 4);
    // Checked first because offsetBytes 0 would make the shift below negative.
    ASSERT_GT(offsetBytes, 0) << "the run has an offset field";
    ASSERT_LT(targetLcn, 1ull << (8 * offsetBytes - 1)) << "the new offset fits the run's field";
    v.PutInRecord(victim, runs + 1 + lengthBytes, targetLcn, offsetBytes);
}

void RunMovedOnto(VolumeBytes& v, uint64_t victim, uint64_t target)
{
    RunMovedTo(v, victim, FirstRun(v, target).second);
}

void RunMovedOntoWithItsBytes(VolumeBytes& v, uint64_t victim, uint64_t target)
{
    const uint64_t targetLcn = FirstRun(v, target).second;
    const auto [runs, lcn] = FirstRun(v, victim);
    const uint64_t clusters = v.Field(victim, runs + 1, static_cast<int>(v.Field(victim, runs, 1) & 0x0F));
    const auto from = v.bytes.begin() + static_cast<std::ptrdiff_t>(lcn * v.clusterSize);
    // The bytes are copied before RunMovedOnto because lcn was read from the offset field that
    // call rewrites.
    std::copy(from, from + static_cast<std::ptrdiff_t>(clusters * v.clusterSize),
              v.bytes.begin() + static_cast<std::ptrdiff_t>(targetLcn * v.clusterSize));
    RunMovedOnto(v, victim, target);
}

uint64_t MftClusters(const VolumeBytes& v)
{
    const size_t runs = FirstRun(v, 0).first;
    uint64_t total = 0, next = 0;
    int64_t lcn = 0;
    for (size_t at = runs;;) {
        const uint64_t header = v.Field(0, at, 1);
        // A zero header byte ends the run list.
        if (header == 0)
            break;
        const int lengthBytes = header & 0x0F, offsetBytes = static_cast<int>(header >> 4);
        EXPECT_GT(offsetBytes, 0) << "no hole in the $MFT";
        // A run with no offset field is a hole. Returning 0 after the failure also makes
        // MftRunCut's bound check fail.
        if (offsetBytes == 0)
            return 0;
        const uint64_t length = v.Field(0, at + 1, lengthBytes);
        uint64_t raw = v.Field(0, at + 1 + lengthBytes, offsetBytes);
        // Sign-extends the offset: a 1-byte 0xF0 becomes -16. An 8-byte field needs no extension.
        if (offsetBytes < 8 && (raw >> (8 * offsetBytes - 1)) & 1)
            raw |= ~0ull << (8 * offsetBytes);
        // Each later offset is relative to the previous run's LCN, starting from 0.
        lcn += static_cast<int64_t>(raw);
        // Every run after the first must begin where the previous one ended.
        EXPECT_TRUE(total == 0 || static_cast<uint64_t>(lcn) == next) << "the $MFT is contiguous";
        next = static_cast<uint64_t>(lcn) + length;
        total += length;
        at += 1 + lengthBytes + offsetBytes;
    }
    return total;
}

void MftRunCut(VolumeBytes& v, uint64_t clusters, bool mirrorToo)
{
    ASSERT_GT(clusters, 0u);
    ASSERT_LT(clusters, MftClusters(v));
    const size_t runs = FirstRun(v, 0).first;
    const uint64_t header = v.Field(0, runs, 1);
    const int lengthBytes = header & 0x0F, offsetBytes = static_cast<int>(header >> 4);
    // Keeps the new length below its field's top bit, so the field's width stays unchanged.
    ASSERT_LT(clusters, 1ull << (8 * lengthBytes - 1)) << "the new length fits the run's field";
    std::vector<uint64_t> records = {v.Record(0)};
    if (mirrorToo)
        records.push_back(v.Get(0x38, 8) * v.clusterSize);
    for (const uint64_t record : records) {
        v.Put(record + runs + 1, clusters, lengthBytes);
        // A zero byte after the first run ends the list, dropping every later run.
        v.Put(record + runs + 1 + lengthBytes + offsetBytes, 0, 1);
    }
}

void MftRunHalved(VolumeBytes& v, bool mirrorToo)
{
    const uint64_t total = MftClusters(v);
    // At least 8 clusters, so half stays between 1 and the total (64 becomes 32).
    ASSERT_GE(total, 8u);
    MftRunCut(v, total / 2, mirrorToo);
}

void BitmapZeroed(VolumeBytes& v)
{
    const size_t data = v.Attribute(6, 0x80);
    // The byte at 8 is the non-resident flag. The 8 bytes at 0x30 hold the data size, zeroed from
    // the first run's cluster on.
    ASSERT_EQ(v.Field(6, data + 8, 1), 1u) << "a non-resident $Bitmap";
    const uint64_t bytes = v.Field(6, data + 0x30, 8);
    const uint64_t at = FirstRun(v, 6).second * v.clusterSize;
    ASSERT_LE(at + bytes, v.bytes.size());
    std::fill_n(v.bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes, 0);
}

namespace {
// Up to the sector's protected end, which Put leaves alone: what it held is gone all the same.
void SectorZeroed(VolumeBytes& v, uint64_t at)
{
    // Sixty-three 8-byte writes cover bytes 0 to 503, and the next write covers 504 to 509.
    for (size_t i = 0; i < 504; i += 8)
        v.Put(at + i, 0, 8);
    v.Put(at + 504, 0, 6);
}
}

void RecordZeroed(VolumeBytes& v, uint64_t inode)
{
    SectorZeroed(v, v.Record(inode));
}

void BootSectorsZeroed(VolumeBytes& v)
{
    SectorZeroed(v, 0);
    BackupBootSectorZeroed(v);
}

void BackupBootSectorZeroed(VolumeBytes& v)
{
    // The backup boot sector is the image's last 512 bytes.
    SectorZeroed(v, v.bytes.size() - 512);
}

void Record0Gone(VolumeBytes& v)
{
    // Record 0 in the $MFT and the first record at $MFTMirr's cluster.
    for (const uint64_t at : {v.Record(0), v.Get(0x38, 8) * v.clusterSize})
        v.Put(at, 0x44414142, 4); // "BAAD"
}

}
