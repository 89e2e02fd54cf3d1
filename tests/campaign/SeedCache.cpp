// Seeds are made once per build and kept under the build folder, keyed on
// the makers' sources and the versions of the tools that made them.
#include "campaign/SeedMakers.h"

#include "support/Tools.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <unistd.h>

namespace Campaign {
namespace {

std::string Key()
{
    // Every file whose change changes a seed: the makers, the image helpers
    // they call (with their headers, which hold layouts and defaults too), and
    // the script that makes the real files.
    std::string text;
    for (const char* source :
         {"tests/campaign/FatSeeds.cpp", "tests/campaign/FatVolumeSeed.h", "tests/campaign/NtfsSeed.cpp",
          "tests/campaign/CarvingSeed.cpp", "tests/campaign/DiskSeeds.cpp", "tests/campaign/ReformattedSeed.cpp",
          "tests/campaign/Seed.h", "tests/campaign/SeedStore.cpp", "tests/campaign/AimedMutation.cpp",
          "tests/campaign/AimedNtfs.cpp", "tests/campaign/WindowsExFatSeed.cpp", "tests/campaign/RealFiles.cpp",
          "tests/FAT/CardImages.cpp",
          "tests/FAT/CardLayout.cpp", "tests/FAT/CardLayout.h",
          "tests/FAT/FatImages.cpp", "tests/NTFS/NtfsImage.cpp", "tests/support/TaggedFiles.cpp",
          "tests/support/CarvingFixtures.cpp", "tests/support/DiskImages.cpp", "scripts/make-carving-fixtures.sh"}) {
        const std::string path = TestSupport::SourceDir() + "/" + source;
        const std::string header = path.ends_with(".cpp") ? path.substr(0, path.size() - 4) + ".h" : "";
        for (const std::string& file : {path, header}) {
            std::ifstream in(file, std::ios::binary); // a source without a header adds nothing
            text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    std::string versions;
    TestSupport::RunCommand("dpkg-query -W -f '${Package} ${Version}\\n' dosfstools mtools exfatprogs exfat-fuse "
                            "ntfs-3g fdisk gdisk sleuthkit imagemagick 2>/dev/null; bash " +
                                TestSupport::Quote(TestSupport::SourceDir() + "/scripts/make-carving-fixtures.sh") +
                                " --versions 2>&1",
                            &versions);
    std::ostringstream key;
    key << std::hex << std::hash<std::string>{}(text + versions);
    return key.str();
}

}

Seed CachedSeed(const std::string& name)
{
    static const std::map<std::string, Seed (*)(const TestSupport::TempDir&)> makers = {
        {"fat32", MakeFat32Seed}, {"fat32-4k", MakeFat32LargeSeed}, {"exfat", MakeExFatSeed}, {"exfat-win", MakeWindowsExFatSeed},
        {"ntfs", MakeNtfsSeed},   {"carving", MakeCarvingSeed}, {"gpt", MakeGptSeed},
        {"wiped", MakeWipedSeed}, {"reformatted", MakeReformattedSeed}};
    const std::string folder = TestSupport::BinaryDir() + "/campaign-seeds/" + name + "-" + Key();
    if (std::filesystem::exists(folder + "/seed.json"))
        return LoadSeed(folder);
    TestSupport::TempDir scratch;
    Seed seed = makers.at(name)(scratch);
    if (!seed.why.empty() || ::testing::Test::HasFailure())
        return seed;
    // Two campaigns may make one seed at once: each stages its own folder and
    // renames it into place whole, so no one reads a seed half written.
    const std::string staging = folder + ".part-" + std::to_string(::getpid());
    std::filesystem::remove_all(staging);
    std::filesystem::create_directories(staging);
    std::filesystem::copy_file(seed.image, staging + "/disk.img");
    SaveSeed(seed, staging);
    if (std::filesystem::exists(folder) && !std::filesystem::exists(folder + "/seed.json"))
        std::filesystem::remove_all(folder); // left half made by a run that died
    std::error_code taken;
    std::filesystem::rename(staging, folder, taken);
    if (taken)
        std::filesystem::remove_all(staging); // the other campaign's copy is in place
    return LoadSeed(folder);
}

}
