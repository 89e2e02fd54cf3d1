/*
 * Reruns tzset only when TZ differs from this thread's last look or the clock's second has
 * changed.
 */
#include "Utils/LocalZone.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace Utils {

bool RefreshLocalZone()
{
    thread_local std::optional<std::string> lastZone;
    thread_local time_t lastLook = -1;
    const char* zone = std::getenv("TZ");
    const time_t now = ::time(nullptr);
    // An unset TZ matches only a last look that also found it unset.
    const bool sameZone = zone ? lastZone && *lastZone == zone : !lastZone;
    if (sameZone && now == lastLook)
        return false;
    ::tzset();
    lastZone = zone ? std::optional<std::string>(zone) : std::nullopt;
    lastLook = now;
    return true;
}

}
