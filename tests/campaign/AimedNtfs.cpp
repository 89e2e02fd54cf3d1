// run-onto-free: a live NTFS file's one run moved, its data copied along,
// onto clusters $Bitmap still marks free, as a driver that wrote the record
// and died before the bitmap leaves it. The record is the file's strongest
// claim: no deleted file or carve may take those clusters from it.
// run-onto-live: a live file's one run hit to start on another live file's
// first cluster, $Bitmap marking both in use (a fault found outside, mended
// once and back a round later): the untouched record keeps its data, and no
// line gives the hit file the other's clusters.
#include "campaign/AimedWrites.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace Campaign {
namespace {

constexpr uint64_t recordSize = 1024;

struct Boot {
    uint64_t volume = 0, clusterSize = 0, clusters = 0, mft = 0;
};

Boot ReadBoot(const std::string& image, uint64_t volume)
{
    const auto b = ReadImage(image, volume, 512);
    Boot boot{volume, LeAt(b, 11, 2) * b[13], 0, 0};
    boot.clusters = LeAt(b, 40, 8) * LeAt(b, 11, 2) / boot.clusterSize;
    boot.mft = volume + LeAt(b, 48, 8) * boot.clusterSize;
    return boot;
}

// A record's unnamed non-resident $DATA of one run: where its run bytes lie
// in the record, and the run.
struct OneRun {
    uint64_t at = 0; // the run's header byte, in the record
    int lengthBytes = 0, offsetBytes = 0;
    uint64_t length = 0, lcn = 0;
};

std::optional<OneRun> DataRun(const std::vector<uint8_t>& r)
{
    for (uint64_t at = LeAt(r, 20, 2); at + 24 <= r.size() && LeAt(r, at, 4) != 0xFFFFFFFF;) {
        const uint64_t length = LeAt(r, at + 4, 4);
        if (length < 24 || at + length > r.size())
            return std::nullopt;
        if (LeAt(r, at, 4) == 0x80 && r[at + 8] == 1 && r[at + 9] == 0) {
            OneRun run;
            run.at = at + LeAt(r, at + 32, 2);
            run.lengthBytes = r.at(run.at) & 0x0F;
            run.offsetBytes = r.at(run.at) >> 4;
            const uint64_t end = run.at + 1 + run.lengthBytes + run.offsetBytes;
            // One run, clear of the sector's update-sequence bytes, at a positive offset.
            if (run.lengthBytes == 0 || run.offsetBytes == 0 || run.offsetBytes > 4 || end >= at + length ||
                r.at(end) != 0 || (run.at < 512 && end > 510))
                return std::nullopt;
            run.length = LeAt(r, run.at + 1, run.lengthBytes);
            run.lcn = LeAt(r, run.at + 1 + run.lengthBytes, run.offsetBytes);
            if (run.lcn >> (8 * run.offsetBytes - 1))
                return std::nullopt;
            return run;
        }
        at += length;
    }
    return std::nullopt;
}

// $Bitmap's bytes, read through its record's one run.
std::vector<uint8_t> VolumeBitmap(const std::string& image, const Boot& boot)
{
    const auto record = ReadImage(image, boot.mft + 6 * recordSize, recordSize);
    const auto run = DataRun(record);
    if (!run)
        throw std::runtime_error("run-onto-free: $Bitmap is not one run");
    return ReadImage(image, boot.volume + run->lcn * boot.clusterSize, (boot.clusters + 7) / 8);
}

// Every start of count clusters the bitmap marks free and the run's offset field can name.
std::vector<uint64_t> FreeStarts(const std::vector<uint8_t>& bitmap, const Boot& boot, uint64_t count, int offsetBytes)
{
    std::vector<uint64_t> starts;
    const uint64_t limit = std::min<uint64_t>(boot.clusters, uint64_t{1} << (8 * offsetBytes - 1));
    uint64_t freeSoFar = 0;
    for (uint64_t c = 0; c < limit; ++c) {
        freeSoFar = (bitmap[c / 8] >> (c % 8) & 1) ? 0 : freeSoFar + 1;
        if (freeSoFar >= count)
            starts.push_back(c + 1 - count);
    }
    return starts;
}

// A live file's volume, record and its $DATA's one run, which the mutation named kind moves.
struct RecordRun {
    Boot boot;
    uint64_t record = 0;
    OneRun run;
};

RecordRun RecordRunOf(const Seed& seed, const SeedFile& f, const std::string& kind)
{
    RecordRun r{ReadBoot(seed.image, f.volume), f.naming.front().begin, {}};
    const auto run = DataRun(ReadImage(seed.image, r.record, recordSize));
    if (!run)
        throw std::runtime_error(kind + ": " + f.path + " is not one run");
    r.run = *run;
    return r;
}

}

Mutation RunOntoFree(const Seed& seed, size_t file, std::mt19937_64& random)
{
    const SeedFile& f = seed.files[file];
    const auto [boot, record, one] = RecordRunOf(seed, f, "run-onto-free");
    const OneRun* run = &one;
    const auto starts = FreeStarts(VolumeBitmap(seed.image, boot), boot, run->length, run->offsetBytes);
    if (starts.empty())
        throw std::runtime_error("run-onto-free: no free stretch holds " + f.path);
    // Half the cases land on a deleted file's clusters still free: the record
    // in use outranks the deleted one's claim, as its bytes now lie there.
    std::vector<uint64_t> overDeleted;
    for (const uint64_t start : starts) {
        const uint64_t begin = boot.volume + start * boot.clusterSize, end = begin + run->length * boot.clusterSize;
        if (std::any_of(seed.files.begin(), seed.files.end(), [&](const SeedFile& g) {
                return g.deleted && g.volume == f.volume && Overlaps(g.data, Ranges{{begin, end}});
            }))
            overDeleted.push_back(start);
    }
    const auto& from = random() % 2 == 0 && !overDeleted.empty() ? overDeleted : starts;
    const uint64_t to = from[random() % from.size()];
    Mutation m;
    m.kind = "run-onto-free";
    Ranges now;
    for (uint64_t k = 0; k < run->length; ++k) {
        const uint64_t from = boot.volume + (run->lcn + k) * boot.clusterSize;
        const uint64_t at = boot.volume + (to + k) * boot.clusterSize;
        Rewrite(m, at, ReadImage(seed.image, from, boot.clusterSize));
        now.push_back({at, at + boot.clusterSize});
    }
    Rewrite(m, record + run->at + 1 + run->lengthBytes, Le(to, run->offsetBytes));
    m.moved.push_back({file, now});
    return m;
}

Mutation RunOntoLive(const Seed& seed, size_t file, std::mt19937_64& random)
{
    const SeedFile& f = seed.files[file];
    const auto [boot, record, one] = RecordRunOf(seed, f, "run-onto-live");
    const OneRun* run = &one;
    std::vector<uint64_t> starts;
    for (const auto& g : seed.files)
        if (&g != &f && !g.deleted && g.volume == f.volume && !g.data.empty()) {
            const uint64_t lcn = (g.data.front().begin - boot.volume) / boot.clusterSize;
            if (lcn < uint64_t{1} << (8 * run->offsetBytes - 1))
                starts.push_back(lcn);
        }
    if (starts.empty())
        throw std::runtime_error("run-onto-live: no other live file for " + f.path);
    Mutation m;
    m.kind = "run-onto-live";
    Damage(m, record + run->at + 1 + run->lengthBytes, Le(starts[random() % starts.size()], run->offsetBytes));
    return m;
}

std::vector<Place> RunOntoLivePlaces(const Seed& seed)
{
    std::vector<Place> places;
    for (const auto& f : seed.files)
        if (!f.deleted && !f.naming.empty() && !f.data.empty() &&
            DataRun(ReadImage(seed.image, f.naming.front().begin, recordSize)))
            places.push_back({f.naming.front(), {}});
    return places;
}

std::vector<Place> RunOntoFreePlaces(const Seed& seed)
{
    std::vector<Place> places;
    for (const auto& f : seed.files) {
        if (f.deleted || f.naming.empty() || f.data.empty())
            continue;
        const Boot boot = ReadBoot(seed.image, f.volume);
        const auto run = DataRun(ReadImage(seed.image, f.naming.front().begin, recordSize));
        if (run && !FreeStarts(VolumeBitmap(seed.image, boot), boot, run->length, run->offsetBytes).empty())
            places.push_back({f.naming.front(), {}});
    }
    return places;
}

}
