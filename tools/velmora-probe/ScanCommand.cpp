// velmora-probe scan: runs a scan through the exported interface and prints
// every callback event as one JSON line. Exit code 0 after a clean scan, the
// first failure's result code after a ScanFailed.
#include "Commands.h"
#include "EngineLog.h"
#include "EventJson.h"

#include "Velmora/VelmoraExports.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>

namespace {

// Volumes are (disk, volume) pairs in the order given. A value of -1 in pauseAfter or stopAfter
// means no pause or stop was asked for.
struct ScanOptions {
    std::vector<std::pair<int, int>> volumes;
    std::string path;
    bool hasPath = false;
    bool recycleBin = false;
    long pauseAfter = -1;
    long stopAfter = -1;
};

const char* usage =
    "usage: velmora-probe scan --disk D --volume V [--disk D --volume V ...] [--path P | --recycle-bin]"
    " [--pause-after N] [--stop-after N]";

// stol throws on no digits or on overflow. Trailing text or a negative value is refused too: "12x"
// uses 2 of its 3 characters.
long Number(const std::string& text)
{
    size_t used = 0;
    long value = std::stol(text, &used);
    if (used != text.size() || value < 0)
        throw std::invalid_argument(text);
    return value;
}

bool Parse(const Arguments& args, ScanOptions& options)
{
    int disk = -1;
    // The disk from a --disk stays pending until the next --volume takes it, then resets. So
    // "--disk 0 --volume 1 --volume 2" fails at the second --volume.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--recycle-bin") {
            options.recycleBin = true;
            continue;
        }
        // Every option but --recycle-bin needs a value after it.
        if (i + 1 >= args.size())
            return false;
        const std::string& value = args[++i];
        try {
            if (arg == "--disk") {
                disk = static_cast<int>(Number(value));
            } else if (arg == "--volume") {
                if (disk < 0)
                    return false;
                options.volumes.emplace_back(disk, static_cast<int>(Number(value)));
                disk = -1;
            } else if (arg == "--path") {
                options.path = value;
                options.hasPath = true;
            } else if (arg == "--pause-after") {
                options.pauseAfter = Number(value);
            } else if (arg == "--stop-after") {
                options.stopAfter = Number(value);
            } else {
                return false;
            }
        } catch (const std::exception&) {
            return false;
        }
    }
    // The parse fails on a --disk left without a --volume, on no volume at all, or on --path given
    // together with --recycle-bin.
    return disk < 0 && !options.volumes.empty() && !(options.hasPath && options.recycleBin);
}

// Pauses, resumes and stops the scan from its own thread when the event
// count reaches the requested numbers. The event that reaches a number waits
// until its flag is set, so a scan shorter than the reaction time cannot end
// before the pause or stop was ever asked for.
class Controller {
public:
    // A pause or stop that was not requested starts as already done, so neither Run nor OnEvent
    // waits for it.
    Controller(const ScanOptions& options)
        : pauseAfter(options.pauseAfter), stopAfter(options.stopAfter), paused(pauseAfter < 0), stopped(stopAfter < 0)
    {
    }

    void Attach(DataRecoveryMulti* object)
    {
        engine = object;
        worker = std::thread([this] { Run(); });
    }

    void OnEvent()
    {
        // Events arrive on engine threads, so the count is atomic. Only the event whose count
        // equals a threshold blocks.
        const long count = ++events;
        if (count != pauseAfter && count != stopAfter)
            return;
        std::unique_lock lock(mutex);
        wake.notify_all();
        // With pauseAfter and stopAfter both 5, the fifth event waits until both the pause and the
        // stop are done, or until Finish.
        acted.wait(lock, [&] { return finished || ((count != pauseAfter || paused) && (count != stopAfter || stopped)); });
    }

    void Finish()
    {
        {
            std::lock_guard lock(mutex);
            finished = true;
        }
        wake.notify_all();
        if (worker.joinable())
            worker.join();
    }

private:
    void Run()
    {
        std::unique_lock lock(mutex);
        // Run loops until both actions are done or Finish is called.
        while (!finished && !(paused && stopped)) {
            wake.wait(lock, [&] {
                return finished || (!paused && events >= pauseAfter) || (!stopped && events >= stopAfter);
            });
            if (finished)
                break;
            if (!paused && events >= pauseAfter) {
                // The mutex is released around each engine call so that event callbacks can still
                // reach OnEvent meanwhile.
                lock.unlock();
                std::fprintf(stderr, "velmora-probe: pause after %ld events\n", pauseAfter);
                engine->Pause(0);
                lock.lock();
                // paused is set only after Pause returns; acted then releases the event waiting
                // for it. The scan stays paused for 300 ms before SetRun.
                paused = true;
                acted.notify_all();
                lock.unlock();
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                std::fprintf(stderr, "velmora-probe: resume\n");
                engine->SetRun(0);
                lock.lock();
            }
            if (!stopped && events >= stopAfter) {
                lock.unlock();
                std::fprintf(stderr, "velmora-probe: stop after %ld events\n", stopAfter);
                engine->SetStop(0);
                lock.lock();
                stopped = true;
                acted.notify_all();
            }
        }
    }

    long pauseAfter;
    long stopAfter;
    bool paused;
    bool stopped;
    std::atomic<long> events{0};
    DataRecoveryMulti* engine = nullptr;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable acted;
    bool finished = false;
    std::thread worker;
};

}

int RunScan(const Arguments& args)
{
    ScanOptions options;
    if (!Parse(args, options))
        return Fail(usage, 2);

    const auto listed = GetLocalDiskAndVolumeInfo();
    std::vector<DiskAndVolumeInfo> selected;
    for (const auto& [disk, volume] : options.volumes) {
        bool found = false;
        for (const auto& record : listed) {
            if (record.diskIndex == disk && record.volIndex == volume) {
                selected.push_back(record);
                found = true;
                break;
            }
        }
        if (!found)
            return Fail("no volume " + std::to_string(volume) + " on disk " + std::to_string(disk), 2);
    }

    // The log is opened before the engine is created, so the whole run is logged there.
    const std::string engineLog = OpenEngineLog();
    Controller controller(options);
    std::mutex printMutex;
    int firstFailure = 0;
    // "t" lets phases of a scan be timed from outside: seconds since the scan call, to the millisecond.
    const auto began = std::chrono::steady_clock::now();
    // Callbacks may come from engine threads; printMutex keeps each line whole and firstFailure
    // consistent.
    auto callback = [&](const DataRecoveryInfo& info) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
        {
            std::lock_guard lock(printMutex);
            const double t = static_cast<double>(elapsed.count()) / 1000.0;
            const bool file = info.kind == NtfsFile || info.kind == Fat32File || info.kind == ExFatFile ||
                              info.kind == CarvedFile;
            if (file) {
                std::printf("%s\n", FoundFileLine(info, t).c_str());
            } else {
                auto line = EventToJson(info);
                line["t"] = t;
                std::printf("%s\n", JsonLine(line).c_str());
            }
            // Found files can come by the hundred thousand: a write per line would
            // cost more than the scan; every other event is pushed out at once.
            if (!file)
                std::fflush(stdout);
            // Only the first ScanFailed counts. One with errorCode 0 still exits nonzero, with
            // code 17.
            if (info.kind == ScanFailed && firstFailure == 0)
                firstFailure = info.errorCode != 0 ? info.errorCode : 17;
        }
        // OnEvent may block, so it is called outside printMutex; other events can still print
        // meanwhile.
        controller.OnEvent();
    };

    DataRecoveryMulti* engine = CreateDataRecovery(selected, callback);
    if (!engine)
        return Fail("CreateDataRecovery failed", 1);
    controller.Attach(engine);
    if (options.hasPath) {
        std::vector<ScanPathInfo> rows;
        for (const auto& record : selected)
            rows.push_back({record.diskIndex, record.volIndex, options.path});
        engine->Start(rows);
    } else if (options.recycleBin) {
        engine->ScanRecycleBin();
    } else {
        engine->Start();
    }
    // The controller thread is joined before the engine is released, so no Pause, SetRun or
    // SetStop reaches a released engine.
    controller.Finish();
    ReleaseDataRecovery(engine);
    std::lock_guard lock(printMutex);
    // No DamageRules line appears when no log was requested or when it could not be read.
    // Otherwise each rule line is printed, then their count.
    if (const auto rules = engineLog.empty() ? std::nullopt : DamageRuleLines(engineLog)) {
        for (const auto& rule : *rules)
            std::printf("%s\n", JsonLine(rule).c_str());
        std::printf("%s\n", JsonLine({{"kind", "DamageRules"}, {"fired", rules->size()}}).c_str());
    }
    return firstFailure;
}
