// The program's export of many small files as a user meets it, against
// tsk_recover -e: per file system (FAT32, exFAT, NTFS), an image of N files made
// by the real tools with every tenth file deleted, then in alternating rounds,
// each after its output was removed and the disks flushed (sync):
//  - ostrel-bridge scan --export: the program's whole-volume scan (raw search
//    included) and its export of every found file, a fresh process with fresh
//    log and settings folders;
//  - tsk_recover -e over the same image.
// Both exec'd, timed from their start to their end, exit statuses checked; the
// best round of each is kept, and the largest peak memory of all its rounds.
// Every recovered tree is compared with the files written, byte for byte.
// VELMORA_BEFORE_BUILD=<another build folder> adds that build's ostrel-bridge to
// the rounds, so a change is measured in one run.
//   export-bench [folder [files, default 100000 [file systems, default FAT32,exFAT,NTFS [rounds, default 3]]]]
#include "../SmallFilesImages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace BenchSupport;
using namespace SmallFilesImages;

namespace {

void Report(const char* what, const Best& best, const Check& check)
{
    std::printf("  %-36s %7.3f s  %8.0f files/s  peak %6.1f MB  (%llu byte-exact, %llu wrong, %llu others)%s\n",
                what, best.seconds, static_cast<double>(check.exact) / best.seconds,
                static_cast<double>(best.peakKiB) / 1024.0, static_cast<unsigned long long>(check.exact),
                static_cast<unsigned long long>(check.wrong), static_cast<unsigned long long>(check.others),
                best.ok ? "" : "  FAILED (exit status)");
}

// The "seconds" of ostrel-bridge's summary line: from the scan's start to its end.
double SummarySeconds(const fs::path& lines)
{
    std::ifstream in(lines);
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find("\"seconds\":");
        if (line.find("\"summary\":true") != std::string::npos && at != std::string::npos)
            return std::strtod(line.c_str() + at + 10, nullptr);
    }
    return 0;
}

bool BenchOne(const fs::path& folder, const fs::path& tree, const std::string& fileSystem, uint64_t count, int rounds)
{
    if (!ToolsFor(fileSystem)) {
        std::printf("%s: skipped (needs the tools that make it, root and /dev/fuse for FUSE mounts)\n",
                    fileSystem.c_str());
        return true;
    }
    const fs::path image = folder / (fileSystem + ".img");
    std::fprintf(stderr, "%s: making the image\n", fileSystem.c_str());
    if (!MakeImage(fileSystem, image, tree, count, true)) {
        std::fprintf(stderr, "export-bench: the %s image could not be made\n", fileSystem.c_str());
        return false;
    }
    Run("cat " + Quote(image) + " > /dev/null"); // into the page cache, for both

    // Room for a tree per contestant of count files of one 4 KiB block (and one inode) each, and the file system's own.
    const BeforeBuild before;
    const fs::path bridgeRelative = fs::path(OSTREL_BRIDGE).lexically_relative(OSTREL_BUILD_DIR);
    const bool withBefore = before.Wanted() && before.Has(bridgeRelative.string());
    const TargetVolume target(folder, (count * (withBefore ? 3 : 2) * 4096 * 2 >> 30) + 2);
    const fs::path home = target.Path() / "bridge-home";
    // The image is the only disk listed, and its volume the disk's first. Its lines
    // go to a file: the summary line tells how long the scan took before the export.
    const fs::path lines = target.Path() / "bridge.jsonl";
    const auto bridge = [&](const std::string& binary, const fs::path& out) {
        std::ostringstream command;
        command << "VELMORA_IMAGES_ONLY=1 VELMORA_DISK_IMAGES=" << Quote(image) << " XDG_DATA_HOME="
                << Quote(home / "data") << " XDG_CONFIG_HOME=" << Quote(home / "config")
                << " QT_QPA_PLATFORM=offscreen " << binary << " scan --disk 0 --volume 0 --export " << Quote(out)
                << " >" << Quote(lines) << " 2>/dev/null";
        return command.str();
    };
    struct Side {
        std::string name;
        fs::path out;
        std::string command;
        bool bridge = true; // an ostrel-bridge, whose summary line tells its scan's time
        Best best{};
        Check check{};
        double scanSeconds = 0; // of the best round
    };
    std::vector<Side> sides;
    const fs::path bridgeOut = target.Path() / "bridge-out";
    sides.push_back({"ostrel-bridge scan --export", bridgeOut, bridge(Quote(fs::path(OSTREL_BRIDGE)), bridgeOut)});
    const fs::path tskOut = target.Path() / "tsk-out";
    sides.push_back({"tsk_recover -e", tskOut, "tsk_recover -e " + Quote(image) + " " + Quote(tskOut) + " >/dev/null 2>&1",
                     false});
    if (withBefore) {
        const fs::path beforeOut = target.Path() / "before-out";
        sides.push_back({"ostrel-bridge (VELMORA_BEFORE_BUILD)", beforeOut,
                         bridge(before.Command(bridgeRelative.string()), beforeOut)});
    } else if (before.Wanted()) {
        std::printf("  VELMORA_BEFORE_BUILD: no %s under %s\n", bridgeRelative.c_str(), before.Folder().c_str());
    }
    for (int round = 0; round < rounds; ++round) {
        std::fprintf(stderr, "%s: round %d\n", fileSystem.c_str(), round + 1);
        for (auto& side : sides) {
            fs::remove_all(side.out);
            fs::remove_all(home);
            Flush();
            const Timed run = TimeCommand(side.command);
            if (run.seconds < side.best.seconds && side.bridge)
                side.scanSeconds = SummarySeconds(lines);
            side.best.Add(run);
        }
    }
    for (auto& side : sides)
        side.check = CheckTree(side.out, count);
    const Side& ours = sides[0];
    const Side& theirs = sides[1];

    std::printf("%s: %llu files of 1-3 KB, every tenth deleted, page-cached image, target %s\n", fileSystem.c_str(),
                static_cast<unsigned long long>(count), target.Describe().c_str());
    std::printf("  processes exec'd and timed whole, best of %d alternating rounds after a sync, load %s\n", rounds,
                LoadAverage().c_str());
    for (const auto& side : sides) {
        Report(side.name.c_str(), side.best, side.check);
        if (side.bridge)
            std::printf("    of which the scan: %.3f s\n", side.scanSeconds);
    }
    const auto filesPerSecond = [](const Side& side) { return static_cast<double>(side.check.exact) / side.best.seconds; };
    std::printf("  files/s against tsk_recover -e: %.2f (target >= 1.20)\n", filesPerSecond(ours) / filesPerSecond(theirs));
    if (withBefore)
        std::printf("  before (other build) against tsk_recover -e: %.2f; this build against it: %.2f\n",
                    filesPerSecond(sides[2]) / filesPerSecond(theirs), filesPerSecond(ours) / filesPerSecond(sides[2]));
    std::printf("  ostrel-bridge's log and settings folders after the export: %.1f KB\n", TreeBytes(home) / 1e3);
    // Every live file comes back byte-exact; a deleted one may be gone for both.
    bool ok = theirs.best.ok;
    for (const auto& side : sides)
        if (side.bridge)
            ok = ok && side.best.ok && side.check.wrong == 0 && side.check.exact >= count - count / 10;
    for (const auto& side : sides)
        fs::remove_all(side.out);
    for (const auto& path : {home, lines, image})
        fs::remove_all(path);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    const Arguments arguments(argc, argv, "export-bench [folder [files [FAT32,exFAT,NTFS [rounds]]]]");
    const fs::path folder = arguments.Text(1, (fs::temp_directory_path() / "ostrel-export-bench").string());
    const uint64_t count = arguments.Count(2, 100000);
    const std::string systems = arguments.Text(3, "FAT32,exFAT,NTFS");
    const int rounds = static_cast<int>(std::max<uint64_t>(1, arguments.Count(4, 3)));
    if (!Run("command -v tsk_recover >/dev/null")) {
        std::printf("export-bench: needs tsk_recover (sleuthkit)\n");
        return 0;
    }
    fs::create_directories(folder);
    const fs::path tree = MakeTree("ostrel-export-bench-files", count);
    bool ok = true;
    std::stringstream list(systems);
    for (std::string fileSystem; std::getline(list, fileSystem, ',');)
        ok = BenchOne(folder, tree, fileSystem, count, rounds) && ok;
    fs::remove_all(tree);
    return ok ? 0 : 1;
}
