// velmora-probe recover: reads found-file JSON lines (as "scan" prints them)
// from standard input, writes each file under --out through the exported
// interface, prints one JSON line per file and a summary line. With --memory
// BYTES it reads each file's first BYTES into memory instead, as a preview does.
// A file written file by file (not --list) has its line name the path it was
// written at, "writtenPath": the engine gives a free name ("lake0.jpg") where
// its found name is taken.
#include "Commands.h"
#include "EventJson.h"

#include "DataRecovery/RecoveryPath.h"
#include "Velmora/VelmoraExports.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <thread>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>

namespace {

// A found file read back from its JSON line; the record points into it.
struct InputFile {
    std::string path;
    std::vector<DataRun> runs;
    DataRecoveryInfo record{};
};

// An unsigned field within [0, max]; absent optional fields read as 0.
uint64_t Field(const nlohmann::json& line, const char* key, uint64_t max, bool required)
{
    if (!line.contains(key)) {
        if (required)
            throw std::invalid_argument(std::string("missing field ") + key);
        return 0;
    }
    const auto& value = line[key];
    if (!value.is_number_integer() || (value.is_number_integer() && !value.is_number_unsigned() && value.get<int64_t>() < 0))
        throw std::invalid_argument(std::string("field ") + key + " is not a non-negative integer");
    const uint64_t number = value.get<uint64_t>();
    if (number > max)
        throw std::invalid_argument(std::string("field ") + key + " out of range: " + std::to_string(number) +
                                    " > " + std::to_string(max));
    return number;
}

// The kind a line names, by its name; -1 for a line without one.
int KindOf(const nlohmann::json& line)
{
    static const std::map<std::string, int, std::less<>> kinds = [] {
        std::map<std::string, int, std::less<>> names;
        for (uint32_t k = StructureScanProgress; k <= CarvedFile; ++k)
            names.emplace(DataRecoveryInfoKindName(k), static_cast<int>(k));
        return names;
    }();
    if (!line.is_object())
        return -1;
    const auto kind = line.find("kind");
    if (kind == line.end() || !kind->is_string())
        return -1;
    const auto known = kinds.find(kind->get_ref<const std::string&>());
    return known == kinds.end() ? -1 : known->second;
}

// A line of scan output that is no found file (progress, end, failure).
bool IsScanEvent(const nlohmann::json& line)
{
    const int kind = KindOf(line);
    return kind >= 0 && kind < static_cast<int>(NtfsFile);
}

// One found-file line; std::invalid_argument names what is wrong with it.
std::unique_ptr<InputFile> ParseFoundFile(const nlohmann::json& line)
{
    if (!line.is_object())
        throw std::invalid_argument("not a JSON object");
    if (!line.contains("kind") || !line["kind"].is_string())
        throw std::invalid_argument("missing field kind");
    const int kind = KindOf(line);
    if (kind < static_cast<int>(NtfsFile))
        throw std::invalid_argument("unknown kind " + line["kind"].get<std::string>());
    if (!line.contains("path") || !line["path"].is_string())
        throw std::invalid_argument("missing field path");
    if (!line.contains("runs") || !line["runs"].is_array())
        throw std::invalid_argument("missing field runs");
    auto file = std::make_unique<InputFile>();
    file->path = line["path"].get<std::string>();
    if (file->path.size() > 65535)
        throw std::invalid_argument("field path longer than 65535 bytes");
    if (line["runs"].size() > 255)
        throw std::invalid_argument("a record carries at most 255 runs, this one " +
                                    std::to_string(line["runs"].size()));
    for (const auto& run : line["runs"]) {
        if (!run.is_array() || run.size() != 2 || !run[0].is_number_unsigned() || !run[1].is_number_unsigned())
            throw std::invalid_argument("a run is not a pair of non-negative integers");
        file->runs.push_back({run[0].get<uint64_t>(), run[1].get<uint64_t>()});
    }
    auto& r = file->record;
    r = MakeDataRecoveryInfo(static_cast<DataRecoveryInfoKind>(kind));
    r.diskIndex = static_cast<uint8_t>(Field(line, "diskIndex", 255, true));
    r.volIndex = static_cast<uint8_t>(Field(line, "volIndex", 255, true));
    r.fileSize = Field(line, "fileSize", UINT64_MAX, true);
    if (line.contains("modifyTime")) {
        if (!line["modifyTime"].is_number_integer())
            throw std::invalid_argument("field modifyTime is not an integer");
        r.modifyTime = line["modifyTime"].get<int64_t>();
    }
    r.runs = file->runs.empty() ? nullptr : file->runs.data();
    r.runCount = static_cast<uint8_t>(file->runs.size());
    r.path = file->path.c_str();
    r.pathLength = static_cast<uint16_t>(file->path.size());
    r.nodeId = static_cast<uint32_t>(Field(line, "nodeId", UINT32_MAX, false));
    r.lostPartitionNumber = static_cast<uint8_t>(Field(line, "lostPartitionNumber", 255, false));
    r.deletedState = static_cast<uint8_t>(Field(line, "deletedState", 255, false));
    r.pathState = static_cast<uint8_t>(Field(line, "pathState", 255, false));
    r.lostPartitionFlag = static_cast<uint8_t>(Field(line, "lostPartitionFlag", 255, false));
    r.dataState = static_cast<uint8_t>(Field(line, "dataState", DataNone, false));
    return file;
}

// One input line as read: a found file, why it was refused, or neither (a scan
// event or an empty line).
struct ReadLine {
    size_t number = 0;
    std::unique_ptr<InputFile> file;
    std::string error;
    bool refused = false;
};

void Read(ReadLine& read, std::string_view text)
{
    if (text.empty())
        return;
    auto json = nlohmann::json::parse(text, nullptr, false);
    try {
        if (json.is_discarded())
            throw std::invalid_argument("not a JSON line");
        if (IsScanEvent(json))
            return; // scan output holds progress and end lines too
        read.file = ParseFoundFile(json);
    } catch (const std::exception& e) {
        read.refused = true;
        read.error = e.what();
    }
}

// The input's lines, read on several threads: each line stands alone, and a
// scan's hundred thousand lines cost more to read than to recover.
std::vector<ReadLine> ReadLines(const std::string& input)
{
    std::vector<std::string_view> texts;
    for (size_t start = 0; start < input.size();) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos)
            end = input.size();
        texts.emplace_back(input.data() + start, end - start);
        start = end + 1;
    }
    std::vector<ReadLine> lines(texts.size());
    const auto readSome = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            lines[i].number = i + 1;
            Read(lines[i], texts[i]);
        }
    };
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    if (texts.size() < 4096 || threads == 1) {
        readSome(0, texts.size());
        return lines;
    }
    const size_t share = (texts.size() + threads - 1) / threads;
    std::vector<std::thread> readers;
    for (size_t from = share; from < texts.size(); from += share)
        readers.emplace_back(readSome, from, std::min(texts.size(), from + share));
    readSome(0, std::min(texts.size(), share));
    for (auto& reader : readers)
        reader.join();
    return lines;
}

struct Outcome {
    int code = 0;
    uint64_t bytes = 0;
    std::string written; // the path the file was written at; empty when none was
};

std::set<std::string> NamesIn(const std::string& folder)
{
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        names.insert(entry.path().filename().string());
    return names;
}

// Where the engine is about to write a found file, and what its folder held
// when the name was taken: the engine then picks a free name beside it.
struct Destination {
    std::string wanted;
    bool taken = false;
    std::set<std::string> before;
};

Destination DestinationOf(const std::string& out, const std::string& foundPath)
{
    Destination d;
    try {
        d.wanted = RecoveryPath::TargetPath(out, foundPath);
    } catch (const std::exception&) {
        return d; // the engine refuses it too
    }
    std::error_code ec;
    d.taken = std::filesystem::exists(std::filesystem::symlink_status(d.wanted, ec));
    if (d.taken)
        d.before = NamesIn(std::filesystem::path(d.wanted).parent_path().string());
    return d;
}

// The one name that appeared beside the wanted one, or the wanted path itself.
std::string WrittenPath(const Destination& d)
{
    if (!d.taken)
        return d.wanted;
    const std::string folder = std::filesystem::path(d.wanted).parent_path().string();
    for (const auto& name : NamesIn(folder))
        if (!d.before.count(name))
            return folder + "/" + name;
    return std::string();
}

// The order the files are written in: by volume and by where their data begins,
// so neighbouring files are read together. Input order where two files go to
// one path: which of them keeps the name must not depend on the disk.
std::vector<size_t> WritingOrder(const std::vector<std::unique_ptr<InputFile>>& files)
{
    std::vector<size_t> order(files.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::set<std::string> paths;
    for (const auto& f : files)
        if (!paths.insert(f->path).second)
            return order;
    const auto key = [&](size_t i) {
        const auto& r = files[i]->record;
        return std::make_tuple(r.diskIndex, r.volIndex, files[i]->runs.empty() ? 0 : files[i]->runs.front().offset);
    };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return key(a) < key(b); });
    return order;
}

}

int RunRecover(const Arguments& args)
{
    const char* usage = "usage: velmora-probe recover (--out DIR [--list] | --memory BYTES) < found-file JSON lines";
    std::string out;
    bool list = false;
    size_t memory = 0; // the first bytes of each file read into memory, as a preview reads them
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out" && i + 1 < args.size()) {
            out = args[++i];
        } else if (args[i] == "--list") {
            list = true;
        } else if (args[i] == "--memory" && i + 1 < args.size()) {
            const std::string& text = args[++i];
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), memory);
            if (error != std::errc() || end != text.data() + text.size() || memory == 0 || memory > (1u << 30))
                return Fail(usage, 2);
        } else {
            return Fail(usage, 2);
        }
    }
    if (out.empty() == (memory == 0) || (list && memory != 0))
        return Fail(usage, 2);

    // Every input line gets an answer: its file's outcome, or why it was refused.
    struct Answer {
        size_t line = 0;
        long file = -1; // index into files
        std::string error;
    };
    std::vector<std::unique_ptr<InputFile>> files;
    std::vector<Answer> answers;
    // Standard input in large reads, not a character at a time as std::cin
    // synchronised with stdio reads it.
    std::string input;
    {
        std::vector<char> block(1 << 20);
        for (size_t n; (n = std::fread(block.data(), 1, block.size(), stdin)) > 0;)
            input.append(block.data(), n);
    }
    for (auto& line : ReadLines(input)) {
        if (line.file) {
            files.push_back(std::move(line.file));
            answers.push_back({line.number, static_cast<long>(files.size() - 1), ""});
        } else if (line.refused) {
            answers.push_back({line.number, -1, std::move(line.error)});
        }
    }
    std::string().swap(input);

    std::set<std::pair<int, int>> pairs;
    for (const auto& f : files)
        pairs.insert({f->record.diskIndex, f->record.volIndex});
    std::vector<DiskAndVolumeInfo> selected;
    for (const auto& record : GetLocalDiskAndVolumeInfo())
        if (pairs.count({record.diskIndex, record.volIndex}))
            selected.push_back(record);

    std::vector<Outcome> outcomes(files.size());
    std::mutex mutex;
    size_t current = 0; // the file the events belong to
    size_t listed = 0;  // list form: files the coordinator has reported on
    auto callback = [&](const DataRecoveryInfo& info) {
        std::lock_guard lock(mutex);
        if (!list) {
            if (info.kind == RecoverFailed && current < outcomes.size())
                outcomes[current] = {info.errorCode, info.value};
            return;
        }
        if (listed >= files.size())
            return;
        const double step = static_cast<double>(listed) / static_cast<double>(files.size());
        if (info.kind == RecoverFailed) {
            outcomes[listed++] = {info.errorCode, 0};
        } else if (info.kind == RecoverProgress && info.progress == step &&
                   info.value == files[listed]->record.fileSize) {
            outcomes[listed++] = {0, info.value};
        }
    };

    DataRecoveryMulti* engine = files.empty() ? nullptr : CreateDataRecovery(selected, callback);
    if (!engine && !files.empty())
        return Fail("CreateDataRecovery failed", 1);
    const auto started = std::chrono::steady_clock::now();
    if (!engine) {
        // Every line was refused: nothing to recover.
    } else if (list) {
        std::vector<DataRecoveryInfo> records;
        for (const auto& f : files)
            records.push_back(f->record);
        engine->RecoverData(out, records);
    } else {
        std::vector<char> buffer(memory);
        for (const size_t i : WritingOrder(files)) {
            {
                std::lock_guard lock(mutex);
                current = i;
            }
            size_t got = memory;
            const Destination destination = memory != 0 ? Destination{} : DestinationOf(out, files[i]->path);
            const int code = memory != 0 ? engine->RecoverToMemory(buffer.data(), &got, files[i]->record)
                                         : engine->RecoverData(out, files[i]->record);
            // A cut file is written as far as its runs go.
            const std::string written =
                memory == 0 && (code == 0 || code == RecoverCut) ? WrittenPath(destination) : std::string();
            std::lock_guard lock(mutex);
            if (code == 0)
                outcomes[i] = {0, memory != 0 ? got : files[i]->record.fileSize};
            else
                outcomes[i].code = code;
            outcomes[i].written = written;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (engine)
        ReleaseDataRecovery(engine);

    uint64_t bytes = 0;
    std::map<std::string, int> failures;
    int firstFailure = 0;
    for (const auto& answer : answers) {
        // Keys in the order JsonLine prints an object's.
        JsonObjectText line;
        if (answer.file < 0) {
            line.String("error", answer.error.data(), answer.error.size());
            line.Number("errorCode", int64_t{2});
            line.Number("line", uint64_t{answer.line});
            std::printf("%s\n", line.Close().c_str());
            ++failures["invalid"];
            if (firstFailure == 0)
                firstFailure = 2;
            continue;
        }
        const size_t i = static_cast<size_t>(answer.file);
        const auto& r = files[i]->record;
        line.Number("bytes", outcomes[i].bytes);
        line.Number("diskIndex", uint64_t{r.diskIndex});
        line.Number("errorCode", int64_t{outcomes[i].code});
        line.Number("fileSize", r.fileSize);
        line.Number("line", uint64_t{answer.line});
        line.String("path", files[i]->path.data(), files[i]->path.size());
        line.Number("volIndex", uint64_t{r.volIndex});
        if (!outcomes[i].written.empty())
            line.String("writtenPath", outcomes[i].written.data(), outcomes[i].written.size());
        std::printf("%s\n", line.Close().c_str());
        if (outcomes[i].code == 0) {
            bytes += outcomes[i].bytes;
        } else {
            ++failures[std::to_string(outcomes[i].code)];
            if (firstFailure == 0)
                firstFailure = outcomes[i].code;
        }
    }
    nlohmann::json summary = {{"files", answers.size()},
                              {"bytes", bytes},
                              {"failures", failures},
                              {"seconds", seconds},
                              {"MB/s", seconds > 0 ? static_cast<double>(bytes) / 1e6 / seconds : 0.0}};
    std::printf("%s\n", JsonLine(summary).c_str());
    return firstFailure;
}
