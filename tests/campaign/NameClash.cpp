#include "campaign/NameClash.h"

#include "campaign/PathMatch.h"

#include "DataRecovery/RecoveryPath.h"

#include <algorithm>
#include <fstream>
#include <map>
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

// The long name a FAT file's long-name entries give now, where they still
// read as long-name entries: "Holiday picture 3.bmp". Empty where none does.
std::string LongNameAt(const std::string& image, const Ranges& entries)
{
    std::ifstream in(image, std::ios::binary);
    std::map<unsigned, std::u16string> parts; // by order number: the name's 13-unit pieces
    for (const auto& entry : entries) {
        std::string raw(shortEntrySize, '\0');
        in.seekg(static_cast<std::streamoff>(entry.begin));
        if (!in.read(raw.data(), static_cast<std::streamsize>(raw.size())) || raw[11] != '\x0F')
            return {};
        std::u16string units;
        for (const size_t at : {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30})
            units += static_cast<char16_t>(static_cast<uint8_t>(raw[at]) | static_cast<uint8_t>(raw[at + 1]) << 8);
        parts[static_cast<uint8_t>(raw[0]) & 0x1Fu] = units;
    }
    std::string name;
    for (const auto& [order, units] : parts)
        for (const char16_t unit : units) {
            if (unit == 0)
                return name;
            // The seeds' names are ASCII: any other unit names no written file.
            if (unit >= 0x80)
                return {};
            name += static_cast<char>(unit);
        }
    return name;
}

// The names the mutation may have given a live file's entries: its short
// name where that was hit, its long name where one of its entries was.
std::vector<std::string> HitNames(const std::string& image, const SeedFile& file, const Ranges& touched)
{
    std::vector<std::string> names;
    const uint64_t entry = file.naming.front().begin;
    if (Overlaps(Ranges{{entry, entry + shortNameSize}}, touched))
        if (const auto name = ShortNameAt(image, entry))
            names.push_back(*name);
    // The long-name entries follow the short entry in the file's naming ranges.
    Ranges longs;
    for (size_t i = 1; i < file.naming.size() && file.naming[i].end - file.naming[i].begin == shortEntrySize; ++i)
        longs.push_back(file.naming[i]);
    if (Overlaps(longs, touched))
        if (auto name = LongNameAt(image, longs); !name.empty())
            names.push_back(std::move(name));
    return names;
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
        for (const auto& name : HitNames(run.image, file, touched)) {
            const std::string folderNow = SplitLast(file.path).first;
            const std::string pathNow = (folderNow.empty() ? "" : folderNow + "/") + name;
            if (!UnderPath(output.path, pathNow))
                continue;
            const auto& own = file.bytes;
            const bool prefix = !output.bytes.empty() && output.bytes.size() < own.size() &&
                                std::equal(output.bytes.begin(), output.bytes.end(), own.begin());
            if (output.bytes == own || (prefix && ListedCut(run, pathNow)))
                return true;
        }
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
