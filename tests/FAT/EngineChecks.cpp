/*
 * Compares what a FAT engine and the probe report with The Sleuth Kit's view of the same image.
 * Fls reads fls's listing, then joins sizes and times from its body-file output by inode. FlsForm
 * and SameFlsPath bring engine paths into fls's form before Match pairs files with entries.
 * RunBytes reads a file's bytes straight from its runs, and IcatEach gets icat's bytes in one
 * parallel batch. ExpectWholeScanListsAsFls parses the probe's JSON lines, counts each (path,
 * deleted) pair against fls, and compares the live files' bytes.
 */
#include "FAT/EngineChecks.h"
#include "support/OneOwner.h"

#include "FAT/FatImages.h"
#include "Utils/TextConversion.h"
#include "support/ProbeOutput.h"
#include "support/TempDir.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <map>
#include <regex>
#include <set>
#include <sstream>

using namespace TestSupport;

namespace FatTest {

void ExpectOneOwner(const std::vector<Reported>& files)
{
    // Each Reported is turned into a ListedFile through the vector's range constructor.
    TestSupport::ExpectOneOwnerPerByte(std::vector<TestSupport::ListedFile>(files.begin(), files.end()));
}

std::vector<FlsEntry> Fls(const std::string& image)
{
    std::vector<FlsEntry> entries;
    std::string listing;
    RunCommand("fls -r -p " + Quote(image), &listing);
    // The type letter comes first, "* " marks a deleted entry, then the inode with an optional
    // "(realloc)", a tab and the path; a line that does not fit this shape is skipped.
    static const std::regex line("^([a-z-])/[a-z-] (\\* )?(\\d+)(?:\\(realloc\\))?:\\t(.*)$");
    std::istringstream in(listing);
    std::string text;
    while (std::getline(in, text)) {
        std::smatch m;
        if (!std::regex_match(text, m, line))
            continue;
        FlsEntry e;
        e.folder = m[1] == "d";
        e.deleted = m[2].matched;
        e.inode = std::stoull(m[3]);
        e.path = m[4];
        static const std::set<std::string> virtualFiles{"$MBR", "$FAT1", "$FAT2", "$OrphanFiles", "$ALLOC_BITMAP",
                                                         "$UPCASE_TABLE"};
        // Entries of type "v", fls's named virtual files and anything under $OrphanFiles are
        // dropped.
        if (m[1] == "v" || virtualFiles.count(e.path) || e.path.rfind("$OrphanFiles/", 0) == 0)
            continue;
        entries.push_back(e);
    }
    std::string body;
    // In body format the fields are split on '|'. Field 2 is the inode, cut at its first '-',
    // field 6 the size and field 8 the modified time, so at least 11 fields are needed.
    RunCommand("fls -r -p -m / " + Quote(image), &body);
    std::map<uint64_t, std::pair<uint64_t, int64_t>> byInode;
    std::istringstream bodyLines(body);
    while (std::getline(bodyLines, text)) {
        std::vector<std::string> fields;
        std::stringstream split(text);
        std::string field;
        while (std::getline(split, field, '|'))
            fields.push_back(field);
        if (fields.size() < 11)
            continue;
        // If the same inode appears on a later line, that line overwrites the earlier one.
        byInode[std::stoull(fields[2].substr(0, fields[2].find('-')))] = {std::stoull(fields[6]),
                                                                          std::stoll(fields[8])};
    }
    // Operator[] inserts zeros for an inode missing from the body output, so such an entry gets
    // size 0 and time 0.
    for (auto& e : entries) {
        e.size = byInode[e.inode].first;
        e.modified = byInode[e.inode].second;
    }
    return entries;
}

std::string FlsForm(const std::string& enginePath)
{
    std::string out;
    std::stringstream split(enginePath);
    std::string part;
    // Parts are split on backslashes and empty or "." parts are skipped, so ".\\A\\b.txt" gives
    // "A/b.txt".
    while (std::getline(split, part, '\\')) {
        if (part.empty() || part == ".")
            continue;
        // A part starting with the two UTF-8 bytes of "å" has those two bytes replaced by a single
        // "_".
        if (part.rfind("\xC3\xA5", 0) == 0)
            part = "_" + part.substr(2);
        out += (out.empty() ? "" : "/") + part;
    }
    return out;
}

bool SameFlsPath(const std::string& flsPath, const std::string& enginePath)
{
    const std::string mine = FlsForm(enginePath);
    if (flsPath == mine)
        return true;
    // The looser comparison is tried only when fls printed a '^'.
    if (flsPath.find('^') == std::string::npos)
        return false;
    // Both paths are compared as UTF-16 units, so one '^' lines up with one non-ASCII character
    // and not with its UTF-8 bytes. The lengths must still agree.
    const std::u16string a = Utils::Utf8ToWString(flsPath);
    const std::u16string b = Utils::Utf8ToWString(mine);
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && !(a[i] == u'^' && b[i] >= 0x80))
            return false;
    return true;
}

std::vector<uint8_t> RunBytes(const std::string& image, const std::vector<DataRun>& runs, uint64_t size)
{
    std::vector<uint8_t> bytes;
    for (const auto& run : runs) {
        // Each read takes at most what is still missing, so the last run is trimmed to the size.
        // If the runs hold fewer bytes than the size, the result is shorter.
        if (bytes.size() >= size)
            break;
        const auto piece = ReadBytes(image, run.offset, static_cast<size_t>(std::min(run.length, size - bytes.size())));
        bytes.insert(bytes.end(), piece.begin(), piece.end());
    }
    return bytes;
}

std::vector<uint8_t> Icat(const std::string& image, const FlsEntry& entry)
{
    std::string out;
    RunCommand("icat " + std::string(entry.deleted ? "-r " : "") + Quote(image) + " " + std::to_string(entry.inode),
               &out);
    return std::vector<uint8_t>(out.begin(), out.end());
}

std::map<uint64_t, std::vector<uint8_t>> IcatEach(const std::string& image, const std::vector<FlsEntry>& entries)
{
    // Each command writes its output to a file named after the inode; entries that share an inode
    // overwrite each other's file.
    TempDir out;
    {
        std::ofstream commands(out / "commands");
        for (const auto& entry : entries)
            commands << "icat " << (entry.deleted ? "-r " : "") << Quote(image) << " " << entry.inode << " > "
                     << Quote(out / std::to_string(entry.inode)) << "\n";
    }
    // One process per file is the slow part: eight of them run at once.
    RunOrFail("xargs -d '\\n' -P 8 -I{} sh -c {} < " + Quote(out / "commands"));
    std::map<uint64_t, std::vector<uint8_t>> bytes;
    for (const auto& entry : entries) {
        const std::filesystem::path file = out / std::to_string(entry.inode);
        bytes[entry.inode] = ReadBytes(file.string(), 0, static_cast<size_t>(std::filesystem::file_size(file)));
    }
    return bytes;
}

const Reported* Match(const std::vector<Reported>& files, const FlsEntry& entry)
{
    // A file matches on the first hit where the path matches and the deleted flag agrees, with any
    // nonzero deletedState counting as deleted.
    for (const auto& f : files)
        if (SameFlsPath(entry.path, f.path) && (f.deletedState != 0) == entry.deleted)
            return &f;
    return nullptr;
}

void ExpectRunBytesMatchIcat(const std::string& image,
                             const std::vector<std::pair<FlsEntry, const Reported*>>& files)
{
    std::vector<FlsEntry> entries;
    for (const auto& [entry, found] : files)
        entries.push_back(entry);
    // Every icat runs in one batch before any comparison is made. Each pointer in files must be
    // non-null.
    const auto icat = IcatEach(image, entries);
    for (const auto& [entry, found] : files)
        EXPECT_EQ(RunBytes(image, found->runs, found->size), icat.at(entry.inode)) << entry.path;
}

FreshRecovery RecoverThroughFreshProbe(const std::string& image, const std::string& folder, const std::string& path)
{
    const std::string env = ImagesOnlyEnvironment(image);
    const std::string probe = ProbePath();
    const auto scan =
        ParseJsonLines(RunOrFail(env + probe + " scan --disk 0 --volume 0 --path " + Quote(folder) + " 2>/dev/null"));
    FreshRecovery result;
    nlohmann::json record;
    // If several records carry the path, the last one is used.
    for (const auto& line : scan)
        if (line.value("path", "") == path)
            record = line;
    // When no record is found, recordRuns stays 0 and bytes stays empty.
    if (!record.is_object())
        return result;
    result.recordRuns = record["runs"].size();
    // The node id is set to 0 before the record is fed to a second probe process on its standard
    // input.
    record["nodeId"] = 0;
    TempDir out;
    std::ofstream(out / "in.json") << record.dump() << "\n";
    RunOrFail(env + probe + " recover --out " + Quote(out / "files") + " < " + Quote(out / "in.json") + " 2>/dev/null");
    // If several regular files are written, the bytes of the last one iterated are kept.
    for (const auto& file : std::filesystem::recursive_directory_iterator(out / "files"))
        if (file.is_regular_file())
            result.bytes = ReadBytes(file.path().string(), 0, static_cast<size_t>(file.file_size()));
    return result;
}

void ExpectWholeScanListsAsFls(const std::string& image, const std::string& kind, const std::string& skippedFolder)
{
    std::string output;
    ASSERT_EQ(RunCommand(ImagesOnlyEnvironment(image) + ProbePath() + " scan --disk 0 --volume 0 2>/dev/null", &output),
              0);
    std::vector<Reported> files;
    for (const auto& line : ParseJsonLines(output)) {
        if (line.value("kind", "") != kind)
            continue;
        Reported r;
        r.path = line["path"].get<std::string>();
        r.size = line["fileSize"].get<uint64_t>();
        r.deletedState = line["deletedState"].get<uint8_t>();
        for (const auto& run : line["runs"])
            r.runs.push_back({run[0].get<uint64_t>(), run[1].get<uint64_t>()});
        files.push_back(std::move(r));
    }
    // The trailing slash keeps a sibling whose name only starts with the folder's name from being
    // skipped. An empty skippedFolder skips nothing.
    const std::string skipped = skippedFolder + "/";
    std::map<std::pair<std::string, bool>, int> expected;
    std::vector<std::pair<FlsEntry, const Reported*>> live;
    for (const auto& entry : Fls(image)) {
        if (entry.folder || (!skippedFolder.empty() && entry.path.rfind(skipped, 0) == 0))
            continue;
        // Counting by (path, deleted) makes duplicate entries count, and deleted entries are
        // counted here without any byte check.
        ++expected[{entry.path, entry.deleted}];
        if (entry.deleted)
            continue;
        const Reported* found = Match(files, entry);
        EXPECT_NE(found, nullptr) << entry.path << " not listed live";
        if (found)
            live.emplace_back(entry, found);
    }
    std::map<std::pair<std::string, bool>, int> listed;
    for (const auto& f : files)
        ++listed[{FlsForm(f.path), f.deletedState != 0}];
    EXPECT_EQ(listed, expected);
    ExpectRunBytesMatchIcat(image, live);
}

}
