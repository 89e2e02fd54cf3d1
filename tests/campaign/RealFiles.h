#pragma once
// Real files of the types the carver and the rules key on, made by the real
// tools (ImageMagick, Ghostscript, zip: the carving fixtures), for the seeds.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Campaign {

// The fixtures of those leaf names ("jpg.jpg", "png.png", "pdf.pdf", "zip.zip"),
// as (leaf, bytes); fewer where the fixtures could not be made.
std::vector<std::pair<std::string, std::vector<uint8_t>>> RealFiles(const std::vector<std::string>& leaves);

}
