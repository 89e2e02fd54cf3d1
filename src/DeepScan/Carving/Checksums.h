#pragma once
// The checksums carved formats keep over their own structures (CRC-32: Utils/Crc32.h).
#include <cstdint>
#include <span>

namespace Carving {

// The CRC of an Ogg page (0x04C11DB7 unreflected, no inversion), continued from crc.
uint32_t OggCrc(std::span<const uint8_t> bytes, uint32_t crc = 0);

}
