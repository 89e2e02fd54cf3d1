#include "EventJson.h"

#include <charconv>
#include <cstring>

nlohmann::json EventToJson(const DataRecoveryInfo& info)
{
    nlohmann::json out;
    out["kind"] = DataRecoveryInfoKindName(info.kind);
    out["diskIndex"] = info.diskIndex;
    out["volIndex"] = info.volIndex;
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
        for (uint8_t i = 0; info.runs && i < info.runCount; ++i)
            runs.push_back({info.runs[i].offset, info.runs[i].length});
        out["runs"] = runs;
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
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {

template <typename Number>
void Append(std::string& out, Number value)
{
    char text[24];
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
    out += '"';
    for (size_t i = 0; i < size; ++i) {
        if (text[i] == '"' || text[i] == '\\')
            out += '\\';
        out += text[i];
    }
    out += '"';
}

// The keys in the order JsonLine prints an object's (sorted by name).
std::string FoundFileLine(const DataRecoveryInfo& info, double t)
{
    std::string out;
    out.reserve(256 + info.pathLength + 40u * info.runCount);
    out += "{\"dataState\":";
    AppendJsonNumber(out, uint64_t{info.dataState});
    out += ",\"deletedState\":";
    AppendJsonNumber(out, uint64_t{info.deletedState});
    out += ",\"diskIndex\":";
    AppendJsonNumber(out, uint64_t{info.diskIndex});
    out += ",\"fileSize\":";
    AppendJsonNumber(out, uint64_t{info.fileSize});
    out += ",\"kind\":";
    const char* kind = DataRecoveryInfoKindName(info.kind);
    AppendJsonString(out, kind, std::strlen(kind));
    out += ",\"lostPartitionFlag\":";
    AppendJsonNumber(out, uint64_t{info.lostPartitionFlag});
    out += ",\"lostPartitionNumber\":";
    AppendJsonNumber(out, uint64_t{info.lostPartitionNumber});
    out += ",\"modifyTime\":";
    AppendJsonNumber(out, int64_t{info.modifyTime});
    out += ",\"nodeId\":";
    AppendJsonNumber(out, uint64_t{info.nodeId});
    out += ",\"path\":";
    AppendJsonString(out, info.path ? info.path : "", info.path ? info.pathLength : 0);
    out += ",\"pathState\":";
    AppendJsonNumber(out, uint64_t{info.pathState});
    out += ",\"runs\":[";
    for (uint8_t i = 0; info.runs && i < info.runCount; ++i) {
        out += i == 0 ? "[" : ",[";
        AppendJsonNumber(out, uint64_t{info.runs[i].offset});
        out += ',';
        AppendJsonNumber(out, uint64_t{info.runs[i].length});
        out += ']';
    }
    out += "],\"t\":";
    out += JsonLine(t);
    out += ",\"volIndex\":";
    AppendJsonNumber(out, uint64_t{info.volIndex});
    out += '}';
    return out;
}
