// Aimed mutations of FAT32 and exFAT volumes: a random field rarely sets one
// file's claim onto another's units, so these do it on purpose, each after a
// cross-claim real volumes show.
//   cross-chain   FAT32: a live entry's first cluster set to another live
//                 file's (of another type, so its opening tells them apart);
//                 in half the cases its size too, where the partner's opening
//                 outranks the entry's name: then only the opening decides;
//                 exFAT: set past the first cluster of a contiguous file whose
//                 valid data length agrees with its size
//   fat1-short    FAT32: the first FAT ends a chain a cluster early, the
//                 second links on (the file is still named whole)
//   long-size     exFAT: a contiguous file's size doubled over the next file,
//                 its set checksum made good
//   onto-deleted  a live file deleted, and another live file's data moved
//                 onto its clusters (FAT32: from its second on; exFAT: from
//                 its first or second), chain, bitmap and entry made good:
//                 a sound volume whose deleted file must give way
//   shared-start  FAT32: a live entry's first cluster set to another live
//                 file's of its own type and another length (found outside:
//                 the hit one guessed with the other's bytes; the chain fits
//                 the other's size, and it keeps it)
//   link-into-neighbour  exFAT: one link of a file's FAT chain set to
//                 another live file's last cluster (found outside: the untouched
//                 file cut, and guessed into the other's cluster); the chain
//                 that fits its size keeps it
//   deleted-size  a deleted entry's size 16 KiB larger, one byte of it hit
//                 (a fault found outside: listed whole with the next files' blocks)
//   deleted-onto-live  a deleted entry's first cluster set to a live file's
//                 (found outside: the deleted file whole with the live photo's
//                 bytes, the photo without data)
// (NTFS: run-onto-free, run-onto-live, tests/campaign/AimedNtfs.cpp.)
#include "campaign/FatVolumeSeed.h"
#include "campaign/AimedWrites.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <stdexcept>

namespace Campaign {
namespace {

struct Volume {
    FatTest::CardLayout l;
    std::string image;

    uint64_t ClusterAt(uint64_t offset) const { return (offset - l.dataStart) / l.clusterSize + 2; }
    uint64_t FirstCluster(const SeedFile& f) const { return ClusterAt(f.data.front().begin); }
};

bool IsExFat(const std::string& image, uint64_t volume)
{
    const auto name = ReadImage(image, volume + 3, 8);
    return std::string(name.begin(), name.end()) == "EXFAT   ";
}

std::string Extension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    for (auto& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// Aimed writes rewrite a set as one stretch: one over two clusters is left alone.
bool Live(const SeedFile& f)
{
    return !f.deleted && !f.data.empty() && !f.naming.empty() && f.setTail.empty();
}

bool NoFatChain(const std::string& image, const SeedFile& f)
{
    return (ReadImage(image, f.naming.front().begin + 33, 1)[0] & 0x02) != 0;
}

// What a file needs to be a mutation's subject, and to be its partner.
bool CrossChainPartners(const SeedFile& a, const SeedFile& b)
{
    return &a != &b && Live(b) && b.volume == a.volume && Extension(b.path) != Extension(a.path);
}

// exFAT: a stretch its two length fields vouch for, which an entry set
// inside it must not cut.
bool VouchedStretch(const SeedFile& a, const SeedFile& b, const std::string& image)
{
    if (&a == &b || !Live(b) || b.volume != a.volume || b.data.size() < 2 || !NoFatChain(image, b))
        return false;
    const auto set = ReadImage(image, b.naming.front().begin, 64);
    return LeAt(set, 40, 8) == LeAt(set, 56, 8);
}

bool LongSizeReaches(const SeedFile& a, const SeedFile& b, uint64_t clusterSize)
{
    const uint64_t begin = a.data.front().begin, own = a.data.size() * clusterSize;
    return &a != &b && Live(b) && b.volume == a.volume && b.data.front().begin >= begin + own &&
           b.data.front().begin < begin + 2 * a.bytes.size();
}

// The deleted file must hold the moved one from its shift-th cluster on.
bool RoomFor(const SeedFile& moved, const SeedFile& gone, uint64_t shift, const std::string& image, bool exfat)
{
    return &moved != &gone && Live(gone) && gone.volume == moved.volume && gone.carvable &&
           gone.data.size() >= moved.data.size() + shift && (!exfat || NoFatChain(image, gone));
}

// A live file's shift for onto-deleted: FAT32 moves it onto a later cluster.
uint64_t LeastShift(bool exfat)
{
    return exfat ? 0 : 1;
}

template <class Fits>
std::optional<size_t> Partner(const Seed& seed, size_t subject, std::mt19937_64& random, Fits fits)
{
    std::vector<size_t> partners;
    for (size_t i = 0; i < seed.files.size(); ++i)
        if (fits(seed.files[subject], seed.files[i]))
            partners.push_back(i);
    if (partners.empty())
        return std::nullopt;
    return partners[random() % partners.size()];
}

void SetFatEntry(Mutation& m, const Volume& v, uint64_t cluster, uint32_t value)
{
    for (uint64_t copy = 0; copy < v.l.fatCount; ++copy)
        Rewrite(m, v.l.EntryOffset(cluster, copy), Le(value, 4));
}

// Its set with each entry's in-use bit cleared (exFAT), or its short entry
// and long names marked free (FAT32: the 32-byte ranges after its entry).
void MarkDeleted(Mutation& m, const Volume& v, const SeedFile& f)
{
    if (v.l.exfat) {
        const Range set = f.naming.front();
        for (uint64_t at = set.begin; at < set.end; at += 32)
            Rewrite(m, at, {static_cast<uint8_t>(ReadImage(v.image, at, 1)[0] & 0x7F)});
        return;
    }
    for (size_t i = 0; i < f.naming.size() && f.naming[i].end - f.naming[i].begin == 32; ++i)
        Rewrite(m, f.naming[i].begin, {0xE5});
}

// exFAT: the bitmap with the gone file's and the moved file's old clusters
// free and the moved file's new ones in use.
void MoveBits(Mutation& m, const Volume& v, const SeedFile& gone, const SeedFile& moved, uint64_t newFirst)
{
    const auto tables = ExFatTables(v.image, v.l, 0x81);
    if (tables.empty())
        throw std::runtime_error("the exFAT seed has no allocation bitmap");
    auto bitmap = ReadImage(v.image, tables.front().begin, tables.front().end - tables.front().begin);
    const auto set = [&](uint64_t cluster, bool used) {
        const uint64_t bit = cluster - 2;
        bitmap.at(bit / 8) = static_cast<uint8_t>(used ? bitmap.at(bit / 8) | (1u << bit % 8)
                                                       : bitmap.at(bit / 8) & ~(1u << bit % 8));
    };
    for (const auto& r : gone.data)
        set(v.ClusterAt(r.begin), false);
    for (const auto& r : moved.data)
        set(v.ClusterAt(r.begin), false);
    for (uint64_t k = 0; k < moved.data.size(); ++k)
        set(newFirst + k, true);
    Rewrite(m, tables.front().begin, std::move(bitmap));
}

// What a unit's first bytes say of a name: whether they open as its type
// does, where every file of the type opens one way (nothing for others).
std::optional<bool> OpensAs(const std::string& path, const std::vector<uint8_t>& start)
{
    static const std::map<std::string, std::vector<std::string>> openings = {
        {"bmp", {"BM"}}, {"png", {"\x89PNG\r\n\x1a\n"}}, {"jpg", {"\xff\xd8\xff"}},
        {"jpeg", {"\xff\xd8\xff"}}, {"gif", {"GIF87a", "GIF89a"}}};
    const auto type = openings.find(Extension(path));
    if (type == openings.end())
        return std::nullopt;
    return std::any_of(type->second.begin(), type->second.end(), [&](const std::string& opening) {
        return start.size() >= opening.size() && std::equal(opening.begin(), opening.end(), start.begin(),
                                                            [](char c, uint8_t b) { return uint8_t(c) == b; });
    });
}

// A name its opening bears out outranks one of a type without a fixed
// opening, which outranks one it contradicts (a seed file may be misnamed).
int OpeningRank(const std::string& path, const std::vector<uint8_t>& start)
{
    const auto opens = OpensAs(path, start);
    return opens ? (*opens ? 2 : 0) : 1;
}

Mutation CrossChain(const Seed& seed, const Volume& v, size_t a, std::mt19937_64& random)
{
    Mutation m;
    m.kind = "cross-chain";
    // With the partner's size as well, the two entries differ in their names
    // alone: a chain of the right length, so only its opening can decide.
    auto b = random() % 2 == 0 ? Partner(seed, a, random, [](const SeedFile& x, const SeedFile& y) {
        return CrossChainPartners(x, y) && OpeningRank(x.path, y.bytes) < OpeningRank(y.path, y.bytes);
    })
                               : std::nullopt;
    const bool sized = b.has_value();
    if (!b)
        b = Partner(seed, a, random, CrossChainPartners);
    if (!b)
        throw std::runtime_error("cross-chain: " + seed.files[a].path + " has no partner");
    const uint64_t entry = seed.files[a].naming.front().begin, cluster = v.FirstCluster(seed.files[*b]);
    Damage(m, entry + 20, Le(cluster >> 16, 2));
    Damage(m, entry + 26, Le(cluster & 0xFFFF, 2));
    if (sized)
        Damage(m, entry + 28, Le(seed.files[*b].bytes.size(), 4));
    return m;
}

bool SharedStartPartners(const SeedFile& a, const SeedFile& b, uint64_t clusterSize)
{
    const auto clusters = [&](const SeedFile& f) { return (f.bytes.size() + clusterSize - 1) / clusterSize; };
    return &a != &b && Live(b) && b.volume == a.volume && Extension(b.path) == Extension(a.path) &&
           clusters(a) != clusters(b);
}

Mutation SharedStart(const Seed& seed, const Volume& v, size_t a, std::mt19937_64& random)
{
    Mutation m;
    m.kind = "shared-start";
    const auto b = Partner(seed, a, random, [&](const SeedFile& x, const SeedFile& y) {
        return SharedStartPartners(x, y, v.l.clusterSize);
    });
    if (!b)
        throw std::runtime_error("shared-start: " + seed.files[a].path + " has no partner");
    const uint64_t entry = seed.files[a].naming.front().begin, cluster = v.FirstCluster(seed.files[*b]);
    Damage(m, entry + 20, Le(cluster >> 16, 2));
    Damage(m, entry + 26, Le(cluster & 0xFFFF, 2));
    return m;
}

Mutation LinkIntoNeighbour(const Seed& seed, const Volume& v, size_t a, std::mt19937_64& random)
{
    const SeedFile& f = seed.files[a];
    std::vector<uint64_t> lasts;
    for (const auto& g : seed.files)
        if (&g != &f && Live(g) && g.volume == f.volume)
            lasts.push_back(v.ClusterAt(g.data.back().begin));
    if (lasts.empty() || f.data.size() < 2)
        throw std::runtime_error("link-into-neighbour: no neighbour for " + f.path);
    const uint64_t from = v.ClusterAt(f.data[random() % (f.data.size() - 1)].begin);
    Mutation m;
    m.kind = "link-into-neighbour";
    Damage(m, v.l.EntryOffset(from), Le(lasts[random() % lasts.size()], 4));
    return m;
}

Mutation CrossIntoStretch(const Seed& seed, const Volume& v, size_t a, std::mt19937_64& random)
{
    Mutation m;
    m.kind = "cross-chain";
    const auto b = Partner(seed, a, random, [&](const SeedFile& x, const SeedFile& y) { return VouchedStretch(x, y, v.image); });
    if (!b)
        throw std::runtime_error("cross-chain: " + seed.files[a].path + " has no partner");
    const SeedFile& into = seed.files[*b];
    const uint64_t cluster = v.FirstCluster(into) + 1 + random() % (into.data.size() - 1);
    const Range set = seed.files[a].naming.front();
    auto bytes = ReadImage(v.image, set.begin, set.end - set.begin);
    const auto first = Le(cluster, 4);
    std::copy(first.begin(), first.end(), bytes.begin() + 52);
    Damage(m, set.begin + 52, first);
    Damage(m, set.begin + 2, Le(FatTest::ExFatSetChecksum(bytes), 2));
    return m;
}

Mutation Fat1Short(const Seed& seed, const Volume& v, size_t a)
{
    Mutation m;
    m.kind = "fat1-short";
    const auto& data = seed.files[a].data;
    // The second FAT still links the chain whole: the file stays named by
    // what was spared, so it must come back whole by name.
    Rewrite(m, v.l.EntryOffset(v.ClusterAt(data[data.size() - 2].begin), 0), Le(v.l.EndOfChain(), 4));
    return m;
}

Mutation LongSize(const Seed& seed, const Volume& v, size_t a)
{
    Mutation m;
    m.kind = "long-size";
    const Range set = seed.files[a].naming.front();
    auto bytes = ReadImage(v.image, set.begin, set.end - set.begin);
    const auto size = Le(2 * LeAt(bytes, 56, 8), 8);
    std::copy(size.begin(), size.end(), bytes.begin() + 56);
    Damage(m, set.begin + 56, size);
    Damage(m, set.begin + 2, Le(FatTest::ExFatSetChecksum(bytes), 2));
    return m;
}

Mutation OntoDeleted(const Seed& seed, const Volume& v, size_t a, std::mt19937_64& random)
{
    Mutation m;
    m.kind = "onto-deleted";
    const SeedFile& moved = seed.files[a];
    uint64_t shift = LeastShift(v.l.exfat) + (v.l.exfat ? random() % 2 : 0);
    const auto room = [&](const SeedFile& x, const SeedFile& y) { return RoomFor(x, y, shift, v.image, v.l.exfat); };
    auto d = Partner(seed, a, random, room);
    // The file was aimed at for room at the least shift; a longer one may fit no file.
    if (!d && shift != LeastShift(v.l.exfat)) {
        shift = LeastShift(v.l.exfat);
        d = Partner(seed, a, random, room);
    }
    if (!d)
        throw std::runtime_error("onto-deleted: no file has room for " + moved.path);
    const SeedFile& gone = seed.files[*d];
    const uint64_t first = v.FirstCluster(gone) + shift, count = moved.data.size();
    MarkDeleted(m, v, gone);
    Ranges now;
    for (uint64_t k = 0; k < count; ++k) {
        const uint64_t at = v.l.ClusterOffset(first + k);
        Rewrite(m, at, ReadImage(v.image, moved.data[k].begin, v.l.clusterSize));
        now.push_back({at, at + v.l.clusterSize});
    }
    const uint64_t entry = moved.naming.front().begin;
    if (v.l.exfat) {
        MoveBits(m, v, gone, moved, first);
        auto set = ReadImage(v.image, entry, moved.naming.front().end - entry);
        const auto cluster = Le(first, 4);
        std::copy(cluster.begin(), cluster.end(), set.begin() + 52);
        Rewrite(m, entry + 52, cluster);
        Rewrite(m, entry + 2, Le(FatTest::ExFatSetChecksum(set), 2));
    } else {
        for (const auto& r : gone.data)
            SetFatEntry(m, v, v.ClusterAt(r.begin), 0);
        for (const auto& r : moved.data)
            SetFatEntry(m, v, v.ClusterAt(r.begin), 0);
        for (uint64_t k = 0; k < count; ++k)
            SetFatEntry(m, v, first + k, k + 1 < count ? static_cast<uint32_t>(first + k + 1) : v.l.EndOfChain());
        Rewrite(m, entry + 20, Le(first >> 16, 2));
        Rewrite(m, entry + 26, Le(first & 0xFFFF, 2));
    }
    m.deletedNow.push_back(*d);
    m.moved.push_back({a, now});
    return m;
}

// A deleted entry's size field (FAT32: the 8.3 entry's; exFAT: its stream's data length).
uint64_t DeletedSizeField(const Volume& v, const SeedFile& f)
{
    return f.naming.front().begin + (v.l.exfat ? 32 + 24 : 28);
}

Mutation DeletedSize(const Seed& seed, const Volume& v, size_t a)
{
    Mutation m;
    m.kind = "deleted-size";
    const uint64_t at = DeletedSizeField(v, seed.files[a]) + 1;
    Damage(m, at, {static_cast<uint8_t>(ReadImage(v.image, at, 1)[0] + 0x40)});
    return m;
}

Mutation DeletedOntoLive(const Seed& seed, const Volume& v, size_t a, std::mt19937_64& random)
{
    const SeedFile& gone = seed.files[a];
    std::vector<uint64_t> firsts;
    for (const auto& f : seed.files)
        if (!f.deleted && f.volume == gone.volume && !f.data.empty() && !f.naming.empty())
            firsts.push_back(v.FirstCluster(f));
    if (firsts.empty())
        throw std::runtime_error("deleted-onto-live: no live file beside " + gone.path);
    const uint64_t first = firsts[random() % firsts.size()], entry = gone.naming.front().begin;
    Mutation m;
    m.kind = "deleted-onto-live";
    if (v.l.exfat) {
        Damage(m, entry + 32 + 20, Le(first, 4));
    } else {
        Damage(m, entry + 20, Le(first >> 16, 2));
        Damage(m, entry + 26, Le(first & 0xFFFF, 2));
    }
    return m;
}

size_t FileAt(const Seed& seed, const Place& place)
{
    for (size_t i = 0; i < seed.files.size(); ++i)
        if (!seed.files[i].naming.empty() && seed.files[i].naming.front().begin == place.range.begin)
            return i;
    throw std::runtime_error("no file has its entry at " + std::to_string(place.range.begin));
}

bool AimsAtDeleted(const std::string& target)
{
    return target == "deleted-size" || target == "deleted-onto-live";
}

}

size_t LiveFileAt(const Seed& seed, const Place& place)
{
    for (size_t i = 0; i < seed.files.size(); ++i)
        if (Live(seed.files[i]) && seed.files[i].naming.front().begin == place.range.begin)
            return i;
    throw std::runtime_error("no live file has its entry at " + std::to_string(place.range.begin));
}

bool IsAimed(const std::string& target)
{
    return target == "cross-chain" || target == "fat1-short" || target == "long-size" || target == "onto-deleted" ||
           target == "run-onto-free" || target == "run-onto-live" || target == "shared-start" ||
           target == "link-into-neighbour" || AimsAtDeleted(target);
}

Mutation DrawAimed(const Seed& seed, const Target& target, std::mt19937_64& random)
{
    const Place& place = target.places.at(random() % target.places.size());
    if (AimsAtDeleted(target.name)) {
        const size_t d = FileAt(seed, place);
        const uint64_t volume = seed.files[d].volume;
        const Volume v{FatTest::ReadCardLayout(seed.image, volume, IsExFat(seed.image, volume)), seed.image};
        return target.name == "deleted-size" ? DeletedSize(seed, v, d) : DeletedOntoLive(seed, v, d, random);
    }
    const size_t a = LiveFileAt(seed, place);
    if (target.name == "run-onto-free")
        return RunOntoFree(seed, a, random);
    if (target.name == "run-onto-live")
        return RunOntoLive(seed, a, random);
    const uint64_t volume = seed.files[a].volume;
    const Volume v{FatTest::ReadCardLayout(seed.image, volume, IsExFat(seed.image, volume)), seed.image};
    if (target.name == "cross-chain")
        return v.l.exfat ? CrossIntoStretch(seed, v, a, random) : CrossChain(seed, v, a, random);
    if (target.name == "fat1-short")
        return Fat1Short(seed, v, a);
    if (target.name == "shared-start")
        return SharedStart(seed, v, a, random);
    if (target.name == "link-into-neighbour")
        return LinkIntoNeighbour(seed, v, a, random);
    if (target.name == "long-size")
        return LongSize(seed, v, a);
    return OntoDeleted(seed, v, a, random);
}

std::vector<Target> AimedTargets(const Seed& seed, size_t first, const FatTest::CardLayout& l)
{
    std::vector<Target> targets;
    if (!seed.pristine)
        return targets; // formatted over: nothing live to aim at
    std::vector<Place> crossChain, fat1Short, longSize, ontoDeleted, deleted, sharedStart, linkIntoNeighbour;
    const auto any = [&](size_t a, auto fits) {
        for (size_t b = first; b < seed.files.size(); ++b)
            if (fits(seed.files[a], seed.files[b]))
                return true;
        return false;
    };
    for (size_t a = first; a < seed.files.size(); ++a) {
        const SeedFile& f = seed.files[a];
        // A deleted entry that still names its file (a later entry may have taken its slot).
        if (f.deleted && !f.naming.empty() && !f.data.empty())
            deleted.push_back({f.naming.front(), {}});
        if (!Live(f))
            continue;
        const Place place{f.naming.front(), {}};
        const bool contiguous = !l.exfat || NoFatChain(seed.image, f);
        if (contiguous && any(a, [&](const SeedFile& x, const SeedFile& y) {
                return RoomFor(x, y, LeastShift(l.exfat), seed.image, l.exfat);
            }))
            ontoDeleted.push_back(place);
        if (l.exfat) {
            if (!contiguous && f.data.size() >= 2)
                linkIntoNeighbour.push_back(place);
            if (contiguous && any(a, [&](const SeedFile& x, const SeedFile& y) { return LongSizeReaches(x, y, l.clusterSize); }))
                longSize.push_back(place);
            if (any(a, [&](const SeedFile& x, const SeedFile& y) { return VouchedStretch(x, y, seed.image); }))
                crossChain.push_back(place);
            continue;
        }
        if (any(a, CrossChainPartners))
            crossChain.push_back(place);
        if (any(a, [&](const SeedFile& x, const SeedFile& y) { return SharedStartPartners(x, y, l.clusterSize); }))
            sharedStart.push_back(place);
        if (f.data.size() >= 2)
            fat1Short.push_back(place);
    }
    for (auto& [name, places] : {std::pair{"cross-chain", &crossChain}, {"fat1-short", &fat1Short},
                                 {"long-size", &longSize}, {"onto-deleted", &ontoDeleted}, {"deleted-size", &deleted},
                                 {"deleted-onto-live", &deleted}, {"shared-start", &sharedStart},
                                 {"link-into-neighbour", &linkIntoNeighbour}})
        if (!places->empty())
            targets.push_back({name, *places});
    return targets;
}

}
