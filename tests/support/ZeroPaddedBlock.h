#pragma once
// A unit's first bytes as a test writes them: the given bytes, zeros after.
#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {

inline std::vector<uint8_t> ZeroPaddedBlock(const std::string& bytes, size_t length = 512)
{
    std::vector<uint8_t> block(bytes.begin(), bytes.end());
    if (block.size() < length)
        block.resize(length, 0);
    return block;
}

}
