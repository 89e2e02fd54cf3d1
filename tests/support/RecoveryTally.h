#pragma once
// What a reader (the engine, tsk_recover, photorec...) gives back of the files
// written before, counted one way for all of them. Each written file gets one
// outcome, the best any output gives it:
// - at its path: a named output at the file's path from its volume's root (or
//   at a path the test says also names it) holds its bytes whole;
// - path lost: a named output in a lost-path folder ("Unknown", the engine's,
//   "$OrphanFiles", The Sleuth Kit's), at any depth, or one its reader lists
//   with a lost path, under the file's own leaf name holds its bytes whole:
//   its name is right, its folder unknown;
// - wrong folder: under its leaf name, whole, in a folder it was never in;
// - bytes only: its bytes whole in a carved output or under another name;
// - lost: none of these.
// Names compare without regard to ASCII case (the file systems read here
// ignore it); a deleted file's leaf may differ in its first character (FAT
// marks a deleted entry there). A named output under a written file's name
// (at its path, path lost, or its leaf elsewhere) that does not hold that
// file's bytes whole is foreign when it holds bytes of a file it does not name:
// a whole 512-byte block of another written file, or of its own away from its
// place, or another file's bytes whole. Any other named output is foreign when
// it holds written blocks out of place or blocks of two files. Where the
// reader states an output's data state (the engine does), a deleted file's
// name listed whole or guessed must hold that file's bytes whole, and listed
// cut or without data their beginning only: anything else under it is
// foreign too. A block the test says belongs to no file (a volume's table or
// folder) makes any named output holding it foreign. A carved output the
// reader lists with a state, whatever it is, is foreign when it holds written
// blocks out of place, blocks of two files or a block of no file.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

struct WrittenFile {
    std::string path;  // "DCIM/100CAM/F003.BIN", '/' between folders, from its volume's root
    std::string bytes; // as written
    std::vector<std::string> alsoAt = {}; // other paths that name it soundly (an 8.3 alias, a record number's path)
    bool deleted = false;                 // deleted before the scan: its leaf's first character may be lost
};

// Writes the tagged file fileId of size bytes at root/path (folders made) and returns it.
WrittenFile WriteTaggedFileUnder(const std::string& root, const std::string& path, uint32_t fileId, uint64_t size);

// Best first: a peer's outcome is matched by ours when ours is at least as good.
enum class Outcome { AtPath, PathLost, WrongFolder, BytesOnly, Lost };
const char* OutcomeName(Outcome outcome);

// What a reader says of an output's bytes, where it says it (the engine's
// dataState, same values); Unknown for readers that do not.
enum class DataState { Unknown = -1, Whole = 0, Guessed = 1, Cut = 2, NoData = 3 };
const char* DataStateName(DataState state);
DataState DataStateOf(int engineValue);

// One recovered file: its path from its volume's root ('/' or '\' between
// folders; for a carved file anything), its bytes, whether it carries a name,
// and whether the reader says its path is lost (the engine's pathState 1: a
// found folder no path leads to), which counts as a lost-path folder does.
struct Output {
    std::string path;
    std::string bytes;
    bool named = true;
    bool pathLost = false;
    DataState state = DataState::Unknown;
};

struct Tally {
    size_t exactByName = 0;   // written files back whole at their path
    size_t exactPathLost = 0; // the rest back whole under their name in a lost-path folder
    size_t wrongFolder = 0;   // the rest back whole under their name in another folder
    size_t carvedOnly = 0;    // the rest whose bytes some output holds whole (carved, or under another name)
    size_t lost = 0;          // the rest
    size_t foreign = 0;       // named outputs holding bytes of a file they do not name (see above)
    size_t outputs = 0;       // the files the reader wrote
    std::vector<std::string> foreignPaths;
    // Outputs listed whole (DataState::Whole) that name a written file or
    // hold a block of one but are not one written file's bytes whole, in
    // order and nothing more: a carve run over the next file or cut short, a
    // guess passed off as whole. (Of a file no test wrote, as a volume's own
    // metadata files, nothing is known.)
    size_t unsoundWhole = 0;
    std::vector<std::string> unsoundWholePaths;
    // Named outputs holding a written file whole, under any name, by the written file's path.
    std::map<std::string, std::vector<std::string>> namedAs;
    // Each written file's outcome, by its path.
    std::map<std::string, Outcome> outcomes;
    // Each written file's best placement among the named outputs naming it,
    // whatever they hold (listed without data too), by its path.
    std::map<std::string, Outcome> listings;
    // Each written file's data state: that of the output that gave its
    // outcome; for a file not back whole under its name, that of the output
    // naming it best where one does (a cut one's), else of its bytes' output.
    // Unknown where no output gives it one.
    std::map<std::string, DataState> states;

    Outcome OutcomeOf(const std::string& writtenPath) const;
    Outcome ListingOf(const std::string& writtenPath) const;
    DataState StateOf(const std::string& writtenPath) const;
};

// Whether a found leaf names a written one: the same, or, the file deleted,
// the same past the first character (which deleting wrote over).
bool LeafNames(const std::string& found, const std::string& written, bool deleted);

// The regular files under folder (none when it does not exist), by path relative to it.
std::vector<Output> OutputsUnder(const std::string& folder, bool named, bool pathLost = false);

// The one tally: outputs (named ones by their path from their volume's root)
// against written. noFileBlocks: 512-byte blocks of the volume that belong to
// no written file (its tables, folders...), where the test knows them.
Tally TallyRecovered(const std::vector<WrittenFile>& written, const std::vector<Output>& outputs,
                     const std::vector<std::string>& noFileBlocks = {});

// Tallies the files under namedFolder (outputs that carry a name, the folder
// being their volume's root) and carvedFolder (outputs without one; may be
// empty or missing) against written.
Tally TallyOutputs(const std::vector<WrittenFile>& written, const std::string& namedFolder,
                   const std::string& carvedFolder);
// The same over several volume roots (each reader's run at one volume) and carved folders.
Tally TallyOutputs(const std::vector<WrittenFile>& written, const std::vector<std::string>& volumeRoots,
                   const std::vector<std::string>& carvedFolders);

// Scans the given volumes of the image's disk 0 (all it lists when none are
// given) with velmora-probe and recovers what it lists (RecoverAndTally);
// returns the tally. found gets the file lines' paths (engine
// form) for messages.
Tally ProbeTally(const std::vector<WrittenFile>& written, const std::string& image, std::vector<int> volumes,
                 const std::string& work, std::vector<std::string>* found = nullptr);
// Recovers the scan's found-file lines with velmora-probe (RecoverLines: the
// named ones, also listed in work/named.jsonl, into work/named, the carved
// ones into work/carved, each under the path, path state and data state it
// was listed with) and tallies them.
Tally RecoverAndTally(const std::vector<WrittenFile>& written, const std::string& image,
                      const std::vector<nlohmann::json>& lines, const std::string& work);
// photorec over the whole image, every file type: its files are carved. Fails
// the calling test when photorec fails or carves nothing (every caller's
// image holds pictures it knows).
Tally PhotorecTally(const std::vector<WrittenFile>& written, const std::string& image, const std::string& work);
// tsk_recover -e of the file system at byte offset into work/tsk: its files
// keep their names. Fails the calling test when tsk_recover fails, unless
// mustRead is false (a reader of a table sent to an offset where no volume lies).
Tally TskTally(const std::vector<WrittenFile>& written, const std::string& image, unsigned long long offset,
               const std::string& work, bool mustRead = true);

// Fails the calling test for every written file the peer gets back better
// than ours: at its path where we do not, under its name with the path lost
// where we neither, carved where we lose it.
void ExpectAsGoodAs(const Tally& ours, const Tally& peer, const std::string& peerName,
                    const std::string& listing = "");

// One line of the figures table: case, reader, the figures in the order of
// TallyHeader.
std::string TallyHeader();
std::string TallyRow(const std::string& caseName, const std::string& reader, const Tally& tally);
// Prints the header and the rows of one case, the readers in the order given.
void PrintTallies(const std::string& caseName, const std::vector<std::pair<std::string, Tally>>& rows);
// The found paths, one a line, for failure messages.
std::string Listing(const std::vector<std::string>& found);

}
