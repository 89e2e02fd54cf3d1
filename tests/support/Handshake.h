#pragma once
// One thread stops at a point of its own until another lets it go: the other
// sees it arrive, acts, then releases it. The releasing side must release
// before it waits for the held thread to end (a scope guard does).
#include <condition_variable>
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

}
