#pragma once
// One thread stops at a point of its own until another lets it go: the other
// sees it arrive, acts, then releases it. The releasing side must release
// before it waits for the held thread to end (a scope guard does).
#include <condition_variable>
#include <functional>
#include <mutex>

namespace TestSupport {

class Handshake {
public:
    // On the held thread: marks the arrival, then waits for the release.
    void Arrive()
    {
        std::unique_lock lock(mutex);
        arrived = true;
        changed.notify_all();
        changed.wait(lock, [this] { return released; });
    }
    bool Arrived()
    {
        std::lock_guard lock(mutex);
        return arrived;
    }
    // Lets the held thread go, and any later arrival at once.
    void Release()
    {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool arrived = false;
    bool released = false;
};


// Runs its function when it leaves its scope. Declared after the futures of
// threads a test holds (releasing their handshakes, stopping their scans), a
// failed assertion's return lets those threads end instead of leaving the
// futures' ends waiting for them until the test's time limit.
class AtScopeExit {
public:
    explicit AtScopeExit(std::function<void()> run) : run(std::move(run)) {}
    AtScopeExit(const AtScopeExit&) = delete;
    AtScopeExit& operator=(const AtScopeExit&) = delete;
    ~AtScopeExit() { run(); }

private:
    std::function<void()> run;
};

}
