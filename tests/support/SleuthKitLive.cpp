#include "support/SleuthKitLive.h"

#include "support/Tools.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include <regex>
#include <sstream>

namespace TestSupport {
namespace {

// The boot sector at offset of image; empty where it cannot be read.
std::string BootSector(const std::string& image, uint64_t offset)
{
    std::string boot(512, '\0');
    std::ifstream in(image, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(boot.data(), static_cast<std::streamsize>(boot.size()));
    return in ? boot : std::string();
}

// The unit istat numbers in: FAT and exFAT list sectors, NTFS clusters (the
// boot sector's bytes per sector times sectors per cluster).
uint64_t UnitOf(const std::string& istat, const std::string& boot)
{
    if (istat.find("\nSectors:") != std::string::npos)
        return 512;
    if (boot.size() < 14)
        return 0;
    const auto byte = [&](size_t at) { return uint64_t{static_cast<uint8_t>(boot[at])}; };
    return (byte(11) | byte(12) << 8) * byte(13);
}

// The numbers istat gives for the file's data: after "Sectors:", or after the
// unnamed non-resident $DATA attribute's line up to the next attribute.
std::vector<uint64_t> DataUnits(const std::string& istat)
{
    std::vector<uint64_t> units;
    std::istringstream in(istat);
    bool inData = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Sectors:", 0) == 0 || line.rfind("Type: ", 0) == 0) {
            inData = line.rfind("Sectors:", 0) == 0 ||
                     (line.rfind("Type: $DATA", 0) == 0 && line.find("Name: N/A") != std::string::npos &&
                      line.find("Non-Resident") != std::string::npos);
            continue;
        }
        if (!inData)
            continue;
        std::istringstream numbers(line);
        for (std::string word; numbers >> word;)
            if (word.find_first_not_of("0123456789") == std::string::npos)
                units.push_back(std::stoull(word));
    }
    return units;
}

std::vector<DataRun> Runs(const std::vector<uint64_t>& units, uint64_t unit)
{
    std::vector<DataRun> runs;
    for (const uint64_t u : units) {
        // istat writes 0 for a cluster NTFS holds nothing in (sparse, or
        // allocated past the data); only $Boot begins at cluster 0.
        if (u == 0 && !runs.empty())
            continue;
        if (!runs.empty() && runs.back().offset + runs.back().length == u * unit)
            runs.back().length += unit;
        else
            runs.push_back({u * unit, unit});
    }
    return runs;
}

}

std::optional<std::vector<KnownLiveFile>> ReadLiveFilesBySleuthKit(const std::string& image, uint64_t offset,
                                                                   std::string* why)
{
    std::vector<KnownLiveFile> files;
    const std::string at = " -o " + std::to_string(offset / 512) + " " + Quote(image);
    std::string listing;
    if (RunCommand("fls -r -p" + at + " 2>&1", &listing) != 0) {
        *why = "fls does not read the volume:\n" + listing;
        return std::nullopt;
    }
    static const std::regex line("^r/r ([0-9]+)(?:-[0-9]+-[0-9]+)?:\\t(.*)$");
    const std::string boot = BootSector(image, offset);
    const bool ntfs = boot.size() == 512 && boot.compare(3, 4, "NTFS") == 0;
    std::istringstream in(listing);
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        // Live entries only ("* " marks a deleted one); no stream ("name:stream"), no virtual file.
        if (!std::regex_match(text, m, line))
            continue;
        const std::string path = m[2].str();
        if (path.find(':') != std::string::npos || path.rfind("$OrphanFiles", 0) == 0 || (!ntfs && path.rfind("$", 0) == 0))
            continue;
        std::string istat;
        if (RunCommand("istat" + at + " " + m[1].str() + " 2>&1", &istat) != 0) {
            *why = "istat does not read " + path + ":\n" + istat;
            return std::nullopt;
        }
        const uint64_t unit = UnitOf(istat, boot);
        if (unit == 0) {
            *why = "no unit for istat's numbers of " + path;
            return std::nullopt;
        }
        files.push_back({path, Runs(DataUnits(istat), unit)});
    }
    return files;
}

std::vector<KnownLiveFile> LiveFilesBySleuthKit(const std::string& image, uint64_t offset)
{
    std::string why;
    auto files = ReadLiveFilesBySleuthKit(image, offset, &why);
    EXPECT_TRUE(files.has_value()) << why;
    return files ? *files : std::vector<KnownLiveFile>{};
}

}
