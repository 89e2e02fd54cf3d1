#include "Platform/Linux/InvokingUser.h"
#include "Platform/Linux/ThreadFileIdentity.h"
#include "support/OtherUser.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Platform::InvokingUser;

namespace {

struct passwd* Nobody()
{
    return ::getpwnam("nobody");
}

// The account of nobody as this root process works for them (PKEXEC_UID);
// where that cannot be, why, in skip.
std::optional<Platform::UserAccount> ForNobodyAsRoot(const std::string& rootReason, std::string* skip)
{
    if (!TestSupport::IsRoot()) {
        *skip = rootReason;
        return std::nullopt;
    }
    const struct passwd* nobody = Nobody();
    if (!nobody) {
        *skip = "needs the account nobody";
        return std::nullopt;
    }
    return InvokingUser(std::to_string(nobody->pw_uid).c_str(), 0);
}

uid_t OwnerOf(const fs::path& path)
{
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_uid;
}

// A scratch folder that every user may enter, removed with its contents.
struct SharedScratch {
    fs::path path;
    SharedScratch()
    {
        fs::path base = fs::temp_directory_path();
        if (!TestSupport::ReachableByOthers(base))
            base = "/tmp";
        std::string pattern = (base / "invoking-user-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
        fs::permissions(path, fs::perms(0755));
    }
    ~SharedScratch() { fs::remove_all(path); }
};

}

TEST(InvokingUser, HonouredOnlyForAnExistingUserWhileRoot)
{
    struct passwd* nobody = Nobody();
    if (!nobody)
        SKIP_FOR_MISSING("needs the account nobody");
    const std::string nobodyUid = std::to_string(nobody->pw_uid);
    struct Case {
        std::string text;
        uid_t effective;
        bool honoured;
    };
    const Case cases[] = {
        {nobodyUid, 0, true},
        {nobodyUid, 1000, false},        // a normal user's own variable changes nothing
        {"0", 0, false},                 // root itself
        {"", 0, false},
        {nobodyUid + "x", 0, false},
        {" " + nobodyUid, 0, false},
        {"-1", 0, false},
        {"4294967295", 0, false},
        {"99999999999999999999", 0, false},
        {"4000000123", 0, false},        // no such account
    };
    for (const Case& c : cases) {
        const auto account = InvokingUser(c.text.c_str(), c.effective);
        EXPECT_EQ(account.has_value(), c.honoured) << "'" << c.text << "' as " << c.effective;
        if (account && c.honoured) {
            EXPECT_EQ(account->uid, nobody->pw_uid);
            EXPECT_EQ(account->gid, nobody->pw_gid);
            EXPECT_EQ(account->home, nobody->pw_dir);
        }
    }
    EXPECT_FALSE(InvokingUser(nullptr, 0));
}

// A tree in a scratch folder, written partly by nobody and partly by this root process.
class InvokingUserTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string skip;
        account = ForNobodyAsRoot("needs root to write as another user", &skip);
        if (!skip.empty())
            SKIP_FOR_MISSING(skip);
        ASSERT_TRUE(account);
    }

    std::optional<Platform::UserAccount> account;
    SharedScratch scratch;
    const fs::path tree = scratch.path / "Ostrel_export";
};

// What a thread writes while it acts for the user is theirs from the start; a
// folder they may not write stays shut to it though the process is root, and
// the thread is root's again afterwards. The process's other threads never change.
TEST_F(InvokingUserTree, ThreadWritesAsTheUserAndOnlyWhereTheyMay)
{
    const fs::path closed = scratch.path / "root-only";
    fs::create_directory(closed);
    fs::permissions(closed, fs::perms(0755));
    ASSERT_EQ(::chown(scratch.path.c_str(), account->uid, account->gid), 0);
    std::promise<void> acting;
    std::thread other([&, started = acting.get_future()]() mutable {
        started.wait();
        std::ofstream(closed / "by-root") << "root's";
    });
    {
        Platform::ThreadFileIdentity identity(*account);
        fs::create_directories(tree / "a");
        std::ofstream(tree / "a" / "photo.jpg") << "data";
        EXPECT_EQ(::open((closed / "x").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644), -1);
        EXPECT_EQ(errno, EACCES);
        // Another thread of the process is still root meanwhile.
        acting.set_value();
        other.join();
        {
            Platform::ThreadFileIdentity::Suspended own;
            std::ofstream(closed / "suspended") << "root's";
        }
        EXPECT_EQ(::open((closed / "y").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644), -1);
    }
    std::ofstream(closed / "after") << "root's";
    for (const fs::path& path : {tree, tree / "a", tree / "a" / "photo.jpg"})
        EXPECT_EQ(OwnerOf(path), account->uid) << path;
    for (const char* name : {"by-root", "suspended", "after"})
        EXPECT_EQ(OwnerOf(closed / name), 0u) << name;
    EXPECT_FALSE(fs::exists(closed / "x"));
    EXPECT_FALSE(fs::exists(closed / "y"));
}

// The entries that are not the user's are counted; links are not followed, so
// what they point at counts for nothing.
TEST_F(InvokingUserTree, CountsWhatIsNotTheUsersWithoutFollowingLinks)
{
    const fs::path outside = scratch.path / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "root.txt") << "root's own";
    ASSERT_EQ(::chown(scratch.path.c_str(), account->uid, account->gid), 0);
    {
        Platform::ThreadFileIdentity identity(*account);
        fs::create_directories(tree / "a" / "b");
        std::ofstream(tree / "a" / "b" / "photo.jpg") << "data";
        fs::create_directory_symlink(outside, tree / "a" / "link");
    }
    EXPECT_EQ(Platform::CountNotOwnedBy(tree.string(), *account), 0u);
    std::ofstream(tree / "a" / "b" / "roots.jpg") << "data";
    fs::create_directory(tree / "a" / "rootdir");
    EXPECT_EQ(Platform::CountNotOwnedBy(tree.string(), *account), 2u);
    // A tree that is gone counts as one entry.
    EXPECT_EQ(Platform::CountNotOwnedBy((scratch.path / "missing").string(), *account), 1u);
}

// This process's own probe: the same file, the errno of its create, nothing left behind.
TEST(InvokingUser, CreateErrorOfThisProcess)
{
    SharedScratch scratch;
    std::ofstream(scratch.path / "file") << "data";
    EXPECT_EQ(Platform::CreateError(scratch.path.string()), 0);
    EXPECT_EQ(Platform::CreateError(scratch.path.string() + "/"), 0);
    EXPECT_EQ(Platform::CreateError((scratch.path / "missing").string()), ENOENT);
    EXPECT_EQ(Platform::CreateError((scratch.path / "file").string()), ENOTDIR);
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path), fs::directory_iterator()), 1);
}

TEST(InvokingUser, CreateErrorIsTheUsersOwn)
{
    std::string skip;
    const auto account = ForNobodyAsRoot("needs root to act as another user", &skip);
    if (!skip.empty())
        SKIP_FOR_MISSING(skip);
    ASSERT_TRUE(account);
    SharedScratch scratch;
    struct Case {
        const char* name;
        fs::perms mode;
        int error;
    };
    const Case cases[] = {
        {"roots", fs::perms(0755), EACCES},
        {"shared", fs::perms(01777), 0},
        {"closed", fs::perms(0700), EACCES},
    };
    for (const Case& c : cases) {
        const fs::path folder = scratch.path / c.name;
        fs::create_directory(folder);
        fs::permissions(folder, c.mode);
        EXPECT_EQ(Platform::CreateErrorAs(folder.string(), *account), c.error) << c.name;
        // The mode bits say the same for these plain folders.
        EXPECT_EQ(Platform::MayWriteAs(folder.string(), *account), c.error == 0) << c.name;
        // Listed and entered where others may read and search it.
        EXPECT_EQ(Platform::MayOpenAs(folder.string(), *account), c.mode != fs::perms(0700)) << c.name;
        EXPECT_TRUE(fs::is_empty(folder)) << c.name << ": the probe file was left behind";
    }
    EXPECT_EQ(Platform::CreateErrorAs((scratch.path / "missing").string(), *account), ENOENT);
}
