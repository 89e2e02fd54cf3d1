#pragma once
// A seed image made by the real tools, with what the campaign knows of it:
// every written file (its bytes, where its data lies, which structures name
// it) and the structure families a mutation may hit.
#include "campaign/Ranges.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Campaign {

struct SeedFile {
    std::string path; // "DCIM/100CAM/IMG_0003.BMP"
    std::vector<uint8_t> bytes;
    Ranges data;         // its data clusters
    Ranges naming;       // its entries, chain entries, records, and its folders'
    bool carvable = false; // contiguous, with a signature the carver knows
    bool deleted = false;  // written, then deleted: data is where it was written (now maybe another's)
    uint64_t volume = 0;   // its volume's first byte in the image
    // exFAT: the entries of its set in its folder's next cluster (naming's
    // first range ends with the cluster), its own entry as much as that range.
    Ranges setTail = {};
};

// A field of a structure, relative to the start of its place.
struct Field {
    uint64_t offset = 0;
    uint64_t length = 0;
};

// One structure a mutation may hit: where it lies and its fields.
struct Place {
    Range range;
    std::vector<Field> fields;
};

// A family of structures ("fat2", "mft", "entry-set") on one seed.
struct Target {
    std::string name;
    std::vector<Place> places;
};

struct Seed {
    std::string name;  // "fat32", "exfat", "ntfs", "carving"
    std::string image; // the disk image
    std::string why;   // not empty: the seed cannot be made here
    bool pristine = true; // every file comes back exact from the unmutated seed
    std::vector<SeedFile> files;
    Ranges namingAll; // structures that name every file (boot sectors, partition table, bitmaps)
    std::vector<Target> targets;
};

inline Seed Unavailable(const std::string& name, const std::string& why)
{
    Seed seed;
    seed.name = name;
    seed.why = why;
    return seed;
}

// The folders holding a path, the root ("") first.
std::vector<std::string> Folders(const std::string& path);

// Whether the image still holds the file's bytes where it was written.
bool HeldOnImage(const std::string& image, const SeedFile& file);

// The seed where its image is as its maker states (each deleted file in
// intact still holds its bytes, every other deleted file does not; each file
// in fragmented lies in more than one stretch); else a failed test and the
// seed unavailable, so a tool that lays files out otherwise fails the seed
// instead of quietly dropping what its cases are about.
Seed AsStated(Seed seed, const std::vector<std::string>& intact, const std::vector<std::string>& fragmented);

// A seed kept in a folder: its image, "seed.json", and each file's bytes.
void SaveSeed(const Seed& seed, const std::string& folder);
Seed LoadSeed(const std::string& folder);

}
