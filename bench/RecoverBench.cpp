// Recovery speed as a user meets it, against its peers in the same run, page
// cache warm, every side an exec'd process timed from its start to its end,
// best of three alternating rounds after a sync, exit statuses checked:
//  - small files: an NTFS volume of N small files (mkntfs, written through
//    ntfs-3g); `velmora-probe recover` writing the first M live files its scan
//    lists against `tsk_recover -a` writing every live file, in files per second;
//  - one large contiguous file on a FAT32 volume (mkfs.fat, mcopy):
//    `velmora-probe recover` against dd bs=1M over the same bytes.
// VELMORA_BEFORE_BUILD=<another build folder> adds that build's probe to the
// small files' rounds, so a change is measured in one run.
//   velmora-bench-recover [folder] [large file MiB, default 1024] [files, default 100000] [recovered, default 20000]
#include "BenchSupport.h"
#include "SmallFilesImages.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using BenchSupport::Run;
using SmallFilesImages::Quote;

// Shell variable assignments go before a probe command; the trailing space lets the command be
// appended directly.
std::string ProbeEnvironment(const fs::path& image)
{
    return "VELMORA_IMAGES_ONLY=1 VELMORA_DISK_IMAGES=" + Quote(image) + " ";
}

// The probe's scan of the image's first volume: the found-file lines that pass keep, at most limit.
uint64_t FoundLines(const std::string& probe, const fs::path& image, const fs::path& lines, uint64_t limit,
                    bool (*keep)(const nlohmann::json&))
{
    // The scan's whole output goes to lines plus ".all" and is filtered into lines; a failed scan
    // command returns 0 with no lines written.
    const fs::path all = lines.string() + ".all";
    if (!Run(ProbeEnvironment(image) + Quote(probe) + " scan --disk 0 --volume 0 > " + Quote(all) + " 2>/dev/null"))
        return 0;
    std::ifstream in(all);
    std::ofstream out(lines);
    uint64_t kept = 0;
    // Stops at limit or at end of input. Parsing without exceptions turns a line that is not JSON
    // into a non-object, which is skipped rather than thrown, and a kept line is written
    // unchanged.
    for (std::string text; kept < limit && std::getline(in, text);) {
        const auto line = nlohmann::json::parse(text, nullptr, false);
        if (line.is_object() && keep(line)) {
            out << text << '\n';
            ++kept;
        }
    }
    fs::remove(all);
    return kept;
}

// A live test file of the NTFS volume; NTFS's own files at the root are left out, as tsk_recover does.
bool LiveTestFile(const nlohmann::json& line)
{
    // A line without deletedState defaults to 1, so it counts as deleted and is left out.
    return line.value("kind", "") == "NtfsFile" && line.value("deletedState", 1) == 0 &&
           !SmallFilesImages::IsNtfsRootMetafile(line.value("path", ""));
}

bool BigFile(const nlohmann::json& line)
{
    // Matches big.bin anywhere in the path, not only as its last component.
    return line.value("kind", "") == "Fat32File" && line.value("path", "").find("big.bin") != std::string::npos;
}

void Row(const char* what, const BenchSupport::Best& best, double files)
{
    // The rate is files over the best time: 20000 files in 4 s prints 5000 files/s.
    std::printf("  %-38s %7.3f s  %8.0f files/s%s\n", what, best.seconds, files / best.seconds,
                best.ok ? "" : "  FAILED (exit status)");
}

int SmallFiles(const std::string& probe, const fs::path& folder, uint64_t count, uint64_t recovered)
{
    // Missing tools give 0, so a skipped half does not fail the run.
    if (!SmallFilesImages::ToolsFor("NTFS") || !Run("command -v tsk_recover >/dev/null")) {
        std::printf("small files: skipped (needs root, /dev/fuse, mkntfs, ntfs-3g and tsk_recover)\n");
        return 0;
    }
    const fs::path tree = SmallFilesImages::MakeTree("velmora-bench-recover-files", count);
    const fs::path image = folder / "small.img";
    const bool made = SmallFilesImages::MakeImage("NTFS", image, tree, count);
    // The source tree is removed whether or not the image was made.
    fs::remove_all(tree);
    if (!made) {
        std::fprintf(stderr, "small files: the NTFS image could not be made\n");
        return 1;
    }
    Run("cat " + Quote(image) + " > /dev/null"); // into the page cache, for both
    const fs::path lines = folder / "small.jsonl";
    // asked is how many lines were kept, at most recovered; these lines are the probe's input in
    // every round.
    const uint64_t asked = FoundLines(probe, image, lines, recovered, LiveTestFile);

    // Size in GiB for the output trees, floored, plus 2: 100000 files give 100000 * 16384 bytes,
    // about 1.5 GiB, floored to 1, so 3 GiB.
    const SmallFilesImages::TargetVolume target(folder, (count * 2ull * 4096 * 2 >> 30) + 2);
    const fs::path out = target.Path() / "probe-out";
    const fs::path tskOut = target.Path() / "tsk-out";
    // The probe reads the kept lines on standard input; binary comes already quoted, from Quote or
    // before.Command.
    const auto recover = [&](const std::string& binary, const fs::path& to) {
        return ProbeEnvironment(image) + binary + " recover --out " + Quote(to) + " < " + Quote(lines) +
               " > /dev/null 2>&1";
    };
    const std::string ours = recover(Quote(probe), out);
    // tsk_recover writes every live file rather than only the asked ones, so each side's rate
    // below uses its own byte-exact count.
    const std::string theirs = "tsk_recover -a " + Quote(image) + " " + Quote(tskOut) + " > /dev/null 2>&1";
    // VELMORA_BEFORE_BUILD's probe in the same rounds, so a change is measured in one run.
    const BenchSupport::BeforeBuild before;
    const bool withBefore = before.Wanted() && before.Has("tools/velmora-probe");
    const fs::path beforeOut = target.Path() / "before-out";
    BenchSupport::Best engine, tsk, earlier;
    // Each run starts with its output folder removed, so it writes into an empty one, and the
    // sides take turns within each round.
    for (int round = 0; round < 3; ++round) {
        fs::remove_all(out);
        BenchSupport::Flush();
        engine.Add(BenchSupport::TimeCommand(ours));
        fs::remove_all(tskOut);
        BenchSupport::Flush();
        tsk.Add(BenchSupport::TimeCommand(theirs));
        if (withBefore) {
            fs::remove_all(beforeOut);
            BenchSupport::Flush();
            earlier.Add(BenchSupport::TimeCommand(recover(before.Command("tools/velmora-probe"), beforeOut)));
        }
    }
    // Only the last round's outputs remain to be checked, since every round removes the previous
    // ones.
    const auto oursCheck = SmallFilesImages::CheckTree(out, count);
    const auto theirsCheck = SmallFilesImages::CheckTree(tskOut, count);

    std::printf("small files: %llu of %llu NTFS files of 1-3 KB, page-cached image, target %s, load %s\n",
                static_cast<unsigned long long>(asked), static_cast<unsigned long long>(count),
                target.Describe().c_str(), BenchSupport::LoadAverage().c_str());
    std::printf("  processes exec'd and timed whole, best of 3 alternating rounds after a sync\n");
    Row("velmora-probe recover", engine, static_cast<double>(oursCheck.exact));
    std::printf("    %llu byte-exact, %llu wrong\n", static_cast<unsigned long long>(oursCheck.exact),
                static_cast<unsigned long long>(oursCheck.wrong));
    Row("tsk_recover -a", tsk, static_cast<double>(theirsCheck.exact));
    std::printf("    %llu byte-exact, %llu wrong\n", static_cast<unsigned long long>(theirsCheck.exact),
                static_cast<unsigned long long>(theirsCheck.wrong));
    // This is a ratio of rates: 20000 exact in 2 s (10000/s) against 100000 in 12.5 s (8000/s)
    // prints 1.25. The 1.20 target is printed, not enforced.
    std::printf("  files/s against tsk_recover -a: %.2f (target >= 1.20)\n",
                (static_cast<double>(oursCheck.exact) / engine.seconds) /
                    (static_cast<double>(theirsCheck.exact) / tsk.seconds));
    if (withBefore) {
        const auto beforeCheck = SmallFilesImages::CheckTree(beforeOut, count);
        Row("velmora-probe (VELMORA_BEFORE_BUILD)", earlier, static_cast<double>(beforeCheck.exact));
        // Below 1 means this build was faster: 2.0 s against 2.5 s prints 0.80.
        std::printf("    %llu byte-exact, %llu wrong; this build's time against it: %.2f\n",
                    static_cast<unsigned long long>(beforeCheck.exact),
                    static_cast<unsigned long long>(beforeCheck.wrong), engine.seconds / earlier.seconds);
        fs::remove_all(beforeOut);
    }
    fs::remove(image);
    fs::remove(lines);
    // Passing needs both exit statuses, a nonempty scan, and every asked file back byte-exact with
    // none wrong; tsk's counts and the other build's results do not affect it.
    const bool ok = engine.ok && tsk.ok && asked > 0 && oursCheck.exact == asked && oursCheck.wrong == 0;
    return ok ? 0 : 1;
}

int LargeFile(const std::string& probe, const fs::path& folder, uint64_t size)
{
    if (!Run("command -v mkfs.fat >/dev/null && command -v mcopy >/dev/null")) {
        std::printf("large file: skipped (needs mkfs.fat and mcopy)\n");
        return 0;
    }
    const fs::path image = folder / "large.img";
    const fs::path big = folder / "big.bin";
    fs::remove(image);
    // One chain, stopped by the first failing step: size random bytes, an image of the file's MiB
    // plus 512 (1024 MiB gives 1536M), FAT32 with 8 sectors per cluster, and the file copied to
    // its root.
    if (!Run("head -c " + std::to_string(size) + " /dev/urandom > " + Quote(big) + " && truncate -s " +
             std::to_string((size >> 20) + 512) + "M " + Quote(image) + " && mkfs.fat -F 32 -s 8 " + Quote(image) +
             " > /dev/null && mcopy -i " + Quote(image) + " " + Quote(big) + " ::/big.bin")) {
        std::fprintf(stderr, "large file: the FAT32 image could not be made\n");
        return 1;
    }
    Run("cat " + Quote(image) + " > /dev/null"); // into the page cache, for both
    const fs::path lines = folder / "large.jsonl";
    // A limit of 1 keeps only the first matching line.
    if (FoundLines(probe, image, lines, 1, BigFile) != 1) {
        std::fprintf(stderr, "large file: the probe's scan did not find big.bin\n");
        return 1;
    }
    std::string text;
    std::getline(std::ifstream(lines), text);
    // The line kept by FoundLines already parsed as an object, so parse does not throw; a missing
    // runs field reads as null, whose size 0 takes the skip branch.
    const auto runs = nlohmann::json::parse(text)["runs"];
    if (runs.size() != 1) {
        std::printf("large file: skipped (big.bin was not written in one piece)\n");
        return 0;
    }
    // The first value of the single run is taken as the file's byte offset in the image, where dd
    // starts.
    const uint64_t offset = runs[0][0].get<uint64_t>();

    const fs::path out = folder / "probe-out";
    const fs::path ddOut = folder / "dd.bin";
    const std::string ours = ProbeEnvironment(image) + Quote(probe) + " recover --out " + Quote(out) + " < " +
                             Quote(lines) + " > /dev/null 2>&1";
    // skip_bytes and count_bytes make skip and count byte counts despite bs=1M, so dd copies
    // exactly the file's bytes.
    const std::string theirs = "dd if=" + Quote(image) + " of=" + Quote(ddOut) + " bs=1M iflag=skip_bytes,count_bytes skip=" +
                               std::to_string(offset) + " count=" + std::to_string(size) + " status=none";
    BenchSupport::Best engine, dd;
    for (int round = 0; round < 3; ++round) {
        fs::remove_all(out);
        BenchSupport::Flush();
        engine.Add(BenchSupport::TimeCommand(ours));
        fs::remove(ddOut);
        BenchSupport::Flush();
        dd.Add(BenchSupport::TimeCommand(theirs));
    }
    // The probe's copy is located with a case-insensitive find and the first match is compared;
    // both copies must equal the source.
    const bool same = Run("cmp -s " + Quote(big) + " \"$(find " + Quote(out) + " -type f -iname big.bin | head -1)\"") &&
                      Run("cmp -s " + Quote(big) + " " + Quote(ddOut));
    const double mib = static_cast<double>(size) / (1 << 20);
    std::printf("large file: %.0f MiB contiguous on FAT32, page-cached image, target %s\n", mib, folder.c_str());
    std::printf("  processes exec'd and timed whole, best of 3 alternating rounds after a sync\n");
    std::printf("  velmora-probe recover: %.3f s, %.0f MiB/s%s\n", engine.seconds, mib / engine.seconds,
                engine.ok ? "" : "  FAILED (exit status)");
    std::printf("  dd bs=1M:              %.3f s, %.0f MiB/s%s\n", dd.seconds, mib / dd.seconds,
                dd.ok ? "" : "  FAILED (exit status)");
    // Above 1 means the probe was faster: dd at 0.5 s against the probe at 0.4 s prints 1.25.
    std::printf("  throughput against dd: %.2f; both byte-exact: %s\n", dd.seconds / engine.seconds, same ? "yes" : "NO");
    for (const auto& path : {out, ddOut, big, image, lines})
        fs::remove_all(path);
    return engine.ok && dd.ok && same ? 0 : 1;
}

}

int main(int argc, char** argv)
{
    const BenchSupport::Arguments arguments(
        argc, argv, "velmora-bench-recover [folder [MiB of the big file [small files [files recovered]]]]");
    const fs::path folder = arguments.Text(1, (fs::temp_directory_path() / "velmora-bench").string());
    // The argument is in MiB: the default 1024 becomes 1073741824 bytes.
    const uint64_t size = arguments.Count(2, 1024) << 20;
    const uint64_t count = arguments.Count(3, 100000);
    const uint64_t recovered = arguments.Count(4, 20000);
    // The probe is looked for in a tools folder next to the folder holding this program.
    const std::string probe = (fs::path(argv[0]).parent_path() / ".." / "tools" / "velmora-probe").string();
    fs::create_directories(folder);
    const int small = SmallFiles(probe, folder, count, recovered);
    const int large = LargeFile(probe, folder, size);
    // The large-file half runs even after a small-files failure, and that failure's status is then
    // the one returned.
    return small != 0 ? small : large;
}
