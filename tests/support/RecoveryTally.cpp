#include "support/RecoveryTally.h"

#include "support/OneOwner.h"
#include "support/ProbeOutput.h"
#include "support/ProbeRecover.h"
#include "support/TaggedFiles.h"
#include "support/Tools.h"
#include "support/WholeFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <unordered_map>

namespace fs = std::filesystem;

namespace TestSupport {
namespace {

constexpr size_t blockSize = 512;

std::string ReadBytes(const fs::path& path)
{
    return WholeFile(path.string());
}

// Where each 512-byte block of the written files lies: (file, block); a
// block met in two places tells nothing and is left out. A block is known by
// its bytes whole, or (a file's last block, cut short, or followed by slack)
// by its first bytes, which a tagged block makes its own.
class BlockIndex {
public:
    BlockIndex(const std::vector<WrittenFile>& written, const std::vector<std::string>& noFileBlocks)
        : written(written)
    {
        std::set<std::string> repeated;
        std::set<std::string> repeatedHeads;
        for (size_t f = 0; f < written.size(); ++f)
            for (size_t at = 0; at < written[f].bytes.size(); at += blockSize) {
                const std::pair place{f, at / blockSize};
                if (at + blockSize <= written[f].bytes.size()) {
                    const std::string block = written[f].bytes.substr(at, blockSize);
                    if (!places.emplace(block, place).second)
                        repeated.insert(block);
                }
                if (at + headSize <= written[f].bytes.size()) {
                    const std::string head = written[f].bytes.substr(at, headSize);
                    if (!heads.emplace(head, place).second)
                        repeatedHeads.insert(head);
                }
            }
        // A block a written file holds too tells nothing of the volume.
        for (const auto& block : noFileBlocks)
            if (block.size() == blockSize && !places.count(block))
                noFile.insert(block);
        for (const auto& block : repeated)
            places.erase(block);
        for (const auto& head : repeatedHeads)
            heads.erase(head);
    }

    // Whether the output holds a written block away from its place, blocks of two files, or a block of no file.
    bool HoldsForeignBytes(const std::string& bytes) const
    {
        std::set<size_t> files;
        for (size_t at = 0; at < bytes.size(); at += blockSize) {
            const Seen seen = At(bytes, at);
            if (seen.kind == Kind::NoFile || (seen.kind == Kind::Written && seen.block != at / blockSize))
                return true;
            if (seen.kind == Kind::Written)
                files.insert(seen.file);
        }
        return files.size() > 1;
    }

    // Whether the output holds a block of a written file, anywhere.
    bool HoldsWrittenBlock(const std::string& bytes) const
    {
        for (size_t at = 0; at < bytes.size(); at += blockSize)
            if (At(bytes, at).kind == Kind::Written)
                return true;
        return false;
    }

    // Whether the output holds a written block away from its place, of a file outside files, or of no file.
    bool HoldsBlockOutside(const std::set<size_t>& files, const std::string& bytes) const
    {
        for (size_t at = 0; at < bytes.size(); at += blockSize) {
            const Seen seen = At(bytes, at);
            if (seen.kind == Kind::NoFile ||
                (seen.kind == Kind::Written && (seen.block != at / blockSize || !files.count(seen.file))))
                return true;
        }
        return false;
    }

private:
    static constexpr size_t headSize = 16;
    enum class Kind { Unknown, NoFile, Written };
    struct Seen {
        Kind kind = Kind::Unknown;
        size_t file = 0;
        size_t block = 0;
    };

    // What the output's block at at is: a written block (its bytes whole, or
    // its first bytes and the shorter of the two a beginning of the other),
    // the volume's, or unknown.
    Seen At(const std::string& bytes, size_t at) const
    {
        const size_t length = std::min(blockSize, bytes.size() - at);
        if (length == blockSize) {
            const std::string block = bytes.substr(at, blockSize);
            if (noFile.count(block))
                return {Kind::NoFile};
            if (const auto it = places.find(block); it != places.end())
                return {Kind::Written, it->second.first, it->second.second};
        }
        if (length < headSize)
            return {};
        const auto it = heads.find(bytes.substr(at, headSize));
        if (it == heads.end())
            return {};
        const auto [f, block] = it->second;
        const size_t shorter = std::min(length, written[f].bytes.size() - block * blockSize);
        if (written[f].bytes.compare(block * blockSize, shorter, bytes, at, shorter) != 0)
            return {};
        return {Kind::Written, f, block};
    }

    const std::vector<WrittenFile>& written;
    std::unordered_map<std::string, std::pair<size_t, size_t>> places;
    std::unordered_map<std::string, std::pair<size_t, size_t>> heads;
    std::set<std::string> noFile;
};

std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// A path's components, upper-cased, split at '/' and '\'; "." (the engine
// names a volume's root so) is no component.
std::vector<std::string> Components(const std::string& path)
{
    std::vector<std::string> components;
    size_t begin = 0;
    while (begin <= path.size()) {
        const size_t end = std::min(path.find_first_of("/\\", begin), path.size());
        if (end > begin && path.compare(begin, end - begin, ".") != 0)
            components.push_back(Upper(path.substr(begin, end - begin)));
        begin = end + 1;
    }
    return components;
}

// The leaf past its first character (a whole UTF-8 sequence).
std::string PastFirstCharacter(const std::string& leaf)
{
    size_t at = 1;
    while (at < leaf.size() && (static_cast<unsigned char>(leaf[at]) & 0xC0) == 0x80)
        ++at;
    return leaf.substr(std::min(at, leaf.size()));
}

// Folders in which a reader files what it found without its folder.
bool IsLostPathFolder(const std::string& component)
{
    return component == "UNKNOWN" || component == "$ORPHANFILES" || component == "FILE PATH LOST";
}

// The ways an output's path can name one written file.
class WrittenNames {
public:
    explicit WrittenNames(const WrittenFile& file) : deleted(file.deleted)
    {
        paths.push_back(Components(file.path));
        for (const auto& other : file.alsoAt)
            paths.push_back(Components(other));
    }

    // Where the output at these components stands to the file: at its path,
    // path lost, its leaf in another folder, or not named (Lost).
    Outcome Placement(const std::vector<std::string>& output, bool pathLost) const
    {
        if (output.empty())
            return Outcome::Lost;
        Outcome best = Outcome::Lost;
        for (const auto& path : paths) {
            if (path.empty() || !LeafNames(output.back(), path.back(), deleted))
                continue;
            if (std::equal(output.begin(), output.end() - 1, path.begin(), path.end() - 1))
                return Outcome::AtPath;
            best = std::min(best, pathLost || IsLostPathFolder(output.front()) ? Outcome::PathLost : Outcome::WrongFolder);
        }
        return best;
    }

private:
    std::vector<std::vector<std::string>> paths;
    bool deleted;
};

// Whether a named output holding none of its named files whole holds bytes
// of a file it does not name: a written block away from its place or of a
// file outside named, or a file outside named whole.
bool HoldsBytesItDoesNotName(const BlockIndex& blocks, const std::vector<WrittenFile>& written,
                             const std::set<size_t>& named, const std::string& bytes)
{
    for (size_t f = 0; f < written.size(); ++f)
        if (!named.count(f) && written[f].bytes == bytes)
            return true;
    return blocks.HoldsBlockOutside(named, bytes);
}

bool BeginsWith(const std::string& bytes, const std::string& prefix)
{
    return bytes.compare(0, prefix.size(), prefix) == 0 && prefix.size() <= bytes.size();
}

// Whether bytes are one written file's bytes whole: all of them in order, nothing more.
bool OneFilesBytesWhole(const std::vector<WrittenFile>& written, const std::string& bytes)
{
    return std::any_of(written.begin(), written.end(), [&](const WrittenFile& file) { return file.bytes == bytes; });
}

// Whether an output the reader states a data state for, under the name of
// deleted files only and not holding one's bytes whole, holds more than its
// state allows: listed cut or without data, one's beginning; else nothing.
bool DeletedNameHoldsMore(const std::vector<WrittenFile>& written, const std::set<size_t>& named, const Output& output)
{
    if (output.state == DataState::Unknown || named.empty())
        return false;
    const bool onlyDeleted = std::all_of(named.begin(), named.end(), [&](size_t f) { return written[f].deleted; });
    const bool mayBeShort = output.state == DataState::Cut || output.state == DataState::NoData;
    return onlyDeleted && !(mayBeShort && std::any_of(named.begin(), named.end(), [&](size_t f) {
                                return BeginsWith(written[f].bytes, output.bytes);
                            }));
}

}

std::vector<Output> OutputsUnder(const std::string& folder, bool named, bool pathLost)
{
    std::vector<Output> files;
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file())
            files.push_back({fs::relative(entry.path(), folder).string(), ReadBytes(entry.path()), named, pathLost});
    return files;
}

WrittenFile WriteTaggedFileUnder(const std::string& root, const std::string& path, uint32_t fileId, uint64_t size)
{
    fs::create_directories(fs::path(root + "/" + path).parent_path());
    WriteTaggedFile(root + "/" + path, fileId, size);
    const auto bytes = TaggedFileBytes(fileId, size);
    return {path, std::string(bytes.begin(), bytes.end())};
}

const char* OutcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::AtPath:
        return "whole at its path";
    case Outcome::PathLost:
        return "whole under its name, path lost";
    case Outcome::WrongFolder:
        return "whole under its name in another folder";
    case Outcome::BytesOnly:
        return "whole without its name";
    case Outcome::Lost:
        break;
    }
    return "lost";
}

const char* DataStateName(DataState state)
{
    switch (state) {
    case DataState::Whole:
        return "whole";
    case DataState::Guessed:
        return "guessed";
    case DataState::Cut:
        return "cut";
    case DataState::NoData:
        return "no data";
    case DataState::Unknown:
        break;
    }
    return "not stated";
}

DataState DataStateOf(int engineValue)
{
    return engineValue >= 0 && engineValue <= 3 ? static_cast<DataState>(engineValue) : DataState::Unknown;
}

Outcome Tally::OutcomeOf(const std::string& writtenPath) const
{
    const auto it = outcomes.find(writtenPath);
    return it == outcomes.end() ? Outcome::Lost : it->second;
}

Outcome Tally::ListingOf(const std::string& writtenPath) const
{
    const auto it = listings.find(writtenPath);
    return it == listings.end() ? Outcome::Lost : it->second;
}

DataState Tally::StateOf(const std::string& writtenPath) const
{
    const auto it = states.find(writtenPath);
    return it == states.end() ? DataState::Unknown : it->second;
}

bool LeafNames(const std::string& found, const std::string& written, bool deleted)
{
    return found == written ||
           (deleted && !found.empty() && !written.empty() && PastFirstCharacter(found) == PastFirstCharacter(written));
}

Tally TallyRecovered(const std::vector<WrittenFile>& written, const std::vector<Output>& outputs,
                     const std::vector<std::string>& noFileBlocks)
{
    const BlockIndex blocks(written, noFileBlocks);
    std::vector<WrittenNames> names;
    std::map<std::string, std::vector<size_t>> byContent;
    for (size_t f = 0; f < written.size(); ++f) {
        names.emplace_back(written[f]);
        byContent[written[f].bytes].push_back(f);
    }
    Tally tally;
    // Per written file: its best outcome and that output's state, and the
    // best placement of an output naming it and that output's state.
    std::vector<Outcome> best(written.size(), Outcome::Lost);
    std::vector<DataState> bestState(written.size(), DataState::Unknown);
    std::vector<Outcome> bestNamed(written.size(), Outcome::Lost);
    std::vector<DataState> bestNamedState(written.size(), DataState::Unknown);
    const auto improve = [](Outcome& outcome, DataState& state, Outcome now, DataState nowState) {
        if (now < outcome) {
            outcome = now;
            state = nowState;
        }
    };
    for (const auto& output : outputs) {
        ++tally.outputs;
        // Listed whole, not one written file's bytes whole, yet naming one or
        // holding a written block: of a file no test wrote nothing is known.
        const auto unsoundWhole = [&](bool namesWritten) {
            if (output.state == DataState::Whole && !OneFilesBytesWhole(written, output.bytes) &&
                (namesWritten || blocks.HoldsWrittenBlock(output.bytes))) {
                ++tally.unsoundWhole;
                tally.unsoundWholePaths.push_back(output.path);
            }
        };
        const auto holds = output.bytes.empty() ? byContent.end() : byContent.find(output.bytes);
        if (!output.named) {
            unsoundWhole(false);
            if (holds != byContent.end())
                for (const size_t f : holds->second)
                    improve(best[f], bestState[f], Outcome::BytesOnly, output.state);
            // A carve the reader vouches for with a state, in any state, holds one file's blocks in place.
            if (output.state != DataState::Unknown && holds == byContent.end() && blocks.HoldsForeignBytes(output.bytes)) {
                ++tally.foreign;
                tally.foreignPaths.push_back(output.path);
            }
            continue;
        }
        const auto components = Components(output.path);
        std::map<size_t, Outcome> named; // the written files this output's path names, and how
        for (size_t f = 0; f < written.size(); ++f)
            if (const Outcome placement = names[f].Placement(components, output.pathLost); placement != Outcome::Lost) {
                named.emplace(f, placement);
                improve(bestNamed[f], bestNamedState[f], placement, output.state);
            }
        unsoundWhole(!named.empty());
        // An empty output holds nothing: its name's state counts, no bytes do.
        if (output.bytes.empty())
            continue;
        bool ownBytes = false;
        if (holds != byContent.end())
            for (const size_t f : holds->second) {
                const auto it = named.find(f);
                ownBytes = ownBytes || it != named.end();
                improve(best[f], bestState[f], it != named.end() ? it->second : Outcome::BytesOnly, output.state);
                tally.namedAs[written[f].path].push_back(output.path);
            }
        std::set<size_t> namedFiles;
        for (const auto& [f, placement] : named)
            namedFiles.insert(f);
        const bool foreign = named.empty() ? blocks.HoldsForeignBytes(output.bytes)
                                           : !ownBytes && (HoldsBytesItDoesNotName(blocks, written, namedFiles, output.bytes) ||
                                                           DeletedNameHoldsMore(written, namedFiles, output));
        if (foreign) {
            ++tally.foreign;
            tally.foreignPaths.push_back(output.path);
        }
    }
    for (size_t f = 0; f < written.size(); ++f) {
        tally.outcomes[written[f].path] = best[f];
        tally.listings[written[f].path] = bestNamed[f];
        const bool backByName = best[f] <= Outcome::WrongFolder || bestNamed[f] == Outcome::Lost;
        tally.states[written[f].path] = backByName ? bestState[f] : bestNamedState[f];
        switch (best[f]) {
        case Outcome::AtPath:
            ++tally.exactByName;
            break;
        case Outcome::PathLost:
            ++tally.exactPathLost;
            break;
        case Outcome::WrongFolder:
            ++tally.wrongFolder;
            break;
        case Outcome::BytesOnly:
            ++tally.carvedOnly;
            break;
        case Outcome::Lost:
            ++tally.lost;
            break;
        }
    }
    return tally;
}

Tally TallyOutputs(const std::vector<WrittenFile>& written, const std::string& namedFolder,
                   const std::string& carvedFolder)
{
    return TallyOutputs(written, std::vector<std::string>{namedFolder}, std::vector<std::string>{carvedFolder});
}

Tally TallyOutputs(const std::vector<WrittenFile>& written, const std::vector<std::string>& volumeRoots,
                   const std::vector<std::string>& carvedFolders)
{
    std::vector<Output> outputs;
    for (const auto& [folders, named] : {std::pair{&volumeRoots, true}, std::pair{&carvedFolders, false}})
        for (const auto& folder : *folders)
            for (auto& output : OutputsUnder(folder, named))
                outputs.push_back(std::move(output));
    return TallyRecovered(written, outputs);
}

Tally ProbeTally(const std::vector<WrittenFile>& written, const std::string& image, std::vector<int> volumes,
                 const std::string& work, std::vector<std::string>* found)
{
    if (volumes.empty()) {
        std::string list;
        RunCommand(ImagesOnlyEnvironment(image) + ProbePath() + " list 2>/dev/null", &list);
        for (const auto& line : ParseJsonLines(list))
            if (line["diskIndex"] == 0)
                volumes.push_back(line["volIndex"].get<int>());
    }
    std::string targets;
    for (const int volume : volumes)
        targets += " --disk 0 --volume " + std::to_string(volume);
    std::string scan;
    RunCommand(ImagesOnlyEnvironment(image) + ProbePath() + " scan" + targets + " 2>/dev/null", &scan);
    const auto lines = ParseJsonLines(scan);
    ExpectOneOwnerPerByte(lines);
    if (found)
        for (const auto& line : lines)
            if (line.contains("runs"))
                found->push_back(line["path"].get<std::string>());
    return RecoverAndTally(written, image, lines, work);
}

Tally RecoverAndTally(const std::vector<WrittenFile>& written, const std::string& image,
                      const std::vector<nlohmann::json>& lines, const std::string& work)
{
    std::vector<nlohmann::json> named, carved;
    {
        std::ofstream listing(work + "/named.jsonl");
        for (const auto& line : lines)
            if (line.contains("runs")) {
                const bool isCarved = line.value("kind", "") == "CarvedFile";
                (isCarved ? carved : named).push_back(line);
                if (!isCarved)
                    listing << line.dump() << "\n";
            }
    }
    auto outputs = RecoverLines(ProbePath(), image, named, work + "/recover-named.jsonl", work + "/named", true);
    for (auto& output :
         RecoverLines(ProbePath(), image, carved, work + "/recover-carved.jsonl", work + "/carved", false))
        outputs.push_back(std::move(output));
    return TallyRecovered(written, outputs);
}

Tally PhotorecTally(const std::vector<WrittenFile>& written, const std::string& image, const std::string& work)
{
    const std::string run = work + "/photorec";
    fs::create_directories(run);
    std::string said;
    const int status = RunCommand("cd " + Quote(run) + " && photorec /log /d " + Quote(run + "/recup") + " /cmd " +
                                      Quote(image) + " partition_none,fileopt,everything,enable,search 2>&1 </dev/null",
                                  &said);
    EXPECT_EQ(status, 0) << "photorec failed on " << image << ":\n" << said;
    size_t carved = 0;
    for (const auto& entry : fs::directory_iterator(run))
        if (entry.is_directory() && entry.path().filename().string().rfind("recup.", 0) == 0)
            for (const auto& file : OutputsUnder(entry.path().string(), false))
                carved += file.path != "report.xml";
    EXPECT_GT(carved, 0u) << "photorec carved nothing from " << image << " (its log: " << run << "/photorec.log)";
    return TallyOutputs(written, "", run);
}

Tally TskTally(const std::vector<WrittenFile>& written, const std::string& image, unsigned long long offset,
               const std::string& work, bool mustRead)
{
    const std::string out = work + "/tsk";
    std::string said;
    const int status = RunCommand("tsk_recover -e -o " + std::to_string(offset / blockSize) + " " + Quote(image) +
                                      " " + Quote(out) + " 2>&1",
                                  &said);
    if (mustRead) {
        EXPECT_EQ(status, 0) << "tsk_recover failed at byte " << offset << " of " << image << ":\n" << said;
    }
    return TallyOutputs(written, out, "");
}

void ExpectAsGoodAs(const Tally& ours, const Tally& peer, const std::string& peerName, const std::string& listing)
{
    // Under its name in a wrong folder is no better than without its name.
    const auto rank = [](Outcome outcome) { return outcome == Outcome::WrongFolder ? Outcome::BytesOnly : outcome; };
    for (const auto& [path, outcome] : peer.outcomes) {
        const Outcome own = ours.OutcomeOf(path);
        if (rank(own) > rank(outcome))
            ADD_FAILURE() << path << ": " << peerName << " gets it back " << OutcomeName(outcome) << ", we "
                          << OutcomeName(own) << "\nlisted:\n" << listing;
    }
}

std::string TallyHeader()
{
    char line[200];
    std::snprintf(line, sizeof line, "%-30s %-16s %7s %9s %9s %7s %6s %7s", "case", "reader", "at-path", "path-lost",
                  "other-dir", "no-name", "lost", "foreign");
    return line;
}

std::string TallyRow(const std::string& caseName, const std::string& reader, const Tally& tally)
{
    char line[200];
    std::snprintf(line, sizeof line, "%-30s %-16s %7zu %9zu %9zu %7zu %6zu %7zu", caseName.c_str(), reader.c_str(),
                  tally.exactByName, tally.exactPathLost, tally.wrongFolder, tally.carvedOnly, tally.lost,
                  tally.foreign);
    return line;
}

void PrintTallies(const std::string& caseName, const std::vector<std::pair<std::string, Tally>>& rows)
{
    std::cout << TallyHeader() << "\n";
    for (const auto& [reader, tally] : rows)
        std::cout << TallyRow(caseName, reader, tally) << "\n";
}

std::string Listing(const std::vector<std::string>& found)
{
    std::string listing;
    for (const auto& path : found)
        listing += path + "\n";
    return listing;
}

}
