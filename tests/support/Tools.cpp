/*
 * Lets tests run external tools through the shell and ask the running system what it supports.
 * RunCommand is the core: it runs a command through popen, collects its stdout and turns the wait
 * status into an exit code, and most checks are built on it, with Quote wrapping each argument
 * they pass. The kernel checks read a /proc list first and, only on a miss, load a module with
 * modprobe and read the list again. UnmountFuse needs its steps in order: unmount with retries,
 * wait until no process's command line names the mount point, then flush and detach the loop
 * device.
 */
#include "support/Tools.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

bool HaveTool(const std::string& name)
{
    // command -v is a shell builtin, so this finds any executable on PATH; its output is thrown
    // away and only exit 0 counts.
    return RunCommand("command -v " + Quote(name) + " >/dev/null 2>&1") == 0;
}

bool OpensslLegacyProviderAvailable()
{
    std::string output;
    // Both conditions are needed: openssl can exit 0 and still not report the provider active, and
    // only stdout is searched because stderr is dropped.
    return RunCommand("openssl list -providers -provider legacy 2>/dev/null", &output) == 0 &&
           output.find("status: active") != std::string::npos;
}

bool IsRoot()
{
    // Effective uid, so a setuid run counts as root.
    return ::geteuid() == 0;
}

bool KernelHasFileSystem(const std::string& type)
{
    // A lambda, so the same scan can run before and after modprobe.
    const auto listed = [&type] {
        std::ifstream in("/proc/filesystems");
        std::string line;
        while (std::getline(in, line)) {
            const auto tab = line.rfind('\t');
            // A line reads "nodev\tfuse" or "\text4"; the text after the last tab is the type
            // name, e.g. "fuse". A line without a tab is compared whole.
            if (line.substr(tab == std::string::npos ? 0 : tab + 1) == type)
                return true;
        }
        return false;
    };
    if (listed())
        return true;
    // The list is read again after modprobe succeeds, because a loaded module may add its type to
    // it.
    if (HaveTool("modprobe") && RunCommand("modprobe -q " + Quote(type) + " 2>/dev/null") == 0)
        return listed();
    return false;
}

bool KernelHasDeviceMapper()
{
    const auto listed = [] {
        std::ifstream in("/proc/misc");
        std::string line;
        // Each /proc/misc line is a minor number and then a name, so the name is matched at the
        // end of the line.
        while (std::getline(in, line))
            if (line.size() > 14 && line.compare(line.size() - 13, 13, "device-mapper") == 0)
                return true;
        return false;
    };
    if (listed())
        return true;
    if (HaveTool("modprobe") && RunCommand("modprobe -q dm_mod 2>/dev/null") == 0)
        return listed();
    return false;
}

bool KernelHasLoopPartitions(const std::string& device)
{
    const std::string name = std::filesystem::path(device).filename();
    // For "/dev/loop3" the name is "loop3" and its first partition appears as
    // /sys/class/block/loop3/loop3p1; only that first partition is checked.
    return std::filesystem::exists("/sys/class/block/" + name + "/" + name + "p1");
}

bool NoToolSkips()
{
    const char* value = std::getenv("VELMORA_NO_TOOL_SKIPS");
    // Only the exact text "1" turns skips into failures; unset or any other value, e.g. "true",
    // leaves skips allowed.
    return value && std::string(value) == "1";
}

int RunCommand(const std::string& command, std::string* output)
{
    // popen runs the command through /bin/sh, so redirections and pipelines work; only stdout is
    // captured, so callers add 2>&1 when they want stderr.
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    std::array<char, 4096> chunk{};
    size_t n;
    // The pipe is drained to EOF even when output is null, so the child cannot block on a full
    // pipe while pclose waits for it.
    while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0)
        if (output)
            output->append(chunk.data(), n);
    const int status = ::pclose(pipe);
    // A command killed by a signal gives -1, the same as a popen failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string RunOrFail(const std::string& command)
{
    std::string output;
    // stderr is merged so that a failure message shows it; the output is returned whether or not
    // the command succeeded.
    const int status = RunCommand(command + " 2>&1", &output);
    EXPECT_EQ(status, 0) << command << "\n" << output;
    return output;
}

std::string Quote(const std::string& text)
{
    // Single quotes stop all shell expansion; an embedded quote closes the quoted text, adds an
    // escaped quote and reopens it: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

std::string SourceDir()
{
    return VELMORA_SOURCE_DIR;
}

std::string BinaryDir()
{
    return VELMORA_BINARY_DIR;
}

namespace {
// Reads /proc/PID/cmdline with read(2): the process may end at any moment,
// and then the read fails with ESRCH (or the open with ENOENT). False when the
// process is gone or cannot be read.
bool ReadCmdline(const std::filesystem::path& path, std::string& cmdline)
{
    // O_CLOEXEC keeps this descriptor out of the commands that popen starts.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::array<char, 4096> chunk{};
    bool ok = true;
    // Reads until read returns 0, since a command line can be longer than one chunk.
    for (;;) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n > 0) {
            cmdline.append(chunk.data(), static_cast<size_t>(n));
            continue;
        }
        // A read interrupted by a signal is retried, not treated as a failure.
        if (n < 0 && errno == EINTR)
            continue;
        // Success only on a clean end of file; on any other error the partial text is discarded by
        // the caller.
        ok = n == 0;
        break;
    }
    ::close(fd);
    return ok;
}

bool SomeProcessNames(const std::string& argument)
{
    std::error_code error;
    // The error_code form leaves the loop empty, rather than throwing, when /proc cannot be
    // opened.
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string pid = entry.path().filename();
        // Skips entries such as "self" whose names are not process ids.
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::string cmdline;
        if (!ReadCmdline(entry.path() / "cmdline", cmdline))
            continue;
        size_t start = 0;
        while (start < cmdline.size()) {
            const size_t end = cmdline.find('\0', start);
            // cmdline holds the arguments separated by NULs; each one is compared whole, so
            // "/mnt/x" matches the argument "/mnt/x" but not "/mnt/xy". The last argument may have
            // no NUL after it, which npos covers.
            if (cmdline.compare(start, (end == std::string::npos ? cmdline.size() : end) - start, argument) == 0)
                return true;
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }
    return false;
}

// Whether path is a mount point now (/proc/mounts escapes blanks as octal).
bool IsMountPoint(const std::string& path)
{
    std::error_code error;
    // Symlinks and ".." are resolved so the path matches the form in /proc/mounts; an error is
    // ignored.
    const std::string wanted = std::filesystem::weakly_canonical(path, error).string();
    std::ifstream mounts("/proc/mounts");
    std::string source, point, rest;
    // Each line gives the source, then the mount point; the rest of the line is read only to skip
    // it.
    while (mounts >> source >> point && std::getline(mounts, rest)) {
        std::string decoded;
        for (size_t i = 0; i < point.size(); ++i) {
            if (point[i] == '\\' && i + 3 < point.size()) {
                // A backslash and three octal digits make one byte: "\040" is 32, a space.
                decoded += static_cast<char>(std::stoi(point.substr(i + 1, 3), nullptr, 8));
                i += 3;
            } else {
                decoded += point[i];
            }
        }
        if (decoded == wanted)
            return true;
    }
    return false;
}
}

void UnmountFuse(const std::string& mountPoint, const std::string& loopDevice)
{
    std::string output;
    // A caller may have unmounted it already: nothing to undo then.
    bool unmounted = !IsMountPoint(mountPoint);
    // A mount still busy a moment after its last writer ended: try again, for
    // as long as a loaded machine may take to let it go.
    const auto busyUntil = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!unmounted) {
        output.clear();
        // umount is tried first and fusermount3 -u only when it fails; output keeps the text of
        // the last attempt.
        unmounted = RunCommand("umount " + Quote(mountPoint) + " 2>&1", &output) == 0 ||
                    RunCommand("fusermount3 -u " + Quote(mountPoint) + " 2>&1", &output) == 0;
        if (unmounted || std::chrono::steady_clock::now() >= busyUntil)
            break;
        // 250 ms between tries, until the 60 s limit.
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    if (!unmounted) {
        ADD_FAILURE() << "could not unmount " << mountPoint << ": " << output;
        // Detached all the same, so that no mount outlives the test.
        RunCommand("umount -l " + Quote(mountPoint) + " 2>&1");
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The FUSE daemon carries the mount point among its arguments, so once no process names it,
    // the daemon has ended.
    while (SomeProcessNames(mountPoint)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ADD_FAILURE() << "the FUSE daemon of " << mountPoint << " did not end after umount";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Without a loop device there is nothing to flush or detach.
    if (loopDevice.empty())
        return;
    // The daemon wrote through the loop device's page cache, which reaches the
    // image file only on the device's last close: another process that has it
    // open would leave the file stale for a test that reads it right after.
    output.clear();
    if (RunCommand("blockdev --flushbufs " + Quote(loopDevice) + " 2>&1", &output) != 0)
        ADD_FAILURE() << "blockdev --flushbufs " << loopDevice << " failed: " << output;
    output.clear();
    // Detached only after the flush, so the image file holds the daemon's last writes.
    if (RunCommand("losetup -d " + Quote(loopDevice) + " 2>&1", &output) != 0)
        ADD_FAILURE() << "losetup -d " << loopDevice << " failed: " << output;
}

uint64_t ProcessIoCounter(const std::string& name)
{
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    // Each line reads "rchar: 123", so the key keeps its colon; the loop stops at the first line
    // that does not parse.
    while (io >> key >> value)
        if (key == name + ":")
            return value;
    ADD_FAILURE() << "no " << name << " in /proc/self/io";
    // 0 after the failure, so the caller still gets a value.
    return 0;
}

}
