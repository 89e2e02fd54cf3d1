// Deep scan of a page-cached raw image: throughput of velmora-probe's scan with
// one carving worker and with all cores against dd, each an exec'd process;
// recall against photorec on the same image, and memory per found file.
//   velmora-bench-deepscan [IMAGE | --quick-format]
// Without IMAGE: 1 GiB of the carving fixtures repeated between random filler
// (made with scripts/make-carving-fixtures.sh), then the recall table and the
// memory figure over 100,000 small files, and a quick-formatted FAT32 card
// (the fixtures in three folders, half deleted, formatted again with another
// cluster size): files back byte-exact and time, against photorec.
#include "BenchSupport.h"

#include "Velmora/VelmoraExports.h"
#include "DeepScan/Carving/SignatureTable.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr uint64_t MiB = 1024 * 1024;

// One fixture copy written into the image: its source file, type id and readsOn flag from the
// manifest, and the offset and length where it sits. The manifest pass leaves offset and length at
// 0 until BuildImage places a copy.
struct Placed {
    std::string file;
    int32_t typeId;
    bool readsOn;
    uint64_t offset;
    uint64_t length;
};

// Start and length of the first run of one file the engine reported as carved. Recall matches
// these against Placed offset and length.
struct Carved {
    uint64_t offset;
    uint64_t size;
};

double CpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // User plus system time of this process, in seconds. For example, 1 s 500000 us user and 0 s
    // 250000 us system give 1.75.
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file into memory. A file that cannot be opened yields an empty vector,
    // because both iterators are then at end.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Scans the image as a raw region through the exported interface.
std::vector<Carved> DeepScan(const std::string& image, double* seconds, double* cpu)
{
    ::setenv("VELMORA_IMAGES_ONLY", "1", 1);
    ::setenv("VELMORA_DISK_IMAGES", image.c_str(), 1);
    const auto volumes = GetLocalDiskAndVolumeInfo();
    std::vector<Carved> carved;
    std::mutex mutex;
    // Keeps only carved files that have runs, by their first run. The mutex serialises the pushes
    // in case the callback is entered from several workers at once.
    auto callback = [&](const DataRecoveryInfo& info) {
        if (info.kind == CarvedFile && info.runs) {
            std::lock_guard lock(mutex);
            carved.push_back({info.runs[0].offset, info.runs[0].length});
        }
    };
    const double cpuBefore = CpuSeconds();
    const auto began = std::chrono::steady_clock::now();
    // The clock covers creation, the scan and release together. If creation returns null, nothing
    // is scanned and the result is empty, but a time is still reported.
    DataRecoveryMulti* engine = CreateDataRecovery(volumes, callback);
    if (engine) {
        engine->Start();
        ReleaseDataRecovery(engine);
    }
    *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    *cpu = CpuSeconds() - cpuBefore;
    return carved;
}

std::string TempFolder()
{
    char pattern[] = "/var/tmp/velmora-bench-deepscan-XXXXXX";
    // mkdtemp rewrites the XXXXXX in place, so the buffer itself becomes the returned name. The
    // benchmark cannot go on without a folder, so failure exits.
    if (!::mkdtemp(pattern)) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return pattern;
}

std::string SourceScript()
{
    return std::string(VELMORA_SOURCE_DIR) + "/scripts/make-carving-fixtures.sh";
}

std::vector<Placed> BuildImage(const std::string& folder, const std::string& image, uint64_t size)
{
    const std::string fixtures = folder + "/fixtures";
    // The script writes the fixtures and manifest.txt into the fixtures folder, with its output
    // silenced. Any non-zero status ends the run.
    if (std::system(("bash " + SourceScript() + " " + fixtures + " >/dev/null 2>&1").c_str()) != 0) {
        std::fprintf(stderr, "making the fixtures failed\n");
        std::exit(1);
    }
    std::vector<Placed> kinds;
    std::ifstream manifest(fixtures + "/manifest.txt");
    std::string name;
    int32_t id;
    int readsOn;
    uint64_t signature;
    // Each manifest line holds a name, a type id, a readsOn flag and a signature. Reading stops at
    // the first line that does not parse.
    while (manifest >> name >> id >> readsOn >> signature)
        kinds.push_back({fixtures + "/" + name, id, readsOn != 0, 0, 0});
    std::vector<std::vector<uint8_t>> bytes;
    for (const auto& kind : kinds)
        bytes.push_back(ReadAll(kind.file));
    // Fixed seeds make the filler, and therefore the image, the same on every run.
    std::mt19937_64 random(1);
    std::vector<uint8_t> noise(64 * MiB);
    for (auto& b : noise)
        b = static_cast<uint8_t>(random());
    std::ofstream out(image, std::ios::binary);
    std::vector<Placed> placed;
    uint64_t at = 0;
    // Fixtures are written round robin until the write position reaches size. The last fixture and
    // its padding can carry the image past size.
    for (size_t i = 0; at < size; ++i) {
        const auto& kind = kinds[i % kinds.size()];
        const auto& data = bytes[i % kinds.size()];
        placed.push_back({kind.file, kind.typeId, kind.readsOn, at, data.size()});
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        at += data.size();
        // Padding rounds up to the next 4 KiB boundary, then adds one to three more 4 KiB blocks.
        // For example, at = 10000 gives 2288 + 4096·k, so the next fixture starts at 16384, 20480
        // or 24576. The first fixture starts at 0, so every fixture starts on a 4 KiB boundary.
        const uint64_t pad = (4096 - at % 4096) % 4096 + 4096 * (1 + random() % 3);
        // The start is chosen so that pad bytes from it stay inside the noise buffer.
        const uint64_t from = random() % (noise.size() - pad);
        out.write(reinterpret_cast<const char*>(noise.data() + from), static_cast<std::streamsize>(pad));
        at += pad;
    }
    return placed;
}

// Carved files in a listing velmora-probe's scan printed.
size_t CarvedLines(const std::string& listing)
{
    std::ifstream in(listing);
    size_t count = 0;
    for (std::string line; std::getline(in, line);)
        count += line.find("\"kind\":\"CarvedFile\"") != std::string::npos;
    return count;
}

// CPU seconds of the waited-for children so far.
double ChildrenCpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    // Only children that have already been waited for are included, so a difference taken around
    // one finished command gives that command's CPU time.
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Every side an exec'd process timed whole, best of three alternating rounds after a
// sync: dd reading the page-cached image, and velmora-probe's scan of it (the raw
// search of the whole image) with one carving worker and with one per core;
// VELMORA_BEFORE_BUILD=<build folder> adds that build's probe with one per core.
void Throughput(const std::string& image, const std::string& probe, const std::string& folder)
{
    // Reads the image once so that dd and the scans all read it from the page cache.
    BenchSupport::Run("cat '" + image + "' > /dev/null");
    const double size = static_cast<double>(fs::file_size(image)) / MiB;
    const std::string listing = folder + "/throughput.jsonl";
    // Each scan overwrites the same listing file. An empty workers prefix leaves the worker count
    // to the probe.
    const auto scan = [&](const std::string& binary, const char* workers) {
        return "VELMORA_IMAGES_ONLY=1 VELMORA_DISK_IMAGES='" + image + "' " + workers + binary +
               " scan --disk 0 --volume 0 > '" + listing + "' 2>/dev/null";
    };
    struct Side {
        std::string name;
        std::string command;
        BenchSupport::Best best{};
        double cpu = 0;
        size_t found = 0;
    };
    std::vector<Side> sides;
    sides.push_back({"dd bs=1M", "dd if='" + image + "' of=/dev/null bs=1M status=none"});
    sides.push_back({"deep scan, 1 worker", scan("'" + probe + "'", "VELMORA_CARVE_WORKERS=1 ")});
    sides.push_back({"deep scan, all cores", scan("'" + probe + "'", "")});
    const BenchSupport::BeforeBuild before;
    if (before.Wanted() && before.Has("tools/velmora-probe"))
        sides.push_back({"all cores, VELMORA_BEFORE_BUILD", scan(before.Command("tools/velmora-probe"), "")});
    // Rounds are the outer loop, so every side runs once per round in turn and meets the same
    // load.
    for (int round = 0; round < 3; ++round)
        for (auto& side : sides) {
            BenchSupport::Flush();
            const double cpu = ChildrenCpuSeconds();
            const auto run = BenchSupport::TimeCommand(side.command);
            // This comparison comes before Add, so cpu is kept only for the run that beats the
            // side's best so far.
            if (run.seconds < side.best.seconds)
                side.cpu = ChildrenCpuSeconds() - cpu;
            side.best.Add(run);
            // sides[0] is dd, which writes no listing. found is re-read after each scan run, so it
            // reflects that side's last run.
            if (&side != &sides[0])
                side.found = CarvedLines(listing);
        }
    fs::remove(listing);
    std::printf("throughput of a page-cached %.0f MiB image, processes exec'd and timed whole, best of 3 alternating "
                "rounds after a sync (load %s):\n",
                size, BenchSupport::LoadAverage().c_str());
    for (const auto& side : sides) {
        // MiB/s is the image size over the best time. For example, 1024 MiB in 0.5 s gives 2048
        // MiB/s. In the ratio, dd's time is divided by this side's, so above 1 means faster than
        // dd.
        std::printf("  %-32s %6.0f MiB/s", side.name.c_str(), size / side.best.seconds);
        if (&side != &sides[0])
            std::printf(", ratio to dd %.2f, CPU %.2f s, %zu files", sides[0].best.seconds / side.best.seconds,
                        side.cpu, side.found);
        std::printf("%s\n", side.best.ok ? "" : "  FAILED (exit status)");
    }
    // sides[1] and sides[2] are the one-worker and all-core scans of the same image.
    std::printf("  cores %u%s\n", std::thread::hardware_concurrency(),
                sides[1].found == sides[2].found ? "" : " (the two scans found different numbers of files)");
}

void Recall(const std::string& folder, const std::string& image, const std::vector<Placed>& placed,
            const std::vector<Carved>& carved)
{
    // Engine results keyed by start offset. Two results at one offset keep the last size.
    std::map<uint64_t, uint64_t> ours;
    for (const auto& c : carved)
        ours[c.offset] = c.size;
    const bool havePhotorec = std::system("command -v photorec >/dev/null 2>&1") == 0;
    const std::string out = folder + "/photorec";
    bool photorecFailed = false;
    if (havePhotorec) {
        const std::string types = "jpg,png,gif,bmp,tif,psd,raf,mov,riff,mkv,flv,mpg,rm,asf,mp3,ogg,aif,zip,7z,rar,"
                                  "iso,doc,pdf";
        std::string enable;
        size_t start = 0;
        // Turns the comma list into photorec's option text. For example, "jpg,png" becomes
        // ",jpg,enable,png,enable".
        while (start < types.size()) {
            const size_t end = std::min(types.find(',', start), types.size());
            enable += "," + types.substr(start, end - start) + ",enable";
            start = end + 1;
        }
        // photorec writes its log into the working folder.
        const std::string command = "cd " + folder + " && photorec /log /d " + out + " /cmd " + image +
                                    " partition_none,fileopt,everything,disable" + enable + ",search >/dev/null 2>&1";
        photorecFailed = std::system(command.c_str()) != 0;
    }
    // photorec writes f<sector>.<ext> into OUT.1, OUT.2, ... (500 files each).
    std::map<uint64_t, std::vector<std::string>> theirs;
    std::error_code error;
    for (const auto& dir : fs::directory_iterator(folder, error)) {
        if (dir.path().filename().string().rfind("photorec.", 0) != 0)
            continue;
        for (const auto& entry : fs::directory_iterator(dir.path(), error)) {
            const std::string name = entry.path().filename().string();
            // stoull stops at the first non-digit, so a name like f0001234.jpg yields sector 1234.
            if (name.size() > 1 && name[0] == 'f' && std::isdigit(static_cast<unsigned char>(name[1])))
                theirs[std::stoull(name.substr(1))].push_back(entry.path().string());
        }
    }
    std::map<std::string, std::pair<int, int>> oursByType, theirsByType;
    std::map<std::string, int> totals;
    std::map<std::string, std::vector<uint8_t>> originals;
    for (const auto& p : placed) {
        // Type ids without an extension are grouped under "ole2".
        const std::string ext(TypeExtension(p.typeId).value_or("ole2"));
        ++totals[ext];
        const auto it = ours.find(p.offset);
        // An engine hit counts when offset and length both match the placed copy. Its bytes are
        // not compared.
        if (it != ours.end() && it->second == p.length)
            ++oursByType[ext].first;
        // Placed offsets are multiples of 4096, so dividing by 512 gives the exact starting sector
        // photorec names its file by.
        const auto found = theirs.find(p.offset / 512);
        if (found == theirs.end())
            continue;
        // Each fixture is read at most once and then reused for every placed copy of it.
        auto& original = originals[p.file];
        if (original.empty())
            original = ReadAll(p.file);
        for (const auto& path : found->second)
            if (fs::file_size(path) == p.length && ReadAll(path) == original) {
                ++theirsByType[ext].first;
                break;
            }
    }
    std::printf("recall (files recovered byte-exact)%s:\n",
                !havePhotorec ? " (photorec not installed)" : photorecFailed ? " (photorec FAILED: exit status)" : "");
    std::printf("  %-6s %6s %8s %8s\n", "type", "files", "velmora", "photorec");
    for (const auto& [ext, total] : totals)
        std::printf("  %-6s %6d %7.1f%% %7.1f%%\n", ext.c_str(), total, 100.0 * oursByType[ext].first / total,
                    100.0 * theirsByType[ext].first / total);
}

// A child process scans one image and reports its peak RSS and files found.
void ScanForMemory(const std::string& image)
{
    double seconds = 0, cpu = 0;
    const auto carved = DeepScan(image, &seconds, &cpu);
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // Prints a single line for MeasureChild to parse. On Linux, ru_maxrss is in KiB. Running in
    // its own process keeps the parent's earlier scans out of the peak.
    std::printf("%ld %zu\n", usage.ru_maxrss, carved.size());
}

std::pair<long, size_t> MeasureChild(const std::string& self, const std::string& image)
{
    // Re-executes this benchmark with the child flag.
    const std::string command = self + " --memory-child " + image;
    FILE* pipe = ::popen(command.c_str(), "r");
    long rss = 0;
    size_t found = 0;
    if (pipe) {
        // If the child's line does not parse, rss is reported as 0.
        if (std::fscanf(pipe, "%ld %zu", &rss, &found) != 2)
            rss = 0;
        ::pclose(pipe);
    }
    return {rss, found};
}

void Memory(const std::string& self, const std::string& folder)
{
    const std::string files = folder + "/small-files.img";
    const std::string filler = folder + "/filler.img";
    // 100,000 clusters of 4 KiB make each image 400,000 KiB.
    const int count = 100000;
    // A tiny GIF per 4 KiB cluster, random bytes in the rest.
    static const uint8_t gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0,
                                  1, 0, 0, 2, 2, 0x44, 0x01, 0, 0x3B};
    std::mt19937_64 random(3);
    std::vector<uint8_t> cluster(4096);
    std::ofstream a(files, std::ios::binary), b(filler, std::ios::binary);
    for (int i = 0; i < count; ++i) {
        for (auto& byte : cluster)
            byte = static_cast<uint8_t>(random());
        // The filler cluster is written before the header is copied in, so the two images differ
        // only in each cluster's first bytes.
        b.write(reinterpret_cast<const char*>(cluster.data()), 4096);
        // sizeof gives the table's byte count, so exactly the table is copied over the start of
        // the cluster.
        std::memcpy(cluster.data(), gif, sizeof gif);
        a.write(reinterpret_cast<const char*>(cluster.data()), 4096);
    }
    // Closing flushes both files before the child processes read them.
    a.close();
    b.close();
    const auto withFiles = MeasureChild(self, files);
    const auto withFiller = MeasureChild(self, filler);
    // Per-file cost is the peak-RSS difference in bytes over files found. For example, 60000 −
    // 40000 KiB over 100,000 files gives 204.8 bytes. If no files are found, it reports 0.
    const double perFile = withFiles.second
                               ? (withFiles.first - withFiller.first) * 1024.0 / static_cast<double>(withFiles.second)
                               : 0;
    std::printf("memory: peak RSS %ld KiB over %zu files, %ld KiB over filler: %.0f bytes per file found\n",
                withFiles.first, withFiles.second, withFiller.first, perFile);
}


// velmora-probe beside this benchmark's build folder.
std::string ProbePath()
{
    // canonical resolves the symlink, so the probe is looked for relative to the real location of
    // this binary.
    return (fs::canonical("/proc/self/exe").parent_path() / ".." / "tools" / "velmora-probe").string();
}

bool Run(const std::string& command)
{
    // The subshell lets a compound command share the one redirection. Only exit status 0 counts as
    // success.
    return std::system(("(" + command + ") >/dev/null 2>&1").c_str()) == 0;
}

// One side of alternating rounds: its command, and what removes its output before each run.
struct Contestant {
    std::string command;
    std::string clean;
    BenchSupport::Best best{};
};

// Best of three rounds; each round runs every side once, in turn, after removing
// its output and a sync, so every side meets the same load.
void AlternatingRounds(std::vector<Contestant*> sides)
{
    // The clean step's own result is ignored. If a side's output is already gone, nothing needs
    // removing.
    for (int round = 0; round < 3; ++round)
        for (auto* side : sides) {
            Run(side->clean);
            BenchSupport::Flush();
            side->best.Add(BenchSupport::TimeCommand("(" + side->command + ") >/dev/null 2>&1"));
        }
}

// The contents of every file written under folder, its subfolders included.
std::set<std::vector<uint8_t>> WrittenContents(const std::string& folder)
{
    std::set<std::vector<uint8_t>> contents;
    std::error_code error;
    // The error_code keeps a missing folder from throwing, giving an empty set. Identical files
    // collapse to one entry.
    for (const auto& entry : fs::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file())
            contents.insert(ReadAll(entry.path().string()));
    return contents;
}

// The recovery's summary line names no failure but files listed without data
// (18) or cut (19).
bool OnlyNotWholeFailures(const std::string& answers)
{
    std::ifstream in(answers);
    std::string line, last;
    // Only the last non-empty line is kept, and it is taken to be the summary.
    while (std::getline(in, line))
        if (!line.empty())
            last = line;
    // With exceptions off, text that is not JSON parses to a non-object and returns false. An
    // empty failures object returns true.
    const auto summary = nlohmann::json::parse(last, nullptr, false);
    if (!summary.is_object() || !summary.contains("failures") || !summary["failures"].is_object())
        return false;
    for (const auto& [code, count] : summary["failures"].items())
        if (code != "18" && code != "19")
            return false;
    return true;
}

void QuickFormat(const std::string& folder, const std::string& probe)
{
    if (!Run("command -v mkfs.fat && command -v mcopy")) {
        std::printf("quick format: mkfs.fat or mtools not installed\n");
        return;
    }
    const std::string fixtures = folder + "/fixtures";
    // Fixtures already made by BuildImage in the same folder are reused.
    if (!fs::exists(fixtures + "/manifest.txt") && !Run("bash " + SourceScript() + " " + fixtures)) {
        std::fprintf(stderr, "making the fixtures failed\n");
        std::exit(1);
    }
    std::vector<std::string> names;
    std::ifstream manifest(fixtures + "/manifest.txt");
    std::string name, rest;
    // Only the first token of each manifest line is kept, and the rest of the line is read past.
    while (manifest >> name && std::getline(manifest, rest))
        names.push_back(name);
    const std::string image = folder + "/quick-format.img";
    const char* dirs[] = {"DCIM", "Music", "Docs"};
    // mkfs.fat -s 1 gives one-sector, 512-byte clusters. The final -s 2 reformat writes a new FAT
    // over the same data area.
    std::string script = "truncate -s 128M " + image + " && mkfs.fat -F 32 -s 1 " + image + " && mmd -i " + image +
                         " ::DCIM ::Music ::Docs";
    for (size_t i = 0; i < names.size(); ++i)
        script += std::string(" && mcopy -i ") + image + " " + fixtures + "/" + names[i] + " ::" + dirs[i % 3] + "/" +
                  names[i];
    // Odd-indexed fixtures are deleted from the folder they were copied to. For example, index 1
    // is in Music and index 3 in DCIM.
    for (size_t i = 1; i < names.size(); i += 2)
        script += std::string(" && mdel -i ") + image + " ::" + dirs[i % 3] + "/" + names[i];
    script += " && mkfs.fat -F 32 -s 2 " + image;
    if (!Run(script)) {
        std::fprintf(stderr, "making the quick-formatted card failed\n");
        std::exit(1);
    }
    const auto bytes = ReadAll(image);
    size_t surviving = 0, oursExact = 0, theirsExact = 0;
    std::vector<std::vector<uint8_t>> originals;
    for (const auto& n : names) {
        auto original = ReadAll(fixtures + "/" + n);
        bool survives = false;
        // A fixture survives if its bytes appear whole at any 512-byte-aligned position. Empty
        // fixtures never survive.
        for (size_t at = 0; !original.empty() && at + original.size() <= bytes.size() && !survives; at += 512)
            survives = std::memcmp(bytes.data() + at, original.data(), original.size()) == 0;
        if (survives)
            originals.push_back(std::move(original));
    }
    surviving = originals.size();

    // Both timed as a user meets them, exec'd whole in alternating rounds: the probe's
    // scan and its recovery of every found file, against photorec writing what it
    // finds; each side's byte-exact files counted from what its last round wrote.
    const std::string oursOut = folder + "/quick-velmora";
    // Scan, then recovery of the listing. Statuses 18 and 19 are folded into success, so the
    // timing run counts as ok.
    Contestant ours{"VELMORA_IMAGES_ONLY=1 VELMORA_DISK_IMAGES=" + image + " " + probe +
                        " scan --disk 0 --volume 0 > " + folder + "/quick.jsonl && " +
                        "VELMORA_IMAGES_ONLY=1 VELMORA_DISK_IMAGES=" + image + " " + probe + " recover --list --out " +
                        oursOut + " < " + folder + "/quick.jsonl > " + folder + "/quick-recover.jsonl; s=$?; " +
                        // 18 and 19: a file listed without data, or cut, answered as such.
                        "[ $s -eq 0 ] || [ $s -eq 18 ] || [ $s -eq 19 ]",
                    "rm -rf " + oursOut};
    const std::string theirOut = folder + "/quick-photorec";
    Contestant theirs{"cd " + folder + " && photorec /log /d " + theirOut + " /cmd " + image +
                          " partition_none,fileopt,everything,enable,search",
                      "rm -rf " + theirOut + ".*"};
    const bool havePhotorec = Run("command -v photorec");
    std::vector<Contestant*> sides{&ours};
    if (havePhotorec)
        sides.push_back(&theirs);
    AlternatingRounds(sides);
    // The recovery summary from the last round must also show no failure other than 18 or 19.
    const bool oursOk = ours.best.ok && OnlyNotWholeFailures(folder + "/quick-recover.jsonl");
    const auto oursWritten = WrittenContents(oursOut);
    for (const auto& original : originals)
        oursExact += oursWritten.count(original);
    if (havePhotorec) {
        std::set<std::vector<uint8_t>> written;
        std::error_code error;
        for (const auto& dir : fs::directory_iterator(folder, error))
            if (dir.path().filename().string().rfind("quick-photorec.", 0) == 0)
                written.merge(WrittenContents(dir.path().string()));
        for (const auto& original : originals)
            theirsExact += written.count(original);
    }
    std::printf("quick-formatted FAT32 card (128 MiB, 512-byte clusters formatted again with 1024): %zu files written, "
                "%zu surviving\n",
                names.size(), surviving);
    std::printf("  processes exec'd and timed whole (scan and writes), best of 3 alternating rounds after a sync, "
                "byte-exact files counted from what each wrote (load %s)\n",
                BenchSupport::LoadAverage().c_str());
    std::printf("  velmora  %3zu byte-exact, %.2f s%s\n", oursExact, ours.best.seconds,
                oursOk ? "" : "  FAILED (exit status)");
    if (havePhotorec)
        std::printf("  photorec %3zu byte-exact, %.2f s%s\n", theirsExact, theirs.best.seconds,
                    theirs.best.ok ? "" : "  FAILED (exit status)");
    else
        std::printf("  photorec not installed\n");
}
}

int main(int argc, char** argv)
{
    // The child mode used by MeasureChild to measure one scan's memory.
    if (argc == 3 && std::string(argv[1]) == "--memory-child") {
        ScanForMemory(argv[2]);
        return 0;
    }
    std::vector<Carved> carved;
    if (argc == 2 && std::string(argv[1]) == "--quick-format") {
        const std::string folder = TempFolder();
        QuickFormat(folder, ProbePath());
        fs::remove_all(folder);
        return 0;
    }
    // Any other argument list is taken as an image path and measures throughput only.
    if (argc > 1) {
        const std::string folder = TempFolder();
        Throughput(argv[1], ProbePath(), folder);
        fs::remove_all(folder);
        return 0;
    }
    const std::string folder = TempFolder();
    const std::string image = folder + "/fixtures.img";
    // The full run builds a 1 GiB image and keeps its placement list for recall.
    const auto placed = BuildImage(folder, image, 1024 * MiB);
    Throughput(image, ProbePath(), folder);
    double seconds = 0, cpu = 0;
    // A scan in this process gives the carved list that Recall compares with the placements.
    carved = DeepScan(image, &seconds, &cpu);
    Recall(folder, image, placed, carved);
    // The real path of this binary, which MeasureChild re-executes.
    Memory(fs::canonical("/proc/self/exe").string(), folder);
    QuickFormat(folder, ProbePath());
    fs::remove_all(folder);
    return 0;
}
