#include "campaign/NameClash.h"

#include "campaign/PathMatch.h"

#include "DataRecovery/RecoveryPath.h"

#include <algorithm>
#include <fstream>
#include <optional>

namespace Campaign {
namespace {

constexpr uint64_t shortEntrySize = 32, shortNameSize = 11;

std::pair<std::string, std::string> SplitLast(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::pair<std::string, std::string>{"", path}
                                      : std::pair{path.substr(0, slash), path.substr(slash + 1)};
}

// The name a FAT short entry of the image gives now: "IMG_0022.BMP".
std::optional<std::string> ShortNameAt(const std::string& image, uint64_t entry)
{
    std::ifstream in(image, std::ios::binary);
    std::string raw(shortNameSize, '\0');
    in.seekg(static_cast<std::streamoff>(entry));
    if (!in.read(raw.data(), static_cast<std::streamsize>(raw.size())))
        return std::nullopt;
    if (raw[0] == '\x05') // a first byte of 0xE5 is kept as 0x05
        raw[0] = '\xE5';
    const auto trimmed = [](std::string part) { return part.erase(part.find_last_not_of(' ') + 1); };
    const std::string base = trimmed(raw.substr(0, 8)), extension = trimmed(raw.substr(8));
    return extension.empty() ? base : base + "." + extension;
}

// The suffixes the free-name rule tries, in its order: "0", "01", "012", ...
// while they fit in 40 digits, then "_1", "_2", ...
bool IsFreeSuffix(const std::string& suffix)
{
    std::string digits;
    for (int n = 0; digits.size() + std::to_string(n).size() <= 40; ++n)
        if ((digits += std::to_string(n)) == suffix)
            return true;
    return suffix.size() > 1 && suffix[0] == '_' && suffix[1] != '0' && suffix.size() <= 7 &&
           std::all_of(suffix.begin() + 1, suffix.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool ListedCut(const ProbeRun& run, const std::string& path)
{
    return std::any_of(run.listed.begin(), run.listed.end(), [&](const nlohmann::json& line) {
        return line["kind"] != "CarvedFile" && line.value("dataState", 0) == 2 &&
               UnderPath(path, PlainPath(line.value("path", "")));
    });
}

}

bool IsFreeNameOf(const std::string& path, const std::string& base)
{
    const auto [folder, leaf] = SplitLast(path);
    const auto [baseFolder, baseLeaf] = SplitLast(base);
    const auto [stem, extension] = RecoveryPath::SplitExtension(baseLeaf);
    return folder == baseFolder && leaf.size() > stem.size() + extension.size() && leaf.starts_with(stem) &&
           leaf.ends_with(extension) &&
           IsFreeSuffix(leaf.substr(stem.size(), leaf.size() - stem.size() - extension.size()));
}

bool HitEntryNamesIt(const Seed& seed, const Ranges& touched, const ProbeRun& run, const Output& output)
{
    for (const auto& file : seed.files) {
        if (file.deleted || file.naming.empty() || file.naming.front().end - file.naming.front().begin != shortEntrySize)
            continue;
        const uint64_t entry = file.naming.front().begin;
        if (!Overlaps(Ranges{{entry, entry + shortNameSize}}, touched))
            continue;
        const auto name = ShortNameAt(run.image, entry);
        if (!name)
            continue;
        const std::string folderNow = SplitLast(file.path).first, pathNow = (folderNow.empty() ? "" : folderNow + "/") + *name;
        if (!UnderPath(output.path, pathNow))
            continue;
        const auto& own = file.bytes;
        const bool prefix = !output.bytes.empty() && output.bytes.size() < own.size() &&
                            std::equal(output.bytes.begin(), output.bytes.end(), own.begin());
        if (output.bytes == own || (prefix && ListedCut(run, pathNow)))
            return true;
    }
    return false;
}

std::set<std::string> GroupsBackUnderFreeName(const Outputs& outputs, const SeedFile& file)
{
    std::set<std::string> groups;
    for (const auto& taken : outputs.named) {
        if (!UnderPath(taken.path, file.path))
            continue;
        for (const auto& freed : outputs.named)
            if (freed.group == taken.group && IsFreeNameOf(freed.path, taken.path) && freed.bytes == file.bytes)
                groups.insert(freed.group);
    }
    return groups;
}

}
