/*
 * Stores a seed in a folder and reads it back, and checks a newly made seed's image against what
 * its maker states. SaveSeed writes seed.json, holding each file's ranges and flags and each
 * target's places and fields, and writes each file's bytes under files/ named by the file's index.
 * LoadSeed reads both back in the same order and points the image at disk.img in that folder,
 * which SaveSeed does not write. Ranges are stored in the JSON as two-number arrays, begin then
 * end.
 */
#include "campaign/Seed.h"
#include "support/WholeFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace Campaign {
namespace {

nlohmann::json RangesJson(const Ranges& ranges)
{
    nlohmann::json list = nlohmann::json::array();
    for (const auto& r : ranges)
        list.push_back({r.begin, r.end});
    return list;
}

Ranges RangesOf(const nlohmann::json& list)
{
    Ranges ranges;
    for (const auto& r : list)
        ranges.push_back({r[0].get<uint64_t>(), r[1].get<uint64_t>()});
    return ranges;
}

std::vector<uint8_t> ReadAll(const std::string& path)
{
    // The stream check makes a missing file throw here instead of being passed on to WholeFile.
    if (!std::ifstream(path, std::ios::binary))
        throw std::runtime_error("cannot read " + path);
    return TestSupport::WholeFile<std::vector<uint8_t>>(path);
}

}

std::vector<std::string> Folders(const std::string& path)
{
    std::vector<std::string> folders = {""};
    // Each slash adds the prefix before it, so "A/B/c.txt" gives "", "A" and "A/B".
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
        folders.push_back(path.substr(0, slash));
    return folders;
}

bool HeldOnImage(const std::string& image, const SeedFile& file)
{
    std::ifstream in(image, std::ios::binary);
    std::vector<uint8_t> held;
    // Reads the data ranges in order and stops once enough bytes are gathered, so ranges beyond
    // the file's length are never read.
    for (const auto& r : file.data) {
        if (held.size() >= file.bytes.size())
            break;
        std::vector<uint8_t> bytes(r.end - r.begin);
        // Clears any fail state left by an earlier read past the image's end, so the next seek and
        // read can work; a short read leaves the rest of bytes as zeros.
        in.clear();
        in.seekg(static_cast<std::streamoff>(r.begin));
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        held.insert(held.end(), bytes.begin(), bytes.end());
    }
    // An empty file never counts as held. Bytes past the file's length are ignored: a 6000-byte
    // file in two 4096-byte clusters gathers 8192 bytes and compares the first 6000.
    return !file.bytes.empty() && held.size() >= file.bytes.size() &&
           std::equal(file.bytes.begin(), file.bytes.end(), held.begin());
}

Seed AsStated(Seed seed, const std::vector<std::string>& intact, const std::vector<std::string>& fragmented)
{
    std::string wrong;
    for (const auto& f : seed.files) {
        const bool stated = std::find(intact.begin(), intact.end(), f.path) != intact.end();
        // Only deleted files are checked here: one named in intact must still be held on the
        // image, and any other deleted file must not be.
        if (f.deleted && HeldOnImage(seed.image, f) != stated)
            wrong += " deleted " + f.path + (stated ? " is written over;" : " is intact;");
        bool split = false;
        // A file is split when any range does not start where the one before ended, so [10,20)
        // then [20,30) count as one stretch.
        for (size_t i = 1; i < f.data.size(); ++i)
            split = split || f.data[i].begin != f.data[i - 1].end;
        if (!split && std::find(fragmented.begin(), fragmented.end(), f.path) != fragmented.end())
            wrong += " " + f.path + " is not fragmented;";
    }
    if (wrong.empty())
        return seed;
    ADD_FAILURE() << "seed " << seed.name << " is not as its maker states:" << wrong;
    return Unavailable(seed.name, "its image is not as its maker states:" + wrong);
}

void SaveSeed(const Seed& seed, const std::string& folder)
{
    std::filesystem::create_directories(folder + "/files");
    nlohmann::json json{{"name", seed.name}, {"pristine", seed.pristine}, {"namingAll", RangesJson(seed.namingAll)}};
    json["files"] = nlohmann::json::array();
    for (size_t i = 0; i < seed.files.size(); ++i) {
        const auto& f = seed.files[i];
        json["files"].push_back({{"path", f.path}, {"data", RangesJson(f.data)}, {"naming", RangesJson(f.naming)},
                                 {"carvable", f.carvable}, {"deleted", f.deleted}, {"volume", f.volume},
                                 {"setTail", RangesJson(f.setTail)}});
        // The index names the bytes file, so LoadSeed must read the files in this same order.
        std::ofstream(folder + "/files/" + std::to_string(i), std::ios::binary)
            .write(reinterpret_cast<const char*>(f.bytes.data()), static_cast<std::streamsize>(f.bytes.size()));
    }
    json["targets"] = nlohmann::json::array();
    for (const auto& t : seed.targets) {
        nlohmann::json places = nlohmann::json::array();
        for (const auto& p : t.places) {
            nlohmann::json fields = nlohmann::json::array();
            for (const auto& f : p.fields)
                fields.push_back({f.offset, f.length});
            places.push_back({{"range", {p.range.begin, p.range.end}}, {"fields", fields}});
        }
        json["targets"].push_back({{"name", t.name}, {"places", places}});
    }
    std::ofstream(folder + "/seed.json") << json.dump(1) << "\n";
}

Seed LoadSeed(const std::string& folder)
{
    std::ifstream in(folder + "/seed.json");
    const auto json = nlohmann::json::parse(in);
    Seed seed;
    seed.name = json["name"].get<std::string>();
    seed.image = folder + "/disk.img";
    seed.pristine = json["pristine"].get<bool>();
    seed.namingAll = RangesOf(json["namingAll"]);
    for (size_t i = 0; i < json["files"].size(); ++i) {
        const auto& f = json["files"][i];
        // The braced list follows SeedFile's member order, from path through setTail.
        seed.files.push_back({f["path"].get<std::string>(), ReadAll(folder + "/files/" + std::to_string(i)),
                              RangesOf(f["data"]), RangesOf(f["naming"]), f["carvable"].get<bool>(),
                              f["deleted"].get<bool>(), f["volume"].get<uint64_t>(), RangesOf(f["setTail"])});
    }
    for (const auto& t : json["targets"]) {
        Target target{t["name"].get<std::string>(), {}};
        for (const auto& p : t["places"]) {
            Place place{{p["range"][0].get<uint64_t>(), p["range"][1].get<uint64_t>()}, {}};
            for (const auto& f : p["fields"])
                place.fields.push_back({f[0].get<uint64_t>(), f[1].get<uint64_t>()});
            target.places.push_back(std::move(place));
        }
        seed.targets.push_back(std::move(target));
    }
    return seed;
}

}
