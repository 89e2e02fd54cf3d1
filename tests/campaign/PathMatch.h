#pragma once
// Which written file a recovered file's or a scan line's path names. FAT
// names ignore case; a deleted FAT32 short entry lost its first letter to
// the deleted mark; a file whose folders were lost keeps its leaf.
#include "campaign/Seed.h"

#include <string>

namespace Campaign {

std::string Lower(std::string text);
// A scan line's path in the form the seed keeps: "/" between names, no leading "./" or "/".
std::string PlainPath(std::string path);
// The seed file path names (one of them, where two volumes hold the same), or null.
const SeedFile* Named(const Seed& seed, const std::string& path);
// Whether path is file's path at its end (or is it).
bool UnderPath(const std::string& path, const std::string& file);

}
