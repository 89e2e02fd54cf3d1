#include "campaign/Invariants.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <unordered_map>

namespace fs = std::filesystem;

namespace Campaign {
namespace {

constexpr size_t block = 512;

std::vector<std::pair<std::string, std::vector<uint8_t>>> FilesUnder(const std::string& folder)
{
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files.emplace_back(fs::relative(entry.path(), folder).string(),
                           std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    return files;
}

uint32_t Le32(const uint8_t* at)
{
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
}

// Whose each 512-byte block is: a tagged block names its file and place;
// other files' blocks are known by their bytes (a block met twice tells nothing).
class BlockOwners {
public:
    explicit BlockOwners(const Seed& seed)
    {
        std::set<std::string> repeated;
        for (size_t f = 0; f < seed.files.size(); ++f) {
            const auto& bytes = seed.files[f].bytes;
            for (size_t at = 0; at + 12 <= bytes.size(); at += block)
                if (std::memcmp(bytes.data() + at, "VTAG", 4) == 0)
                    tags.emplace(Le32(bytes.data() + at + 4), f);
            for (size_t at = 0; at + block <= bytes.size(); at += block) {
                std::string content(bytes.begin() + at, bytes.begin() + at + block);
                if (!places.emplace(content, std::pair{f, at / block}).second)
                    repeated.insert(content);
            }
        }
        for (const auto& content : repeated)
            places.erase(content);
    }

    // Why the output holds bytes of another file or its own out of place; "" when it does not.
    std::string Foreign(const std::vector<uint8_t>& bytes, const std::set<std::string>& planted) const
    {
        const auto isPlanted = [&](size_t at) {
            return at + block <= bytes.size() &&
                   planted.count(std::string(bytes.begin() + at, bytes.begin() + at + block)) != 0;
        };
        const bool plantedStart = isPlanted(0);
        std::set<std::string> owners;
        for (size_t at = 0; at + block <= bytes.size(); at += block) {
            const uint8_t* b = bytes.data() + at;
            if (isPlanted(at))
                continue;
            std::string owner;
            uint64_t place = 0;
            if (const auto it = places.find(std::string(b, b + block)); it != places.end()) {
                owner = "file " + std::to_string(it->second.first);
                place = it->second.second;
            } else if (std::memcmp(b, "VTAG", 4) == 0) {
                const auto known = tags.find(Le32(b + 4));
                owner = known != tags.end() ? "file " + std::to_string(known->second) : "tag " + std::to_string(Le32(b + 4));
                place = Le32(b + 8);
            } else {
                continue;
            }
            if (place != at / block && !plantedStart)
                return "block " + std::to_string(at / block) + " is block " + std::to_string(place) + " of " + owner;
            owners.insert(owner);
        }
        if (owners.size() > 1)
            return "holds blocks of " + *owners.begin() + " and " + *owners.rbegin();
        return "";
    }

private:
    std::unordered_map<std::string, std::pair<size_t, uint64_t>> places;
    std::unordered_map<uint32_t, size_t> tags; // a tag's file
};

bool EndsWithPath(const std::string& output, const std::string& path)
{
    return output == path ||
           (output.size() > path.size() && output.ends_with(path) && output[output.size() - path.size() - 1] == '/');
}

// Under its path; where folders may be lost (strict false), under its name
// with its inner folders only, or none.
bool ByName(const Outputs& outputs, const SeedFile& file, bool strict)
{
    const auto folderOf = [](const std::string& path) {
        const size_t slash = path.rfind('/');
        return slash == std::string::npos ? std::string() : path.substr(0, slash);
    };
    const std::string leaf = file.path.substr(file.path.rfind('/') + 1);
    for (const auto& [path, bytes] : outputs.named) {
        if (bytes != file.bytes)
            continue;
        if (EndsWithPath(path, file.path))
            return true;
        const std::string folder = folderOf(path);
        if (!strict && EndsWithPath(path, leaf) && (folder.empty() || EndsWithPath(folderOf(file.path), folder)))
            return true;
    }
    return false;
}

// Its own entry or record (the first of its naming structures), which holds its size.
bool OwnEntryHit(const SeedFile& file, const Ranges& touched)
{
    return !file.naming.empty() && Overlaps(Ranges{file.naming.front()}, touched);
}

// entryHit: the file's own entry was hit, so its size field may lie within
// the clusters the entry still names; a named output that agrees with the
// file's bytes as far as the shorter of the two goes is the file as its
// damaged entry gives it (a longer one read its own cluster's tail; the owner
// check judges those bytes).
bool ByContent(const Outputs& outputs, const SeedFile& file, bool entryHit = false)
{
    for (const auto* list : {&outputs.named, &outputs.carved})
        for (const auto& [path, bytes] : *list) {
            const size_t common = std::min(bytes.size(), file.bytes.size());
            if (bytes == file.bytes || (entryHit && list == &outputs.named && common > 0 &&
                                        std::equal(bytes.begin(), bytes.begin() + common, file.bytes.begin())))
                return true;
        }
    return false;
}

}

Outputs ReadOutputs(const ProbeRun& run)
{
    // named/<volume>/<path>: the path without the volume's folder.
    Outputs outputs{FilesUnder(run.namedFolder), FilesUnder(run.carvedFolder)};
    for (auto& [path, bytes] : outputs.named)
        path = path.substr(path.find('/') + 1);
    return outputs;
}

Baseline BaselineOf(const Seed& seed, const Outputs& outputs)
{
    Baseline baseline;
    for (const auto& file : seed.files) {
        baseline.exactByName.push_back(ByName(outputs, file, seed.pristine));
        baseline.exactByContent.push_back(ByContent(outputs, file));
    }
    return baseline;
}

std::set<std::string> PlantedBlocks(const std::string& image, const Ranges& touched)
{
    std::set<std::string> planted;
    std::ifstream in(image, std::ios::binary);
    for (const auto& r : touched)
        for (uint64_t at = r.begin / block * block; at < r.end && at - r.begin / block * block < 64 * block; at += block) {
            std::string content(block, '\0');
            in.clear();
            in.seekg(static_cast<std::streamoff>(at));
            if (in.read(content.data(), block))
                planted.insert(content);
        }
    return planted;
}

Verdict Check(const Seed& seed, const Baseline& baseline, const Ranges& touched,
              const std::set<std::string>& planted, const ProbeRun& run, const Outputs& outputs)
{
    Verdict verdict;
    const BlockOwners owners(seed);
    for (const auto* list : {&outputs.named, &outputs.carved})
        for (const auto& [path, bytes] : *list)
            if (const std::string why = owners.Foreign(bytes, planted); !why.empty())
                verdict.foreign.push_back(path + ": " + why);
    size_t surviving = 0;
    for (size_t f = 0; f < seed.files.size(); ++f) {
        const auto& file = seed.files[f];
        if (Overlaps(file.data, touched) || !baseline.exactByContent[f])
            continue;
        ++surviving;
        const bool named = !Overlaps(file.naming, touched) && !Overlaps(seed.namingAll, touched);
        if (named && baseline.exactByName[f]) {
            if (!ByName(outputs, file, seed.pristine))
                verdict.notBack.push_back(file.path + ": spared, not back exact under its path");
        } else if ((named || file.carvable) && !ByContent(outputs, file, OwnEntryHit(file, touched))) {
            verdict.notBack.push_back(file.path + (named ? ": spared" : ": its data spared") +
                                      ", not back exact by content");
        }
    }
    if (surviving > 0 && run.faults.empty() && run.fileLines == 0)
        verdict.nothing.push_back(std::to_string(surviving) + " files survive, the scan listed none" +
                                  (run.scanFinished ? "" : " and did not finish"));
    return verdict;
}

}
