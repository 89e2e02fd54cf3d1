#pragma once
// CRC-32 (reflected 0xEDB88320, inverted in and out), as GPT headers keep it.
// The carving parsers hold their own: they build alone, below no other folder.
#include <cstdint>
#include <span>

namespace Utils {

uint32_t Crc32(std::span<const uint8_t> bytes);

}
