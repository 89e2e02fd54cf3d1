#pragma once
// CRC-32 (reflected 0xEDB88320, inverted in and out), as GPT headers and 7z
// archives keep it. Header-only: the carving parsers, which build alone for
// the fuzzers, use it too.
#include <array>
#include <cstdint>
#include <span>

namespace Utils {

inline uint32_t Crc32(std::span<const uint8_t> bytes)
{
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t byte : bytes)
        crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

}
