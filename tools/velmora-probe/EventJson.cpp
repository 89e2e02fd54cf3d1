/*
 * Turns engine callback records into one-line JSON text in two ways. EventToJson builds an
 * nlohmann object holding only the fields that the record's kind fills, and JsonLine dumps it.
 * FoundFileLine writes a found-file record straight into a string through JsonObjectText and the
 * Append helpers, with no object in between. It emits keys in name order, the order nlohmann's
 * map-backed objects print in. Strings of printable ASCII are escaped here; any other byte sends
 * the whole string through JsonLine.
 */
#include "EventJson.h"

#include <charconv>
#include <cstring>

nlohmann::json EventToJson(const DataRecoveryInfo& info)
{
    nlohmann::json out;
    out["kind"] = DataRecoveryInfoKindName(info.kind);
    out["diskIndex"] = info.diskIndex;
    out["volIndex"] = info.volIndex;
    // Each kind adds only its own fields; kinds not listed, via default, give just kind, diskIndex
    // and volIndex.
    switch (info.kind) {
    case StructureScanProgress:
    case RawScanProgress:
    case DeepScanProgress:
    case ScanFinished:
        out["progress"] = info.progress;
        break;
    case ScanFailed:
        out["progress"] = info.progress;
        out["errorCode"] = info.errorCode;
        break;
    case RecoverProgress:
    case RecoverDone:
        out["progress"] = info.progress;
        out["value"] = info.value;
        out["dataState"] = info.dataState;
        break;
    case RecoverFailed:
        out["progress"] = info.progress;
        out["value"] = info.value;
        out["errorCode"] = info.errorCode;
        break;
    case NtfsFile:
    case Fat32File:
    case ExFatFile:
    case CarvedFile: {
        out["fileSize"] = info.fileSize;
        out["modifyTime"] = info.modifyTime;
        nlohmann::json runs = nlohmann::json::array();
        // A null runs pointer gives an empty array; each run becomes a two-element array [offset,
        // length].
        for (uint8_t i = 0; info.runs && i < info.runCount; ++i)
            runs.push_back({info.runs[i].offset, info.runs[i].length});
        out["runs"] = runs;
        // The path is taken as pathLength bytes, not up to a terminator; a null path gives an
        // empty string.
        out["path"] = info.path ? std::string(info.path, info.pathLength) : std::string();
        out["nodeId"] = info.nodeId;
        out["lostPartitionNumber"] = info.lostPartitionNumber;
        out["deletedState"] = info.deletedState;
        out["pathState"] = info.pathState;
        out["lostPartitionFlag"] = info.lostPartitionFlag;
        out["dataState"] = info.dataState;
        break;
    }
    default:
        break;
    }
    return out;
}

std::string JsonLine(const nlohmann::json& value)
{
    // Indent -1 keeps everything on one line; the replace handler turns invalid UTF-8 into U+FFFD
    // where the default would throw.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {

template <typename Number>
void Append(std::string& out, Number value)
{
    // 24 bytes hold any 64-bit integer: at most 20 digits unsigned, or 19 digits and a sign.
    char text[24];
    // to_chars writes no terminator, so ptr marks where the digits end.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    out.append(text, end);
}

}

void AppendJsonNumber(std::string& out, uint64_t value)
{
    Append(out, value);
}

void AppendJsonNumber(std::string& out, int64_t value)
{
    Append(out, value);
}

// Printable ASCII written as it stands (quote and backslash escaped), anything
// else through JsonLine's escaping.
void AppendJsonString(std::string& out, const char* text, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        if (static_cast<unsigned char>(text[i]) < 0x20 || static_cast<unsigned char>(text[i]) > 0x7E) {
            out += JsonLine(std::string(text, size));
            return;
        }
    // For printable ASCII, only the quote and the backslash need a backslash before them.
    out += '"';
    for (size_t i = 0; i < size; ++i) {
        if (text[i] == '"' || text[i] == '\\')
            out += '\\';
        out += text[i];
    }
    out += '"';
}

std::string& JsonObjectText::Key(const char* key)
{
    // Text is empty only before the first key, so the first key opens the brace and later keys add
    // a comma.
    text += text.empty() ? "{\"" : ",\"";
    text += key;
    text += "\":";
    return text;
}

void JsonObjectText::Number(const char* key, uint64_t value)
{
    AppendJsonNumber(Key(key), value);
}

void JsonObjectText::Number(const char* key, int64_t value)
{
    AppendJsonNumber(Key(key), value);
}

void JsonObjectText::String(const char* key, const char* value, size_t size)
{
    AppendJsonString(Key(key), value, size);
}

std::string JsonObjectText::Close()
{
    // A Close with no keys gives "{}"; the text is moved out, so the object is not meant for
    // reuse.
    text += text.empty() ? "{}" : "}";
    return std::move(text);
}

// The keys in the order JsonLine prints an object's (sorted by name).
std::string FoundFileLine(const DataRecoveryInfo& info, double t)
{
    JsonObjectText line;
    // Reserves a fixed share, plus the path, plus about 40 bytes per run. For example, 3 runs and
    // a 20-byte path reserve 396 bytes.
    line.text.reserve(256 + info.pathLength + 40u * info.runCount);
    line.Number("dataState", uint64_t{info.dataState});
    line.Number("deletedState", uint64_t{info.deletedState});
    line.Number("diskIndex", uint64_t{info.diskIndex});
    line.Number("fileSize", uint64_t{info.fileSize});
    const char* kind = DataRecoveryInfoKindName(info.kind);
    line.String("kind", kind, std::strlen(kind));
    line.Number("lostPartitionFlag", uint64_t{info.lostPartitionFlag});
    line.Number("lostPartitionNumber", uint64_t{info.lostPartitionNumber});
    line.Number("modifyTime", int64_t{info.modifyTime});
    line.Number("nodeId", uint64_t{info.nodeId});
    line.String("path", info.path ? info.path : "", info.path ? info.pathLength : 0);
    line.Number("pathState", uint64_t{info.pathState});
    // Runs are written as an array of pairs; runs (100,8) and (300,2) give
    // "runs":[[100,8],[300,2]].
    std::string& runs = line.Key("runs");
    runs += '[';
    for (uint8_t i = 0; info.runs && i < info.runCount; ++i) {
        runs += i == 0 ? "[" : ",[";
        AppendJsonNumber(runs, uint64_t{info.runs[i].offset});
        runs += ',';
        AppendJsonNumber(runs, uint64_t{info.runs[i].length});
        runs += ']';
    }
    runs += ']';
    // The double goes through JsonLine so it is formatted exactly as nlohmann prints numbers.
    line.Key("t") += JsonLine(t);
    line.Number("volIndex", uint64_t{info.volIndex});
    return line.Close();
}
