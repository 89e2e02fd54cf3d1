/*
 * Picks, in fixture order, the carving fixtures whose file name is among leaves and reads the
 * bytes of each. A leaf with no fixture is simply missing, and a leaf named twice adds nothing
 * more.
 */
#include "campaign/RealFiles.h"

#include "support/CarvingFixtures.h"

#include <algorithm>
#include <filesystem>

namespace Campaign {

std::vector<std::pair<std::string, std::vector<uint8_t>>> RealFiles(const std::vector<std::string>& leaves)
{
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (const auto& fixture : TestSupport::CarvingFixtures()) {
        const std::string leaf = std::filesystem::path(fixture.file).filename().string();
        if (std::find(leaves.begin(), leaves.end(), leaf) != leaves.end())
            files.push_back({leaf, TestSupport::ReadFileBytes(fixture.file)});
    }
    return files;
}

}
