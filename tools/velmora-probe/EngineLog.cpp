#include "EngineLog.h"

#include "Velmora/VelmoraExports.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

namespace {

// The engines' log sources (the NTFS engine's files log as "src/DataRecovery/NTFSDataRecovery").
const char* const engines[] = {"src/FAT/", "src/NTFS/", "src/DataRecovery/NTFSDataRecovery",
                               "src/DataRecovery/DataRecoveryEntity", "src/DeepScan/"};

// What every scan of a sound volume may log: the geometry and tables read,
// a run's start and end, a volume found where the search looked, what a
// table holds as a whole (its copies' differences and joins, which rules for
// each file weigh and log apart). And the rules for a deleted file's clusters
// written again, which fire on any volume in use: what they give is judged by
// its bytes, not here.
const std::regex accounts(
    "^(FAT32|exFAT) geometry from primary boot sector|^exFAT up-case table from volume|^NTFS structure scan done|"
    "^ParseLogFile skipped: |^ParseLogFile: [0-9]+ transactions|^UnknownDataRecovery::ScanRaw\\(\\)|^FileSystemType: |^RecognizeBoot: [0-9]|^Carving with |"
    "^the two FAT copies differ in |clusters of the FAT are linked to from more than one cluster$|"
    "^Deleted file |, deleted or on a lost volume: ");

// The log and the files it moved aside at its cap, oldest first.
std::vector<std::string> LogFiles(const std::string& logFile)
{
    const std::string stem = logFile.substr(0, logFile.size() - 4); // less ".log"
    return {stem + ".2.log", stem + ".1.log", logFile};
}

}

std::string OpenEngineLog()
{
    const char* folder = std::getenv("VELMORA_PROBE_LOG");
    if (!folder || !*folder)
        return "";
    const std::string narrow(folder);
    // A fresh log: lines of an earlier run are not this scan's.
    std::error_code error;
    for (const std::string& file : LogFiles(narrow + "/velmora-probe.log"))
        std::filesystem::remove(file, error);
    InitVelmoraW(std::wstring(narrow.begin(), narrow.end()).c_str(), L"velmora-probe.log");
    return narrow + "/velmora-probe.log";
}

std::optional<std::vector<nlohmann::json>> DamageRuleLines(const std::string& logFile)
{
    // "[2026-12-15 00:18:05.123] [info] [4242] [src/FAT/FATDataRecovery:372] text"
    static const std::regex line(R"(^\[[^\]]*\] \[(info|warning|error|critical)\] \[[^\]]*\] \[([^\]]*)\] (.*)$)");
    if (!std::filesystem::exists(logFile))
        return std::nullopt;
    std::vector<nlohmann::json> rules;
    for (const std::string& file : LogFiles(logFile)) {
        std::ifstream in(file);
        for (std::string text; std::getline(in, text);) {
            std::smatch m;
            if (!std::regex_match(text, m, line))
                continue;
            const std::string source = m[2], said = m[3];
            const bool engine = std::any_of(std::begin(engines), std::end(engines),
                                            [&](const char* e) { return source.starts_with(e); });
            if (engine && !std::regex_search(said, accounts))
                rules.push_back({{"kind", "DamageRule"}, {"source", source}, {"text", said}});
        }
    }
    return rules;
}
