#include "Platform/Linux/InvokingUser.h"
#include "support/OtherUser.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <linux/fs.h>
#include <pwd.h>
#include <sys/ioctl.h>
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

// Sets or clears a file's immutable flag (even root may not chown it while set).
bool SetImmutable(const fs::path& path, bool on)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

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

// A tree in a scratch folder given to nobody by this root process.
class InvokingUserTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string skip;
        account = ForNobodyAsRoot("needs root to give files away", &skip);
        if (!skip.empty())
            SKIP_FOR_MISSING(skip);
        ASSERT_TRUE(account);
    }

    std::optional<Platform::UserAccount> account;
    SharedScratch scratch;
    const fs::path tree = scratch.path / "Ostrel_export";
};

TEST_F(InvokingUserTree, GoesToTheUserWithoutFollowingLinks)
{
    const fs::path outside = scratch.path / "outside.txt";
    std::ofstream(outside) << "root's own";
    fs::create_directories(tree / "a" / "b");
    std::ofstream(tree / "a" / "b" / "photo.jpg") << "data";
    std::ofstream(tree / "top.txt") << "data";
    fs::create_symlink(outside, tree / "a" / "link");
    fs::create_directory_symlink(scratch.path, tree / "dirlink");

    EXPECT_TRUE(Platform::GiveTreeTo(tree.string(), *account));
    for (const fs::path& given : {tree, tree / "a", tree / "a" / "b", tree / "a" / "b" / "photo.jpg", tree / "top.txt",
                                  tree / "a" / "link", tree / "dirlink"})
        EXPECT_EQ(OwnerOf(given), account->uid) << given;
    // What the links point at stays root's.
    EXPECT_EQ(OwnerOf(outside), 0u);
    EXPECT_EQ(OwnerOf(scratch.path), 0u);
}

// An entry that cannot be given away is counted, and the others are given all the same.
TEST_F(InvokingUserTree, CountsWhatStaysRoots)
{
    fs::create_directories(tree / "a");
    std::ofstream(tree / "a" / "kept.jpg") << "data";
    std::ofstream(tree / "a" / "given.jpg") << "data";
    if (!SetImmutable(tree / "a" / "kept.jpg", true))
        SKIP_FOR_MISSING("a file system with the immutable flag under /tmp");
    std::size_t kept = 99;
    const bool all = Platform::GiveTreeTo(tree.string(), *account, &kept);
    EXPECT_TRUE(SetImmutable(tree / "a" / "kept.jpg", false));
    EXPECT_FALSE(all);
    EXPECT_EQ(kept, 1u);
    EXPECT_EQ(OwnerOf(tree / "a" / "kept.jpg"), 0u);
    for (const fs::path& given : {tree, tree / "a", tree / "a" / "given.jpg"})
        EXPECT_EQ(OwnerOf(given), account->uid) << given;

    // A tree that is gone counts as one entry kept.
    EXPECT_FALSE(Platform::GiveTreeTo((scratch.path / "missing").string(), *account, &kept));
    EXPECT_EQ(kept, 1u);
    EXPECT_TRUE(Platform::GiveTreeTo(tree.string(), *account, &kept));
    EXPECT_EQ(kept, 0u);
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
        EXPECT_TRUE(fs::is_empty(folder)) << c.name << ": the probe file was left behind";
    }
    EXPECT_EQ(Platform::CreateErrorAs((scratch.path / "missing").string(), *account), ENOENT);
}
