#include "FAT/CardFigures.h"

#include "FAT/CardBlocks.h"

#include "support/OneOwner.h"
#include "support/ProbeOutput.h"
#include "support/TaggedFiles.h"
#include "support/Tools.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

using namespace TestSupport;
namespace fs = std::filesystem;

namespace FatTest {

namespace {

std::vector<uint8_t> ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Leaf(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Whether a recovered leaf names the written leaf: the same, or a deleted
// 8.3 name whose first letter reads "å" (or fls's "_").
bool NamesLeaf(const std::string& found, const std::string& written)
{
    const std::string f = Upper(found);
    const std::string w = Upper(written);
    if (f == w)
        return true;
    for (const std::string lost : {"\xC3\xA5", "\xC3\x85", "_"})
        if (f.rfind(lost, 0) == 0 && f.substr(lost.size()) == w.substr(1))
            return true;
    return false;
}

// The written files (of files) a recovered leaf names.
std::vector<const CardFile*> NamedFiles(const std::vector<CardFile>& files, const std::string& leaf)
{
    std::vector<const CardFile*> named;
    for (const auto& f : files)
        if (NamesLeaf(leaf, Leaf(f.path)))
            named.push_back(&f);
    return named;
}

// What a reader gave back: the found path, the bytes, whether it came by
// name (not carved), and the data state it was listed with.
struct Recovered {
    std::string path;
    std::vector<uint8_t> bytes;
    bool byName = true;
    int dataState = 0;
};

bool OwnPrefix(const std::vector<uint8_t>& bytes, const CardFile& own)
{
    return bytes.size() <= own.bytes.size() && std::equal(bytes.begin(), bytes.end(), own.bytes.begin());
}

// Whether the state owns up to a file given back short or not at all.
bool ShortOrNone(int dataState)
{
    return dataState == 2 || dataState == 3;
}

// A file recovered under leaf: does it hold bytes not its own? A live name
// may hold its own blocks in place and nothing of another file or of the
// volume; a deleted name holds its own bytes whole, or (listed cut or without
// data) only their beginning: its clusters may belong to a live file now. Under
// a name no file was written with (an 8.3 alias, a lost name), the file its
// first known block belongs to is its own.
bool HoldsForeignBytes(const Card& card, const CardBlocks& blocks, const Recovered& r)
{
    const std::string leaf = Leaf(r.path);
    if (auto live = NamedFiles(card.files, leaf); !live.empty())
        return std::none_of(live.begin(), live.end(),
                            [&](const CardFile* f) { return blocks.Misplaced(f, r.bytes) == 0; });
    if (auto deleted = NamedFiles(card.deleted, leaf); !deleted.empty())
        return std::none_of(deleted.begin(), deleted.end(), [&](const CardFile* f) {
            return r.bytes == f->bytes || (ShortOrNone(r.dataState) && OwnPrefix(r.bytes, *f));
        });
    return blocks.Misplaced(blocks.Owner(r.bytes), r.bytes) != 0;
}

// A carved output listed whole: one file's bytes in order, from its first.
bool SoundCarve(const CardBlocks& blocks, const Recovered& r)
{
    const CardFile* own = blocks.Owner(r.bytes);
    return own && !r.bytes.empty() && OwnPrefix(r.bytes, *own);
}

std::string CarveText(const CardBlocks& blocks, const Recovered& r)
{
    const CardFile* own = blocks.Owner(r.bytes);
    return r.path + " (" + std::to_string(r.bytes.size()) + " bytes, begins as " + (own ? own->path : "no file") +
           ", " + std::to_string(blocks.Misplaced(own, r.bytes)) + " blocks not its own)";
}

// Counts a reader's answers; checks the carved ones where check says so.
Figures Count(const Card& card, const CardBlocks& blocks, const std::vector<Recovered>& recovered, bool checkCarves)
{
    Figures f;
    f.ran = true;
    for (const auto& file : card.files) {
        bool named = false;
        bool anywhere = false;
        for (const auto& r : recovered) {
            if (r.bytes != file.bytes)
                continue;
            anywhere = true;
            const auto candidates = NamedFiles(card.files, Leaf(r.path));
            named = named || (r.byName && std::find(candidates.begin(), candidates.end(), &file) != candidates.end());
        }
        if (named)
            f.exact.insert(file.path);
        if (anywhere)
            f.whole.insert(file.path);
        ++(named ? f.exactByName : anywhere ? f.carvedOnly : f.lost);
    }
    for (const auto& r : recovered) {
        if (r.byName && HoldsForeignBytes(card, blocks, r)) {
            ++f.foreign;
            f.foreignNames.push_back(r.path);
        }
        if (!r.byName && checkCarves && r.dataState == 0 && !SoundCarve(blocks, r))
            f.badCarves.push_back(CarveText(blocks, r));
    }
    return f;
}

std::vector<Recovered> FilesUnder(const fs::path& folder, bool byName)
{
    std::vector<Recovered> files;
    std::error_code error;
    if (!fs::exists(folder))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file())
            files.push_back({fs::relative(entry.path(), folder).string(), ReadAll(entry.path()), byName});
    return files;
}

std::string Probe()
{
    const char* other = std::getenv("VELMORA_CARD_PROBE");
    return other && *other ? other : ProbePath();
}

// The probe's answer to each recovered line: a file listed whole or guessed
// is written, one listed cut or without data may fail; the exit status says
// whether any failed.
void ExpectAnswers(const std::vector<nlohmann::json>& lines, int status, const std::string& answers)
{
    bool anyFailed = false;
    size_t answered = 0;
    for (const auto& answer : ParseJsonLines(answers)) {
        if (!answer.contains("line"))
            continue; // the summary
        if (answer.contains("error"))
            ADD_FAILURE() << "recover refused a found file's line: " << answer.dump();
        const std::string path = answer.value("path", "");
        const size_t n = std::strtoul(path.c_str(), nullptr, 10);
        const int code = answer.value("errorCode", -1);
        ++answered;
        anyFailed = anyFailed || code != 0;
        if (code != 0 && n < lines.size()) {
            EXPECT_TRUE(ShortOrNone(lines[n].value("dataState", 0)))
                << path << " is listed with data state " << lines[n].value("dataState", 0)
                << ", its recovery failed with code " << code;
        }
    }
    EXPECT_EQ(answered, lines.size()) << "recover answers every line";
    EXPECT_EQ(status != 0, anyFailed) << "recover's exit status " << status;
}

// Recovers each found file into a folder of its own (out/<n>/...), so two
// files of one name stay apart; what each gave, under its found path.
std::vector<Recovered> Recover(const std::string& disk, const std::vector<nlohmann::json>& lines,
                               const std::string& input, const std::string& out, bool byName)
{
    {
        std::ofstream file(input);
        for (size_t n = 0; n < lines.size(); ++n) {
            auto line = lines[n];
            line["path"] = std::to_string(n) + "\\" + line.value("path", "");
            file << line.dump() << "\n";
        }
    }
    std::string answers;
    const int status = RunCommand(ImagesOnlyEnvironment(disk) + Quote(Probe()) + " recover --out " + Quote(out) +
                                      " < " + Quote(input) + " 2>/dev/null",
                                  &answers);
    ExpectAnswers(lines, status, answers);
    std::vector<Recovered> recovered;
    for (size_t n = 0; n < lines.size(); ++n)
        for (auto& file : FilesUnder(fs::path(out) / std::to_string(n), byName)) {
            file.path = lines[n].value("path", "");
            file.dataState = lines[n].value("dataState", 0);
            recovered.push_back(std::move(file));
        }
    return recovered;
}

std::string SectorOffset(const Card& card)
{
    return std::to_string(card.volumeStart / 512);
}

}

EngineRun RunEngine(const Card& card, const std::string& disk, const std::string& work)
{
    EngineRun run;
    std::string output;
    const int status =
        RunCommand(ImagesOnlyEnvironment(disk) + Quote(Probe()) + " scan --disk 0 --volume 0 2>/dev/null", &output);
    std::vector<nlohmann::json> named;
    std::vector<nlohmann::json> carved;
    TestSupport::ExpectOneOwnerPerByte(ParseJsonLines(output));
    for (const auto& line : ParseJsonLines(output)) {
        const std::string kind = line.value("kind", "");
        if (kind == "ScanFailed") {
            run.failed = true;
            if (run.failureCode == 0)
                run.failureCode = line.value("errorCode", 0);
        } else if (kind == "ScanFinished") {
            run.finished = true;
        } else if (line.contains("runs")) {
            run.files.push_back(line);
            (kind == "CarvedFile" ? carved : named).push_back(line);
        }
    }
    EXPECT_EQ(status != 0, run.failed) << "the scan's exit status " << status;
    for (const auto& line : named)
        for (const auto& f : card.files)
            if (Upper(Leaf(f.path)) == Upper(Leaf(line.value("path", ""))) &&
                (line.value("deletedState", 0) == 0 || !run.dataState.count(f.path)))
                run.dataState[f.path] = line.value("dataState", 0);
    auto recovered = Recover(disk, named, work + "/named.jsonl", work + "/named", true);
    for (auto& file : Recover(disk, carved, work + "/carved.jsonl", work + "/carved", false))
        recovered.push_back(std::move(file));
    run.figures = Count(card, CardBlocks(card, disk), recovered, true);
    for (const auto& f : card.files)
        run.exact[f.path] = run.figures.exact.count(f.path) != 0;
    return run;
}

Figures RunSleuthKit(const Card& card, const std::string& disk)
{
    std::string listing;
    const std::string offset = " -o " + SectorOffset(card) + " ";
    if (RunCommand("fls -r -p" + offset + Quote(disk) + " 2>/dev/null", &listing) != 0)
        return {}; // fls does not read the volume
    std::vector<Recovered> recovered;
    size_t failedReads = 0;
    static const std::regex line("^r/r (\\* )?(\\d+)(?:\\(realloc\\))?:\\t(.*)$");
    std::istringstream in(listing);
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (!std::regex_match(text, m, line) || m[1].matched || m[3].str().rfind("$", 0) == 0)
            continue;
        std::string bytes;
        if (RunCommand("icat" + offset + Quote(disk) + " " + m[2].str() + " 2>/dev/null", &bytes) != 0) {
            ++failedReads;
            continue;
        }
        recovered.push_back({m[3].str(), std::vector<uint8_t>(bytes.begin(), bytes.end()), true});
    }
    Figures figures = Count(card, CardBlocks(card, disk), recovered, false);
    figures.failedReads = failedReads;
    return figures;
}

Figures RunPhotorec(const Card& card, const std::string& disk, const std::string& work)
{
    const std::string out = work + "/photorec";
    EXPECT_EQ(RunCommand("cd " + Quote(work) + " && photorec /log /d " + Quote(out) + " /cmd " + Quote(disk) +
                         " partition_none,fileopt,everything,enable,search >/dev/null 2>&1"),
              0)
        << "photorec failed";
    std::vector<Recovered> recovered;
    for (const auto& entry : fs::directory_iterator(work))
        if (entry.is_directory() && entry.path().filename().string().rfind("photorec.", 0) == 0)
            for (auto& file : FilesUnder(entry.path(), false))
                recovered.push_back(std::move(file));
    return Count(card, CardBlocks(card, disk), recovered, false);
}

std::string FiguresText(const Figures& f)
{
    if (!f.ran)
        return "-";
    return std::to_string(f.exactByName) + "/" + std::to_string(f.carvedOnly) + "/" + std::to_string(f.lost) + "/" +
           std::to_string(f.foreign);
}

}
