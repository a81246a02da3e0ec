// The data folder's lock: one holder at a time (also inside one process), the holder named to
// the one refused, released by the kernel when the holding process is killed, and a lock file
// that is a link or a FIFO refused without following or blocking.
#include "engine/platform/DataFolderLock.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "TestFolder.h"
#include "support/ChildProcess.h"

using engine::DataFolderLock;
using enginetest::ReadFile;
using enginetest::TestFolder;
namespace fs = std::filesystem;

namespace {

constexpr const char* kChildFolderVariable = "SNOWPAINT_LOCK_CHILD_FOLDER";

}  // namespace

// The child's body: take the folder, tell the parent, wait to be killed.
TEST(DataFolderLockChild, HoldsTheFolder) {
    const char* folder = std::getenv(kChildFolderVariable);
    if (folder == nullptr) GTEST_SKIP() << "runs only as the child of the lock tests";
    DataFolderLock lock;
    if (lock.Acquire(folder) != DataFolderLock::Status::Acquired) std::exit(3);
    testsupport::ChildProcess::SignalParent();
    while (true) pause();
}

TEST(DataFolderLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    TestFolder folder;
    DataFolderLock first;
    DataFolderLock second;
    ASSERT_EQ(first.Acquire(folder.Path()), DataFolderLock::Status::Acquired) << first.Message();
    EXPECT_TRUE(first.Held());
    EXPECT_EQ(ReadFile(folder / DataFolderLock::kFileName), std::to_string(::getpid()) + "\n");

    EXPECT_EQ(second.Acquire(folder.Path()), DataFolderLock::Status::HeldElsewhere);
    EXPECT_FALSE(second.Held());
    EXPECT_EQ(second.HolderProcess(), ::getpid());
    EXPECT_NE(second.Message().find(folder.Path().string()), std::string::npos) << second.Message();

    first.Release();
    EXPECT_FALSE(first.Held());
    EXPECT_EQ(second.Acquire(folder.Path()), DataFolderLock::Status::Acquired) << second.Message();
}

TEST(DataFolderLock, AKilledHolderLeavesTheFolderFree) {
    TestFolder folder;
    testsupport::ChildProcess child("DataFolderLockChild.HoldsTheFolder",
                                    {std::string(kChildFolderVariable) + "=" + folder.Path().string()});
    ASSERT_TRUE(child.WaitForSignal(std::chrono::seconds(30))) << "the child did not take the lock";
    DataFolderLock lock;
    EXPECT_EQ(lock.Acquire(folder.Path()), DataFolderLock::Status::HeldElsewhere);
    EXPECT_EQ(lock.HolderProcess(), child.Pid());
    child.Kill();
    EXPECT_TRUE(WIFSIGNALED(child.Wait()));
    // The lock file is still there, with the dead holder's id; the kernel has dropped the lock.
    EXPECT_TRUE(fs::exists(folder / DataFolderLock::kFileName));
    EXPECT_EQ(lock.Acquire(folder.Path()), DataFolderLock::Status::Acquired) << lock.Message();
}

TEST(DataFolderLock, ALockFileThatIsALinkOrAFifoIsRefused) {
    TestFolder folder;
    const fs::path lockFile = folder / DataFolderLock::kFileName;
    const fs::path outside = folder / "outside" / "created-here";
    fs::create_directory(folder / "outside");
    fs::create_symlink(outside, lockFile);
    DataFolderLock lock;
    EXPECT_EQ(lock.Acquire(folder.Path()), DataFolderLock::Status::Failed);
    EXPECT_NE(lock.Message().find("link"), std::string::npos) << lock.Message();
    EXPECT_FALSE(fs::exists(outside));

    fs::remove(lockFile);
    ASSERT_EQ(::mkfifo(lockFile.c_str(), 0600), 0);
    EXPECT_EQ(lock.Acquire(folder.Path()), DataFolderLock::Status::Failed);
    EXPECT_FALSE(lock.Held());
}
