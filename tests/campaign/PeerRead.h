#pragma once
// What two independent readers still read of a mutated image: tsk_recover of
// each volume the seed's live files lie in, compared with the files as
// written; and, on FAT32, mtools, which follows a long name only where its
// checksum matches the 8.3 entry (The Sleuth Kit takes it whatever the sum).
#include "campaign/Seed.h"

#include <string>
#include <vector>

namespace Campaign {

struct PeerReading {
    bool exact = false;    // tsk_recover wrote it under its path with exactly its bytes
    std::string otherName; // and mtools wrote them under this path of its folder instead: either name is the file's
    bool unread = false;   // tsk_recover read nothing of its volume, though the image is whole and its boot sector as written
};

// Per seed file, what the peers read of it; mtools is asked only of the
// files asked marks that tsk_recover reads exact. work is a scratch folder.
std::vector<PeerReading> PeerReadings(const Seed& seed, const std::string& image, const std::string& work,
                                      const std::vector<bool>& asked);

}
