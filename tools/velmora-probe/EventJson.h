#pragma once
// One callback record as a JSON object whose keys are the record's field
// names that its kind fills.
#include "DataRecovery/DataRecoveryInfo.h"

#include <nlohmann/json.hpp>

nlohmann::json EventToJson(const DataRecoveryInfo& info);
// One line of text; bytes that are not UTF-8 are replaced, never fatal.
std::string JsonLine(const nlohmann::json& value);
// A found file's line with its time "t": the same text as JsonLine(EventToJson)
// with "t" added, written without building the object (a scan prints one per file).
std::string FoundFileLine(const DataRecoveryInfo& info, double t);
// Pieces of a line written by hand: a number, and a string as JsonLine escapes it.
void AppendJsonNumber(std::string& out, uint64_t value);
void AppendJsonNumber(std::string& out, int64_t value);
void AppendJsonString(std::string& out, const char* text, size_t size);
// An object's text written key by key, in the order given (JsonLine's is by name).
struct JsonObjectText {
    std::string text;
    // Writes the separator and the key; the value follows in the returned text.
    std::string& Key(const char* key);
    void Number(const char* key, uint64_t value);
    void Number(const char* key, int64_t value);
    void String(const char* key, const char* value, size_t size);
    std::string Close();
};
