#pragma once
// What the Sleuth Kit still reads of a mutated image: tsk_recover of each
// volume the seed's live files lie in, compared with the files as written.
#include "campaign/Seed.h"

#include <string>
#include <vector>

namespace Campaign {

// Per seed file: live, and tsk_recover wrote it under its path with exactly
// its bytes. work is a scratch folder.
std::vector<bool> PeerExact(const Seed& seed, const std::string& image, const std::string& work);

}
