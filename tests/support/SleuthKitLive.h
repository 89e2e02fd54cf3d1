#pragma once
// The live files of a volume as The Sleuth Kit reads it (fls lists them,
// istat places them): the independent live set the ownership rule
// (OneOwner.h) holds every listed file against.
#include "support/OneOwner.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TestSupport {

// The live regular files of the file system at byte offset of image, their
// runs in bytes from the volume's start (an NTFS file's unnamed data stream
// only; The Sleuth Kit's own virtual files left out). Fails the calling test
// where fls or istat does not read the volume: call it only where the boot
// sector is intact.
std::vector<KnownLiveFile> LiveFilesBySleuthKit(const std::string& image, uint64_t offset = 0);
// The same without a test to fail (the campaign's): none, and why, where a
// tool does not read the volume.
std::optional<std::vector<KnownLiveFile>> ReadLiveFilesBySleuthKit(const std::string& image, uint64_t offset,
                                                                   std::string* why);

}
