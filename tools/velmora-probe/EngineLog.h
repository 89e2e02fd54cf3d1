#pragma once
// VELMORA_PROBE_LOG=FOLDER: the engine logs the run into a fresh FOLDER/velmora-probe.log
// (its exported log set-up), and a scan reports, after its events, every line
// a rule that reads damage wrote there: one DamageRule line each, then a
// DamageRules line with their count. On a sound volume the count is 0.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

// Sets the engine's log up where VELMORA_PROBE_LOG asks; the log file, or "" when it does not ask.
std::string OpenEngineLog();

// The log's lines from rules that read damage: {"kind":"DamageRule","source":..,"text":..},
// every line of the engines (FAT32, exFAT, NTFS, the raw search) at
// information level or above but their accounts of a run that a sound volume
// gives too (EngineLog.cpp lists them).
// Empty where the log could not be read: then no count is given, never a 0.
std::optional<std::vector<nlohmann::json>> DamageRuleLines(const std::string& logFile);
