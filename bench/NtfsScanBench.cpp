// Times the NTFS structure walk of velmora-probe against fls on one image of
// many small files, both as processes timed whole, and measures the probe's
// memory per found file.
//   velmora-bench-ntfs-scan [folder] [files, default 100000]
// The images (made with mkntfs and an ntfs-3g mount, which needs root and
// /dev/fuse) are kept in the folder and reused by path.
#include "BenchSupport.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs a shell command and gives its exit status, or -1 when the shell did not end by exiting (for
// example, when a signal killed it).
int Run(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// folders of 1,000 small files each.
bool MakeImage(const std::string& path, uint64_t files)
{
    // An existing file at path is taken as a finished image and reused, whatever it holds.
    if (fs::exists(path))
        return true;
    // The image is sized at 64 MiB plus 3 KiB per file, so 100000 files give 364 MiB.
    const uint64_t megabytes = 64 + files * 3 / 1000;
    const std::string mount = path + ".mnt";
    fs::create_directories(mount);
    // The script makes ceil(n/1000) folders d0, d1 and so on, each holding up to 1000 one-byte
    // files. For n = 2500 that is d0 and d1 with 1000 files each and d2 with 500.
    const std::string fill = "python3 -c 'import os,sys\n"
                             "m,n=sys.argv[1],int(sys.argv[2])\n"
                             "for d in range((n+999)//1000):\n"
                             "  os.mkdir(\"%s/d%d\"%(m,d))\n"
                             "  for f in range(min(1000,n-d*1000)): open(\"%s/d%d/f%d.txt\"%(m,d,f),\"w\").write(\"x\")' ";
    // The image is built under path.tmp, so a failed run leaves nothing at path and the next run
    // tries again. The chained && stops at the first failing step, and the fill runs only once the
    // mount worked.
    const bool ok = Run("truncate -s " + std::to_string(megabytes) + "M '" + path + ".tmp' && mkntfs -q -F -Q '" + path +
                        ".tmp' >/dev/null 2>&1 && ntfs-3g '" + path + ".tmp' '" + mount + "'") == 0 &&
                    Run(fill + "'" + mount + "' " + std::to_string(files)) == 0;
    // The unmount runs whether or not the steps worked, so a later run can mount at the same
    // folder.
    Run("umount '" + mount + "'");
    fs::remove(mount);
    if (!ok)
        return false;
    // The rename comes after the unmount, once ntfs-3g has finished writing to the image.
    fs::rename(path + ".tmp", path);
    return true;
}

// structureSeconds stays -1 when no event arrives before the scan leaves its structure phase.
struct ProbeRun {
    double structureSeconds = -1;
    long peakKiB = 0;
    uint64_t files = 0;
};

ProbeRun RunProbe(const std::string& probe, const std::string& image)
{
    ProbeRun result;
    int fds[2];
    if (pipe(fds) != 0)
        return result;
    // The child sends its stdout into the pipe, is scoped by the environment to this one image,
    // and drops its stderr.
    const pid_t child = fork();
    if (child == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        setenv("VELMORA_DISK_IMAGES", image.c_str(), 1);
        setenv("VELMORA_IMAGES_ONLY", "1", 1);
        freopen("/dev/null", "w", stderr);
        execl(probe.c_str(), probe.c_str(), "scan", "--disk", "0", "--volume", "0", nullptr);
        // This is reached only if exec fails. The parent then reads an empty pipe and reports 0
        // files.
        _exit(127);
    }
    // The parent closes its write end so that read returns 0 once the child exits.
    close(fds[1]);
    // Read everything first: a slow reader would hold the probe back on a full pipe.
    std::string text;
    char block[1 << 16];
    for (ssize_t n; (n = read(fds[0], block, sizeof block)) > 0;)
        text.append(block, static_cast<size_t>(n));
    close(fds[0]);
    // structureSeconds ends up as the "t" of the last event before the first RawScanProgress,
    // ScanFailed or ScanFinished.
    bool structurePhase = true;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        // Parsing with exceptions off yields a discarded value for a bad line, which the object
        // check then skips.
        const auto event = nlohmann::json::parse(text.begin() + start, text.begin() + end, nullptr, false);
        start = end + 1;
        if (!event.is_object())
            continue;
        const std::string kind = event.value("kind", "");
        if (kind == "RawScanProgress" || kind == "ScanFailed" || kind == "ScanFinished")
            structurePhase = false;
        if (structurePhase)
            result.structureSeconds = event.value("t", -1.0);
        // NtfsFile events are counted in both phases.
        result.files += kind == "NtfsFile";
    }
    int status = 0;
    struct rusage usage {};
    // wait4 reaps the child and returns its resource usage. On Linux, ru_maxrss is the peak RSS in
    // KiB.
    wait4(child, &status, 0, &usage);
    result.peakKiB = usage.ru_maxrss;
    return result;
}

}

int main(int argc, char** argv)
{
    const BenchSupport::Arguments arguments(argc, argv, "velmora-bench-ntfs-scan [folder [files]]");
    const fs::path folder = arguments.Text(1, (fs::temp_directory_path() / "velmora-bench").string());
    const uint64_t files = arguments.Count(2, 100000);
    const uint64_t fewFiles = 1000;
    fs::create_directories(folder);
    const std::string big = (folder / ("ntfs-" + std::to_string(files) + ".img")).string();
    const std::string small = (folder / ("ntfs-" + std::to_string(fewFiles) + ".img")).string();
    if (!MakeImage(big, files) || !MakeImage(small, fewFiles)) {
        std::fprintf(stderr, "could not make the images (mkntfs, ntfs-3g, root and /dev/fuse are needed)\n");
        return 1;
    }
    const std::string probe = (fs::path(argv[0]).parent_path() / ".." / "tools" / "velmora-probe").string();
    Run("cat '" + big + "' '" + small + "' > /dev/null"); // into the page cache

    // Both walks timed alike: a process each, from its start to its end, best of three
    // alternating rounds; the probe walks the structure from the root as fls does.
    const std::string images = "VELMORA_DISK_IMAGES='" + big + "' VELMORA_IMAGES_ONLY=1 ";
    BenchSupport::Best fls, walk;
    // The rounds alternate fls and the probe, so drift in the machine's load falls on both.
    for (int round = 0; round < 3; ++round) {
        BenchSupport::Flush();
        fls.Add(BenchSupport::TimeCommand("fls -r -p -o 0 '" + big + "' > /dev/null"));
        BenchSupport::Flush();
        walk.Add(BenchSupport::TimeCommand(images + "'" + probe + "' scan --disk 0 --volume 0 --path '\\' > /dev/null 2>&1"));
    }
    // These untimed runs only count the files and measure peak memory.
    const ProbeRun many = RunProbe(probe, big);
    const ProbeRun few = RunProbe(probe, small);

    std::printf("files on the image:            %llu (probe listed %llu)\n", static_cast<unsigned long long>(files),
                static_cast<unsigned long long>(many.files));
    std::printf("processes timed whole, best of 3 alternating rounds\n");
    std::printf("fls -r -p:                     %.3f s%s\n", fls.seconds, fls.ok ? "" : "  FAILED (exit status)");
    std::printf("velmora-probe scan --path \\:  %.3f s%s\n", walk.seconds, walk.ok ? "" : "  FAILED (exit status)");
    std::printf("ratio (target at most 0.5):    %.2f\n", walk.seconds / fls.seconds);
    std::printf("structure phase inside a whole-volume scan (the probe's own \"t\"): %.3f s\n", many.structureSeconds);
    // The per-file memory is the growth in peak RSS between the two images divided by the growth
    // in files, which cancels the fixed cost. For example, 40000 KiB against 15000 KiB at 100000
    // against 1000 files gives 25000 × 1024 / 99000, about 259 B. The divisor falls back to 1 if
    // the big image listed no more files.
    const double perFile = static_cast<double>(many.peakKiB - few.peakKiB) * 1024.0 /
                           static_cast<double>(many.files > few.files ? many.files - few.files : 1);
    std::printf("peak RSS: %ld KiB at %llu files, %ld KiB at %llu files\n", many.peakKiB,
                static_cast<unsigned long long>(many.files), few.peakKiB, static_cast<unsigned long long>(few.files));
    std::printf("memory per found file (target at most 250 B): %.0f B\n", perFile);
    // The exit status is 1 if either timed command failed.
    return fls.ok && walk.ok ? 0 : 1;
}
