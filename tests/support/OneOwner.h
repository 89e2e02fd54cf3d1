#pragma once
// The rule every scan keeps: each byte of a volume has one owner. No listed
// file, in any state, holds bytes a live file of the scanned volume holds (an
// NTFS record with two names is one file), and a file listed whole holds its
// own bytes, a cut one a true prefix of them.
#include "DataRecovery/DataRecoveryInfo.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace TestSupport {

// One found file as the scan reported it, copied out of its record.
struct ListedFile {
    std::string path;
    std::vector<DataRun> runs;
    uint64_t size = 0;
    uint32_t kind = 0;
    uint32_t nodeId = 0;
    uint8_t deletedState = 0;
    uint8_t pathState = 0;
    uint8_t dataState = DataWhole;
    uint8_t lostPartitionFlag = 0;
};
ListedFile Listed(const DataRecoveryInfo& record);
// The same from a file line of velmora-probe scan.
ListedFile Listed(const nlohmann::json& line);

// Each scanned volume's files of a velmora-probe scan, held to ExpectOneOwnerPerByte.
void ExpectOneOwnerPerByte(const std::vector<nlohmann::json>& probeLines);

// Fails the calling test for each listed file with runs over bytes a live file
// of the scanned volume holds: one listed live (deletedState 0, neither carved
// nor of a lost volume), or a range in liveKnown (volume offsets a peer tool
// gives for live files). Values resident in an NTFS record and holes hold no
// clusters and are left out; a carved file may hold a live file listed cut or
// guessed, whose clusters are left to the carving to find that file whole.
void ExpectOneOwnerPerByte(const std::vector<ListedFile>& files, const std::vector<DataRun>& liveKnown = {});

// Reads each file listed with data through read (the bytes a recovery gives)
// and, where they carry block tags (TaggedFiles), fails the calling test for
// a file listed whole that is not exactly its tagged file, or any listed file
// holding a block of another file.
void ExpectTaggedFilesTrue(const std::vector<ListedFile>& files,
                           const std::function<std::vector<uint8_t>(const ListedFile&)>& read);

}
