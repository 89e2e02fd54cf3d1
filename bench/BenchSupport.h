#pragma once
// Small helpers the benchmarks share: a clock, a shell command, a timed command,
// another build to time beside this one, the process's read bytes, and their
// positional arguments.
//
// Ours and the peer are timed alike: each round execs both as processes from
// the same starting point (TimeCommand), with the target removed and the disks
// flushed (sync) before each, alternating, and the best round of each is kept.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace BenchSupport {

inline double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

inline bool Run(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

// One timed run: its wall-clock seconds, whether it ended with exit status 0, and
// the peak resident memory of its largest process.
struct Timed {
    double seconds = 0;
    bool ok = false;
    long peakKiB = 0;
};

// A shell command timed from its start to its end, process start included.
inline Timed TimeCommand(const std::string& command)
{
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0)
        return {Seconds(started), false, 0};
    if (child == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    while (::wait4(child, &status, 0, &usage) < 0)
        if (errno != EINTR)
            return {Seconds(started), false, 0};
    // The shell's waited-for children count in its own peak.
    return {Seconds(started), WIFEXITED(status) && WEXITSTATUS(status) == 0, usage.ru_maxrss};
}

// Best of rounds: each round runs every contestant once, in turn, after a sync.
// The peak memory is the largest of all rounds.
struct Best {
    double seconds = 1e300;
    bool ok = true;
    long peakKiB = 0;
    void Add(const Timed& run)
    {
        seconds = std::min(seconds, run.seconds);
        ok = ok && run.ok;
        peakKiB = std::max(peakKiB, run.peakKiB);
    }
};

inline void Flush()
{
    Run("sync");
}

// The machine's load averages over 1, 5 and 15 minutes, as /proc/loadavg gives them.
inline std::string LoadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// A counter of /proc/self/io ("rchar", "syscr"); 0 where absent.
inline uint64_t ProcessIoCounter(const std::string& name)
{
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value)
        if (key == name + ":")
            return value;
    return 0;
}

// Bytes the process has read through read calls ("rchar" of /proc/self/io).
inline uint64_t ReadCalls()
{
    return ProcessIoCounter("rchar");
}

// Another build timed beside this one in the same run, so a change is measured on the
// same load: VELMORA_BEFORE_BUILD names its build folder (a build of this tree, or a
// copy of its binaries and libraries in the same places).
class BeforeBuild {
public:
    BeforeBuild()
    {
        if (const char* folder = std::getenv("VELMORA_BEFORE_BUILD"); folder && *folder)
            folder_ = folder;
    }

    bool Wanted() const { return !folder_.empty(); }

    // The shell words that run relative (a path inside a build folder) of that build with
    // that build's own libraries, and not this one's (the binaries name theirs as RUNPATH).
    std::string Command(const std::string& relative) const
    {
        return "LD_LIBRARY_PATH='" + folder_ + "':'" + folder_ + "/platform/Tirrane' '" + folder_ + "/" + relative + "'";
    }

    bool Has(const std::string& relative) const { return ::access((folder_ + "/" + relative).c_str(), X_OK) == 0; }

    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
};

// Positional arguments only: one that looks like an option ("--help") or a count that is
// not a whole number prints the usage line and ends the run, instead of becoming a folder
// named "--help" or a count of zero.
class Arguments {
public:
    Arguments(int argc, char** argv, const char* usage) : argc_(argc), argv_(argv), usage_(usage)
    {
        for (int i = 1; i < argc; ++i)
            if (argv[i][0] == '-' || argv[i][0] == '\0')
                Usage();
    }

    bool Has(int index) const { return index < argc_; }

    std::string Text(int index, const std::string& fallback) const
    {
        return Has(index) ? std::string(argv_[index]) : fallback;
    }

    uint64_t Count(int index, uint64_t fallback) const
    {
        if (!Has(index))
            return fallback;
        const std::string_view text(argv_[index]);
        uint64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size())
            Usage();
        return value;
    }

private:
    [[noreturn]] void Usage() const
    {
        std::fprintf(stderr, "usage: %s\n", usage_);
        std::exit(2);
    }

    int argc_;
    char** argv_;
    const char* usage_;
};

}
