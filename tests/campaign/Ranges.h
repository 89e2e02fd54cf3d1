#pragma once
// Byte ranges of an image: where a file's data lies, which structures name
// it, and what a mutation touched.
#include <cstdint>
#include <vector>

namespace Campaign {

struct Range {
    uint64_t begin = 0;
    uint64_t end = 0; // one past the last byte
};

using Ranges = std::vector<Range>;

inline bool Overlaps(const Range& a, const Range& b)
{
    return a.begin < b.end && b.begin < a.end;
}

inline bool Overlaps(const Ranges& a, const Ranges& b)
{
    for (const auto& x : a)
        for (const auto& y : b)
            if (Overlaps(x, y))
                return true;
    return false;
}

}
