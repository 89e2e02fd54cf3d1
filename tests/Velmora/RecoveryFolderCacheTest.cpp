// Files of one folder recovered one after another: the folder is looked at once,
// and when it goes or turns into a file between two files, it is made again
// (a file in its way moved aside), never written through.
#include "Velmora/DataRecoveryMultiImpl.h"
#include "Velmora/RecoveryFixture.h"
#include "Velmora/VelmoraContainer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace RecoveryFixture;

namespace {

// Two files of X:\DCIM on a volume of random bytes, recovered below out.
struct TwoFilesOfOneFolder {
    TestSupport::TempDir dir;
    std::string image = dir / "volume.img";
    fs::path out = dir / "out";
    FoundFile first{Fat32File, "X:\\DCIM\\a.jpg", {{0, 4096}}, 4096};
    FoundFile second{Fat32File, "X:\\DCIM\\b.jpg", {{4096, 4096}}, 4096};
    std::unique_ptr<DataRecoveryMultiImpl> engine;
    DiskAndVolumeInfo volume;

    TwoFilesOfOneFolder()
    {
        WriteRandom(image, 64 * 1024);
        volume = RegisterImage(image, "FAT32");
        engine = std::make_unique<DataRecoveryMultiImpl>(std::vector{volume}, [](const DataRecoveryInfo&) {});
    }
    std::string SecondsBytes() const { return ReadFile(image).substr(4096, 4096); }
    uint64_t FolderChecks() const { return engine->FindContainer(volume.diskIndex, volume.volIndex)->FolderChainChecks(); }
};

}

TEST(RecoveryFolders, FilesOfOneFolderInARowLookAtItsChainOnce)
{
    TwoFilesOfOneFolder v;
    FoundFile third{Fat32File, "X:\\DCIM\\c.jpg", {{8192, 4096}}, 4096};
    FoundFile elsewhere{Fat32File, "X:\\Docs\\d.txt", {{12288, 4096}}, 4096};
    ASSERT_EQ(v.engine->RecoverData(v.out, v.first.record), 0);
    ASSERT_EQ(v.engine->RecoverData(v.out, v.second.record), 0);
    ASSERT_EQ(v.engine->RecoverData(v.out, std::vector{third.record}), 0);
    EXPECT_EQ(v.FolderChecks(), 1u) << "one look for three files of X/DCIM";
    // Another folder is a look of its own; back to the first, it is still known
    // (recoveries side by side each keep their folder).
    ASSERT_EQ(v.engine->RecoverData(v.out, std::vector{elsewhere.record, v.first.record}), 0);
    EXPECT_EQ(v.FolderChecks(), 2u);
    EXPECT_EQ(ReadFile(v.out / "X" / "DCIM" / "c.jpg"), ReadFile(v.image).substr(8192, 4096));
    EXPECT_EQ(ReadFile(v.out / "X" / "Docs" / "d.txt"), ReadFile(v.image).substr(12288, 4096));
}

TEST(RecoveryFolders, AFolderThatWentOrTurnedIntoAFileIsMadeAgain)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path& folder)> change;
        const char* asideName; // what stands beside the folder afterwards, or nullptr
    };
    const Case cases[] = {
        {"folder removed", [](const fs::path& folder) { fs::remove_all(folder); }, nullptr},
        {"export folder removed", [](const fs::path& folder) { fs::remove_all(folder.parent_path().parent_path()); },
         nullptr},
        {"folder replaced by a file",
         [](const fs::path& folder) {
             fs::remove_all(folder);
             std::ofstream(folder) << "in the way";
         },
         "DCIM_file_1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoFilesOfOneFolder v;
        ASSERT_EQ(v.engine->RecoverData(v.out, v.first.record), 0);
        c.change(v.out / "X" / "DCIM");
        ASSERT_EQ(v.engine->RecoverData(v.out, v.second.record), 0);
        EXPECT_EQ(v.FolderChecks(), 2u) << "the second file's folders are made again";
        EXPECT_TRUE(fs::is_directory(v.out / "X" / "DCIM"));
        EXPECT_EQ(ReadFile(v.out / "X" / "DCIM" / "b.jpg"), v.SecondsBytes());
        if (c.asideName) {
            EXPECT_EQ(ReadFile(v.out / "X" / c.asideName), "in the way");
        }
    }
}

TEST(RecoveryFolders, ATakenNameInTheSameFolderGetsTheNextFreeName)
{
    TwoFilesOfOneFolder v;
    ASSERT_EQ(v.engine->RecoverData(v.out, v.first.record), 0);
    // Put there after the folder was checked: still never overwritten.
    std::ofstream(v.out / "X" / "DCIM" / "b.jpg") << "already here";
    ASSERT_EQ(v.engine->RecoverData(v.out, v.second.record), 0);
    EXPECT_EQ(ReadFile(v.out / "X" / "DCIM" / "b.jpg"), "already here");
    EXPECT_EQ(ReadFile(v.out / "X" / "DCIM" / "b0.jpg"), v.SecondsBytes());
}

// Recoveries side by side (an export's writers): four threads write files of one
// name into one folder, and others into folders of their own. Every file is
// written byte-exact under a name of its own; none is lost or overwritten.
TEST(RecoveryFolders, SideBySideRecoveriesOfOneNameKeepEveryFile)
{
    TwoFilesOfOneFolder v;
    const std::string bytes = ReadFile(v.image);
    constexpr int threads = 4;
    constexpr int perThread = 12;
    std::vector<std::thread> writers;
    std::vector<int> failures(threads, 0);
    for (int t = 0; t < threads; ++t) {
        writers.emplace_back([&, t] {
            for (int k = 0; k < perThread; ++k) {
                const uint64_t block = uint64_t(t * perThread + k) % 16;
                FoundFile same{Fat32File, "X:\\DCIM\\a.jpg", {{block * 4096, 4096}}, 4096};
                FoundFile own{Fat32File, "X:\\T" + std::to_string(t) + "\\f" + std::to_string(k) + ".bin",
                              {{block * 4096, 4096}}, 4096};
                failures[t] += v.engine->RecoverData(v.out, same.record) != 0;
                failures[t] += v.engine->RecoverData(v.out, own.record) != 0;
            }
        });
    }
    for (auto& writer : writers)
        writer.join();
    for (int t = 0; t < threads; ++t)
        EXPECT_EQ(failures[t], 0) << "thread " << t;
    std::map<std::string, int> wanted, found;
    for (int i = 0; i < threads * perThread; ++i)
        ++wanted[bytes.substr(uint64_t(i % 16) * 4096, 4096)];
    for (const auto& entry : fs::directory_iterator(v.out / "X" / "DCIM"))
        ++found[ReadFile(entry.path())];
    EXPECT_EQ(found, wanted);
    EXPECT_TRUE(fs::exists(v.out / "X" / "DCIM" / "a.jpg"));
    for (int t = 0; t < threads; ++t)
        for (int k = 0; k < perThread; ++k)
            EXPECT_EQ(ReadFile(v.out / "X" / ("T" + std::to_string(t)) / ("f" + std::to_string(k) + ".bin")),
                      bytes.substr(uint64_t(t * perThread + k) % 16 * 4096, 4096));
}
