#pragma once
// The rule every scan keeps: each byte of a volume has one owner. No listed
// file, in any state, holds bytes a live file of the scanned volume holds (an
// NTFS record with two names is one file), and a file listed whole holds its
// own bytes, a cut one a true prefix of them.
#include "DataRecovery/DataRecoveryInfo.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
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

// A live file as a peer tool (fls and istat) lists it: its path and where its
// bytes lie in the volume.
struct KnownLiveFile {
    std::string path;
    std::vector<DataRun> runs;
};

// Each scanned volume's files of a velmora-probe scan, held to
// ExpectOneOwnerPerByte; each lost volume's files are held to its own live
// files, the carves of the volume they were found in too. knownLive: the
// scanned volume's live files as a peer lists them (disk 0, volume 0).
void ExpectOneOwnerPerByte(const std::vector<nlohmann::json>& probeLines,
                           const std::vector<KnownLiveFile>& knownLive = {});
// Its faults, each naming its volume (OwnershipFaults below), without a test
// to fail: what the campaign calls.
std::vector<std::string> OwnershipFaults(const std::vector<nlohmann::json>& probeLines,
                                         const std::vector<KnownLiveFile>& knownLive = {});

// One line per listed file's run over bytes a live file of the scanned
// volume holds: one listed live (deletedState 0, neither carved nor of a lost
// volume), or one in knownLive. Values resident in an NTFS record and holes
// hold no clusters and are left out. Two files beginning at one byte are one
// file found twice where the other is a live file only the peer lists and
// this one is live, carved, or of its name, or where this one is a carve of
// a live file listed cut or guessed (the carving finds it whole); otherwise
// two starts on one byte are two claims and fail too. Empty where the rule holds.
std::vector<std::string> OwnershipFaults(const std::vector<ListedFile>& files,
                                         const std::vector<KnownLiveFile>& knownLive = {});
// Fails the calling test once, with the faults OwnershipFaults finds.
void ExpectOneOwnerPerByte(const std::vector<ListedFile>& files, const std::vector<KnownLiveFile>& knownLive = {});

// Reads each file listed with data through read (the bytes a recovery gives)
// and fails the calling test for a file listed whole that is not exactly the
// tagged file (TaggedFiles) its name names (idOf: by its listed path, none
// for a name no tagged file had), or any listed file holding a block of
// another file or a block of its own out of place. A file whose name names
// none is held to the file its first block is tagged with, where it is tagged.
void ExpectTaggedFilesTrue(const std::vector<ListedFile>& files,
                           const std::function<std::vector<uint8_t>(const ListedFile&)>& read,
                           const std::function<std::optional<uint32_t>(const ListedFile&)>& idOf);

}
