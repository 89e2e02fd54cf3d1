#include "campaign/Invariants.h"

#include "campaign/BlockOwners.h"
#include "campaign/NameClash.h"
#include "campaign/PathMatch.h"
#include "support/WholeFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace Campaign {
namespace {

std::vector<Output> FilesUnder(const std::string& folder, bool grouped)
{
    std::vector<Output> files;
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
        if (!entry.is_regular_file())
            continue;
        std::string path = fs::relative(entry.path(), folder).string(), group;
        if (grouped) {
            group = path.substr(0, path.find('/'));
            path = path.substr(path.find('/') + 1);
        }
        files.push_back({group, path, TestSupport::WholeFile<std::vector<uint8_t>>(entry.path().string())});
    }
    return files;
}

// Its own entry or record (the first of its naming structures), which holds its size.
bool OwnEntryHit(const SeedFile& file, const Ranges& touched)
{
    return !file.naming.empty() && (Overlaps(Ranges{file.naming.front()}, touched) || Overlaps(file.setTail, touched));
}

// Why an output a path names is not that file's bytes or a prefix of them;
// "" when it is. Where the file's own entry was hit its size may reach past
// its end, into its own clusters' tails: there only another file's block is
// foreign.
std::string NotItsOwn(const std::vector<uint8_t>& bytes, const SeedFile& file, const BlockOwners& owners,
                      const std::set<std::string>& planted, bool entryHit)
{
    const auto& own = file.bytes;
    for (size_t at = 0; at < bytes.size(); at += blockSize) {
        const size_t n = std::min(blockSize, bytes.size() - at);
        if (IsPlanted(bytes, at, planted))
            continue;
        const size_t common = at < own.size() ? std::min(n, own.size() - at) : 0;
        const bool ownSoFar = std::equal(bytes.begin() + at, bytes.begin() + at + common, own.begin() + at);
        const auto place = n == blockSize ? owners.Of(bytes.data() + at) : std::nullopt;
        const bool ownPlace = place && place->owner == Lower(file.path);
        if (ownSoFar && common == n)
            continue;
        if (ownSoFar && entryHit && (!place || ownPlace))
            continue;
        const std::string where = "block " + std::to_string(at / blockSize);
        // Its own last block read whole past its end is its tail, not a block out of place.
        if (place && !(ownPlace && place->block == at / blockSize))
            return where + " is block " + std::to_string(place->block) + " of " + place->owner;
        return common < n && ownSoFar ? where + " runs past its " + std::to_string(own.size()) + " bytes"
                                      : where + " is not its own";
    }
    return "";
}

// NotItsOwn against each written file of file's path: a cloned volume holds
// the same path, and which volume's entry an output came through (one hit, the
// other spared) the path alone does not say. "" when it is one's own; else
// why, told of a copy whose entry was hit first.
std::string NotAnyOwn(const std::vector<uint8_t>& bytes, const Seed& seed, const SeedFile& file,
                      const BlockOwners& owners, const std::set<std::string>& planted, const Ranges& touched)
{
    std::string first;
    for (const bool hit : {true, false})
        for (const auto& copy : seed.files) {
            if (Lower(copy.path) != Lower(file.path) || copy.deleted != file.deleted || OwnEntryHit(copy, touched) != hit)
                continue;
            const std::string why = NotItsOwn(bytes, copy, owners, planted, hit);
            if (why.empty())
                return "";
            if (first.empty())
                first = why;
        }
    return first; // file is among them
}

std::string StateName(int state)
{
    static const char* const names[] = {"whole", "guessed", "cut", "no data"};
    return state >= 0 && state < 4 ? names[state] : "state " + std::to_string(state);
}

// How the scan listed the file, each line that holds its path: "listed no data",
// "listed deleted whole" (a found volume's files are listed deleted), "not listed", ...
std::string HowListed(const Seed& seed, const SeedFile& file, const ProbeRun& run)
{
    std::string how;
    for (const auto& line : run.listed)
        if (line["kind"] != "CarvedFile" && Named(seed, PlainPath(line.value("path", ""))) == &file) {
            const bool deleted = line.value("deletedState", 0) != 0;
            how += std::string(how.empty() ? "listed " : ", ") + (deleted ? "deleted " : "") +
                   StateName(line.value("dataState", 0));
        }
    return how.empty() ? "not listed" : how;
}

bool ExactUnder(const Output& output, const SeedFile& file)
{
    return output.bytes == file.bytes && UnderPath(output.path, file.path);
}

// (r): runs over a spared live file's data by any line that is not that file.
void CheckRuns(const Seed& seed, const Ranges& touched, const ProbeRun& run, Verdict& verdict)
{
    std::set<std::string> listedWhole; // live files some line lists whole by their path
    for (const auto& line : run.listed)
        if (line["kind"] != "CarvedFile" && line.value("dataState", 0) == 0)
            if (const SeedFile* f = Named(seed, PlainPath(line.value("path", ""))); f && !f->deleted)
                listedWhole.insert(Lower(f->path));
    for (const auto& line : run.listed) {
        // Every line's runs count from the scanned volume's start, a lost volume's too.
        const auto start = run.volumeStarts.find(line.value("volIndex", -1));
        if (start == run.volumeStarts.end())
            continue;
        const bool carved = line["kind"] == "CarvedFile";
        const SeedFile* named = carved ? nullptr : Named(seed, PlainPath(line.value("path", "")));
        Ranges runs;
        for (const auto& r : line["runs"])
            runs.push_back({start->second + r[0].get<uint64_t>(), start->second + r[0].get<uint64_t>() + r[1].get<uint64_t>()});
        for (const auto& file : seed.files) {
            if (file.deleted || Overlaps(file.data, touched) || OwnEntryHit(file, touched) || !Overlaps(runs, file.data))
                continue;
            if (named && !named->deleted && Lower(named->path) == Lower(file.path))
                continue; // the file itself, however the scan found it
            // A found volume lists every file deleted: there its entry may be in use too.
            const bool inUse = line.value("deletedState", 0) == 0 || line.value("lostPartitionNumber", 0) != 0 ||
                               line.value("lostPartitionFlag", 0) != 0;
            if (!carved && inUse && !file.data.empty() && runs.front().begin == file.data.front().begin)
                continue; // its own entry in use, under another name (its short name where the long one was hit)
            if (carved && !listedWhole.count(Lower(file.path)))
                continue; // left to the carving: no line lists it whole
            verdict.runs.push_back((carved ? std::string("a carve") : line.value("path", "")) + " (" +
                                   StateName(line.value("dataState", 0)) +
                                   (line.value("deletedState", 0) ? ", deleted" : "") + ") has runs over live " +
                                   file.path);
            break;
        }
    }
}

// (c) of deleted files: one whose clusters were free and still hold its
// bytes, spared with its entry and its folders, is back exact under its name,
// in as many volumes as it was spared in; where its entry was hit, back exact
// by content if it is carvable.
void CheckDeleted(const Seed& seed, const Expected& expected, const Ranges& touched, const ProbeRun& run,
                  const Outputs& outputs, Verdict& verdict)
{
    std::map<std::string, size_t> needed; // by path: copies that must come back under their name
    std::map<std::string, const SeedFile*> byPath;
    for (size_t f = 0; f < seed.files.size(); ++f) {
        const auto& file = seed.files[f];
        if (!file.deleted || Overlaps(file.data, touched) || !(expected.byName[f] || expected.byContent[f]))
            continue;
        if (expected.byName[f] && !Overlaps(file.naming, touched) && !Overlaps(seed.namingAll, touched)) {
            ++needed[Lower(file.path)];
            byPath[Lower(file.path)] = &file;
            continue;
        }
        const auto exact = [&](const Output& o) { return o.bytes == file.bytes; };
        if (expected.byContent[f] && std::none_of(outputs.named.begin(), outputs.named.end(), exact) &&
            std::none_of(outputs.carved.begin(), outputs.carved.end(), exact))
            verdict.notBack.push_back(file.path + ": deleted, its clusters free and spared, not back exact by content (" +
                                      HowListed(seed, file, run) + ")");
    }
    for (const auto& [path, copies] : needed) {
        const SeedFile& file = *byPath[path];
        std::set<std::string> groups;
        for (const auto& o : outputs.named)
            if (const SeedFile* named = Named(seed, o.path); o.bytes == file.bytes && named && Lower(named->path) == path)
                groups.insert(o.group);
        if (groups.size() < copies)
            verdict.notBack.push_back(file.path + ": deleted, its clusters free and spared" +
                                      (copies > 1 ? " in " + std::to_string(copies) + " volumes" : "") +
                                      ", back exact under its name from " + std::to_string(groups.size()) + " (" +
                                      HowListed(seed, file, run) + ")");
    }
}

}

Outputs ReadOutputs(const ProbeRun& run)
{
    // named/<volIndex>-<lostPartitionNumber>/<path>
    return {FilesUnder(run.namedFolder, true), FilesUnder(run.carvedFolder, false)};
}

Expected ExpectedOf(const Seed& seed)
{
    Expected expected;
    Ranges live, liveEntries;
    for (const auto& file : seed.files)
        if (!file.deleted) {
            live.insert(live.end(), file.data.begin(), file.data.end());
            if (!file.naming.empty())
                liveEntries.push_back(file.naming.front());
        }
    for (const auto& file : seed.files) {
        if (file.deleted) {
            // Its clusters free and still holding its bytes: back exact, by
            // name where its entry survives (a later file's entry or record may have taken it).
            const bool held = !Overlaps(file.data, live) && HeldOnImage(seed.image, file);
            const bool entry = !file.naming.empty() && !Overlaps(Ranges{file.naming.front()}, liveEntries);
            expected.byName.push_back(held && entry);
            expected.byContent.push_back(held && file.carvable);
        } else if (seed.pristine) {
            expected.byName.push_back(!file.naming.empty()); // raw images name nothing
            expected.byContent.push_back(true);
        } else {
            // Formatted over: what of its data the image still holds where it was written.
            expected.byName.push_back(false);
            expected.byContent.push_back(file.carvable && HeldOnImage(seed.image, file));
        }
    }
    return expected;
}

std::set<std::string> PlantedBlocks(const std::string& image, const Ranges& touched)
{
    std::set<std::string> planted;
    std::ifstream in(image, std::ios::binary);
    for (const auto& r : touched)
        for (uint64_t at = r.begin / blockSize * blockSize;
             at < r.end && at - r.begin / blockSize * blockSize < 64 * blockSize; at += blockSize) {
            std::string content(blockSize, '\0');
            in.clear();
            in.seekg(static_cast<std::streamoff>(at));
            if (in.read(content.data(), blockSize))
                planted.insert(content);
        }
    return planted;
}

std::vector<std::string> SoundChecks(const Seed& seed, const ProbeRun& run)
{
    std::vector<std::string> unsound;
    if (!seed.pristine)
        return unsound;
    for (const auto& line : run.listed) {
        const SeedFile* file = line["kind"] == "CarvedFile" ? nullptr : Named(seed, PlainPath(line.value("path", "")));
        // A volume the search found lists every file deleted: its state says nothing there.
        const bool found = line.value("lostPartitionNumber", 0) != 0 || line.value("lostPartitionFlag", 0) != 0;
        if (file && !file->deleted && (line.value("dataState", 0) != 0 || (!found && line.value("deletedState", 0) != 0)))
            unsound.push_back("live " + file->path + " listed " + (line.value("deletedState", 0) ? "deleted " : "") +
                              StateName(line.value("dataState", 0)));
    }
    if (!run.damageRulesCounted && run.faults.empty())
        unsound.push_back("the scan gave no count of the damage rules that fired (a probe without VELMORA_PROBE_LOG?)");
    for (const auto& rule : run.damageRules)
        unsound.push_back("a rule that reads damage fired: " + rule);
    return unsound;
}

Verdict Check(const Seed& seed, const Expected& expected, const Ranges& touched, const std::set<std::string>& planted,
              const ProbeRun& run, const Outputs& outputs, const Peers& peers)
{
    Verdict verdict;
    const BlockOwners owners(seed);
    for (const auto& output : outputs.named) {
        const SeedFile* file = Named(seed, output.path);
        const std::string why = file ? NotAnyOwn(output.bytes, seed, *file, owners, planted, touched)
                                     : owners.Mixed(output.bytes, planted);
        if (!why.empty() && !HitEntryNamesIt(seed, touched, run, output))
            verdict.foreign.push_back(output.group + "/" + output.path + ": " + why);
    }
    for (const auto& output : outputs.carved)
        if (const std::string why = owners.Mixed(output.bytes, planted); !why.empty())
            verdict.foreign.push_back("carved " + output.path + ": " + why);
    CheckRuns(seed, touched, run, verdict);

    const auto spared = [&](const SeedFile& file) { return !file.deleted && !Overlaps(file.data, touched); };
    const auto namingSpared = [&](const SeedFile& file) {
        return !Overlaps(file.naming, touched) && !Overlaps(seed.namingAll, touched);
    };
    std::vector<bool> asked(seed.files.size(), false);
    for (size_t f = 0; f < seed.files.size(); ++f)
        asked[f] = spared(seed.files[f]) && expected.byName[f] && !namingSpared(seed.files[f]);
    std::vector<PeerReading> peer;
    if (std::count(asked.begin(), asked.end(), true) > 0)
        peer = peers(asked);
    peer.resize(seed.files.size());
    std::set<uint64_t> unread;
    for (size_t f = 0; f < seed.files.size(); ++f)
        if (asked[f] && peer[f].unread)
            unread.insert(seed.files[f].volume);
    for (const uint64_t volume : unread)
        verdict.peerless.push_back("tsk_recover read nothing of the volume at " + std::to_string(volume) +
                                   ", whose boot sector is as written: its files judged by content");

    std::map<std::string, size_t> neededCopies;   // a path's spared copies that must come back by name
    std::map<std::string, size_t> disputedCopies; // of them, those the peers read under two names
    std::map<std::string, std::set<std::string>> otherNames;
    std::map<std::string, const SeedFile*> byPath;
    size_t surviving = 0;
    for (size_t f = 0; f < seed.files.size(); ++f) {
        const auto& file = seed.files[f];
        if (!spared(file) || !(expected.byName[f] || expected.byContent[f]))
            continue;
        ++surviving;
        const bool named = namingSpared(file);
        if (expected.byName[f] && (named || peer[f].exact)) {
            ++neededCopies[Lower(file.path)];
            byPath[Lower(file.path)] = &file;
            if (!named && !peer[f].otherName.empty()) {
                ++disputedCopies[Lower(file.path)];
                otherNames[Lower(file.path)].insert(peer[f].otherName);
            }
        } else if ((named || file.carvable) && expected.byContent[f]) {
            // Its entry hit, its size may lie: a named output agreeing with
            // it as far as the shorter goes is the file as the entry gives it.
            const bool entryHit = OwnEntryHit(file, touched);
            const auto exact = [&](const Output& o) {
                const size_t common = std::min(o.bytes.size(), file.bytes.size());
                return o.bytes == file.bytes || (entryHit && !o.group.empty() && common > 0 &&
                                                 std::equal(o.bytes.begin(), o.bytes.begin() + common, file.bytes.begin()));
            };
            if (std::none_of(outputs.named.begin(), outputs.named.end(), exact) &&
                std::none_of(outputs.carved.begin(), outputs.carved.end(), exact))
                verdict.notBack.push_back(file.path + (named ? ": spared" : ": its data spared") +
                                          ", not back exact by content (" + HowListed(seed, file, run) + ")");
        }
    }
    for (const auto& [path, needed] : neededCopies) {
        const SeedFile& file = *byPath[path];
        std::set<std::string> groups;
        for (const auto& output : outputs.named)
            if (ExactUnder(output, file))
                groups.insert(output.group);
        groups.merge(GroupsBackUnderFreeName(outputs, file));
        // A copy the peers name two ways is back under either name; the others only under the path.
        const size_t disputed = disputedCopies[path];
        std::set<std::string> either = groups;
        std::string others;
        for (const auto& name : otherNames[path]) {
            others += " or " + name;
            for (const auto& output : outputs.named)
                if (output.bytes == file.bytes && UnderPath(output.path, name))
                    either.insert(output.group);
        }
        if (groups.size() < needed - disputed || either.size() < needed)
            verdict.notBack.push_back(file.path + ": spared" + (needed > 1 ? " in " + std::to_string(needed) + " volumes" : "") +
                                      ", back exact under its path" + others + " from " +
                                      std::to_string(disputed ? either.size() : groups.size()) + " (" +
                                      HowListed(seed, file, run) + ")");
    }
    CheckDeleted(seed, expected, touched, run, outputs, verdict);
    if (surviving > 0 && run.faults.empty() && run.fileLines == 0)
        verdict.nothing.push_back(std::to_string(surviving) + " files survive, the scan listed none" +
                                  (run.scanFinished ? "" : " and did not finish"));
    return verdict;
}

}
