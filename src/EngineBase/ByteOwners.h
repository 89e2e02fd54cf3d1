#pragma once
// Who holds each byte of a volume: its own structures and its live files, as
// the file system's own allocation tells (a FAT, an allocation bitmap), plus
// what the engine adds (the runs of live files, the areas of its structures).
// A file that is not live (deleted, found raw, from the journal, of a lost
// volume inside this one) is cut where its runs enter such bytes, so that no
// file is ever given another's data.
#include "DataRecovery/FileNode.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <shared_mutex>
#include <utility>
#include <vector>

class ByteOwners {
public:
    // Whether the allocation unit holding a volume position is in use.
    using AllocationTest = std::function<bool(uint64_t position)>;

    // The volume's allocation: units of unit bytes from dataStart up to end,
    // each in use where test says so. Bytes before dataStart are the volume's
    // own structures.
    void SetAllocation(uint64_t dataStart, uint64_t unit, uint64_t end, AllocationTest test);
    // Bytes a live file (its node id) or a structure (0) holds that the
    // allocation may not mark. Bytes held already keep their first owner.
    void AddOwned(uint64_t offset, uint64_t length, uint32_t owner = 0);
    // A table of fixed-size records (NTFS's $MFT): a run that lies inside one
    // record, past its start, is a value of that record, its own bytes.
    void AddRecordArea(uint64_t offset, uint64_t length, uint32_t recordSize);
    // Bytes a live file's chain, a folder or a structure holds, whatever the
    // allocation marks: what an engine asks before it lets a chain run on or
    // a file go on (Holds). A cut live file's chain is held too; these bytes
    // cut no file (AddOwned's do).
    void AddHeld(uint64_t offset, uint64_t length);
    // The same for many (offset, length) spans at once, under one lock.
    void AddHeld(std::vector<std::pair<uint64_t, uint64_t>> spans);
    // Gives back bytes AddHeld gave (a claim found damaged, that no other claim holds).
    void ReleaseHeld(uint64_t offset, uint64_t length);
    // Bytes an entry in use claims though nothing vouches for them (a guessed
    // extent): an entry in use outranks one that is not, so they cut files
    // that are not live, yet they answer no Holds and cut no live chain.
    void AddGuessed(uint64_t offset, uint64_t length);
    // Every claim of the volume's entries in use is in (held, guessed, owned):
    // a unit the allocation alone marks, that no claim holds, no longer cuts a
    // file that is not live, which keeps it as a guess. Until unset (false)
    // or forgotten with the held bytes.
    void SetClaimsComplete(bool complete);
    // Bytes an entry in use claims, by the entry (where on the volume it
    // lies, not 0): one file met twice (by its folder and raw) is one claim.
    // A byte two entries claim is contested: whole for neither.
    void AddEntryClaim(uint64_t offset, uint64_t length, uint64_t entry);
    // Whether another entry in use than entry claims a byte of [offset, offset + length).
    bool ClaimedByAnotherEntry(uint64_t offset, uint64_t length, uint64_t entry) const;
    // Forgets what AddHeld, AddGuessed and AddEntryClaim gave (a new pass over the volume).
    void ClearHeld();
    // Forgets everything (a new scan, a volume whose allocation went).
    void Clear();
    // Node ids that are first clusters (FAT32, exFAT) name whatever entry
    // points there, a deleted one whose cluster a live file took as well: only
    // an entry in use is the file its id's claims are. Kept across Clear.
    void IdsAreFirstClusters() { idsNameFiles = false; }

    // Whether anything is known: without it nothing is cut.
    bool Known() const;
    // Whether the volume's allocation is known (SetAllocation).
    bool KnowsAllocation() const;
    // Whether the allocation marks every unit of [offset, offset + length) in
    // use, one test per unit; false past its end or where it is not known.
    bool Marks(uint64_t offset, uint64_t length) const;
    // The first byte of [offset, offset + length) something holds.
    std::optional<uint64_t> FirstOwned(uint64_t offset, uint64_t length) const;
    // The same, leaving out bytes AddOwned gave to the node id except.
    std::optional<uint64_t> FirstOwnedExcept(uint64_t offset, uint64_t length, uint32_t except) const;
    // Only what AddOwned gave other node ids than except (not the allocation).
    std::optional<uint64_t> FirstHeldExcept(uint64_t offset, uint64_t length, uint32_t except) const;
    // Whether AddHeld gave any byte of [offset, offset + length).
    bool Holds(uint64_t offset, uint64_t length) const;
    // Whether [offset, offset + length) lies inside one record of a record area, past its start.
    bool InsideRecord(uint64_t offset, uint64_t length) const;
    // Whether offset lies in a record area.
    bool InRecordArea(uint64_t offset) const;

    // Cuts the runs of a file that is not live where they enter owned bytes
    // (once every claim is in, held and guessed bytes too; see SetClaimsComplete);
    // its runs are volume offsets plus shift. Where the first byte of its data
    // is owned the file has no data (DataNone, no runs); where a later one
    // is, it keeps the runs before it (DataCut). A file whose bytes are decoded
    // from its record (a first run of length 0) keeps no runs once any is
    // owned. Of a node of this volume (ownVolume), bytes AddOwned gave its own
    // id are its own (see IdsAreFirstClusters): one file found twice (by its
    // folder and raw) is one owner; and one whose entry is in use (FileNode::entryInUse) owns what the
    // allocation gives it, so only other files' runs cut it. True when the
    // node changed. Runs past the file's size are dropped first: they hold
    // none of its bytes, and a caller reading runs would take them for its own.
    bool Cut(FileManagerSP::FileNode& node, uint64_t shift, bool ownVolume) const;

private:
    struct Owned {
        uint64_t end = 0;
        uint32_t owner = 0;
    };
    void AddOwnedLocked(uint64_t offset, uint64_t stop, uint32_t owner);
    // Where every claim is in: the first byte a claim holds, and whether the
    // allocation alone marks any byte before it.
    std::pair<std::optional<uint64_t>, bool> FirstClaimed(uint64_t offset, uint64_t length, uint32_t except) const;
    std::optional<uint64_t> FirstOwnedLocked(uint64_t offset, uint64_t length, std::optional<uint32_t> except,
                                             bool byAllocation) const;

    mutable std::shared_mutex mutex;
    uint64_t dataStart = 0;
    uint64_t unit = 0;
    uint64_t end = 0;
    AllocationTest allocated;
    std::map<uint64_t, Owned> owned;          // begin -> end and owner, disjoint
    std::map<uint64_t, uint64_t> held;        // begin -> end, disjoint, merged
    std::map<uint64_t, uint64_t> guessed;     // begin -> end, disjoint, merged
    bool claimsComplete = false;
    struct EntryClaim {
        uint64_t end = 0;
        uint64_t entry = 0; // contestedEntry: two entries claim these bytes
    };
    static constexpr uint64_t contestedEntry = UINT64_MAX;
    std::map<uint64_t, EntryClaim> entryClaims; // begin -> end and entry, disjoint
    std::map<uint64_t, uint64_t> recordAreas; // begin -> end, disjoint
    uint32_t recordSize = 0;
    bool idsNameFiles = true;
};
