#pragma once
// Progress shown a few times a second, not once per step: each emission wakes
// the window's thread, and a run of small files would spend as long on those
// wake-ups as on the files.
#include <chrono>

class ProgressPace {
public:
    // True for a step to show: the first, a forced one, or the first a pace after the last shown.
    bool due(bool force = false)
    {
        const auto now = std::chrono::steady_clock::now();
        if (shownAny && !force && now - last < interval)
            return false;
        shownAny = true;
        last = now;
        return true;
    }

private:
    static constexpr std::chrono::milliseconds interval{200};
    bool shownAny = false;
    std::chrono::steady_clock::time_point last{};
};
