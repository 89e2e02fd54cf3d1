#include "NTFS/NtfsDamage.h"

#include <gtest/gtest.h>

namespace NtfsImage {

void FileNameGone(VolumeBytes& v, std::initializer_list<uint64_t> inodes)
{
    for (const uint64_t inode : inodes)
        v.PutInRecord(inode, v.Attribute(inode, 0x30), 0x31, 1);
}

void RunInsideAnother(VolumeBytes& v, uint64_t host, uint64_t victim)
{
    const auto [hostRuns, hostLcn] = FirstRun(v, host);
    const auto [runs, lcn] = FirstRun(v, victim);
    const uint64_t header = v.Field(victim, runs, 1);
    const int lengthBytes = header & 0x0F, offsetBytes = static_cast<int>(header >> 4);
    ASSERT_LT(hostLcn + 2, 1ull << (8 * offsetBytes - 1)) << "the new offset fits the run's field";
    v.PutInRecord(victim, runs + 1 + lengthBytes, hostLcn + 2, offsetBytes);
}

void RecordZeroed(VolumeBytes& v, uint64_t inode)
{
    // Up to the sector's protected end, which Put leaves alone: the record is gone all the same.
    for (size_t at = 0; at < 504; at += 8)
        v.PutInRecord(inode, at, 0, 8);
    v.PutInRecord(inode, 504, 0, 6);
}

void Record0Gone(VolumeBytes& v)
{
    for (const uint64_t at : {v.Record(0), v.Get(0x38, 8) * v.clusterSize})
        v.Put(at, 0x44414142, 4); // "BAAD"
}

}
