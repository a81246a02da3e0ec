// Data files: whatever sits under a data file's name (a FIFO, a device, a folder, a link to a
// file elsewhere, too many bytes) is refused without blocking, writes never pass through a link,
// and temporary files are created exclusively under unique names.
#include "engine/platform/DataFile.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "TestFolder.h"

using engine::DataFile;
using enginetest::ReadFile;
using enginetest::TestFolder;
using enginetest::WriteFile;
namespace fs = std::filesystem;

namespace {

// Binds a Unix socket at the path (the socket itself is closed; its file stays).
void PlantSocket(const fs::path& file) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must be strictly shorter than the array, which leaves room for a terminating zero.
    // The structure was zeroed when it was declared, so that zero is already in place after the
    // copy.
    ASSERT_LT(file.string().size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, file.c_str(), file.string().size());
    // Binding is what creates the file. EXPECT is used here and not ASSERT, because ASSERT would
    // return at once and skip the close below.
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// Something planted under a data file's name.
struct Planted {
    const char* label;
    // Receives the path to occupy and a second path that can serve as the target of a link. It
    // returns void, which the ASSERT macros inside the lambdas require.
    std::function<void(const fs::path& file, const fs::path& outside)> plant;
};

// The order matters: the writing test picks the fifo, the folder and the socket by the indexes 0,
// 2 and 4, so new entries belong at the end.
const Planted kSpecialFiles[] = {
    {"fifo", [](const fs::path& file, const fs::path&) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
    {"linkToDevZero", [](const fs::path& file, const fs::path&) { fs::create_symlink("/dev/zero", file); }},
    {"folder", [](const fs::path& file, const fs::path&) { fs::create_directory(file); }},
    {"linkToFolder", [](const fs::path& file, const fs::path& outside) {
         // The target is created first, so this is a link to an existing folder and not a dangling
         // one.
         fs::create_directory(outside);
         fs::create_symlink(outside, file);
     }},
    {"socket", [](const fs::path& file, const fs::path&) { PlantSocket(file); }},
};

}  // namespace

TEST(DataFile, ReadingRefusesAnythingButARegularFileWithoutBlocking) {
    for (const Planted& planted : kSpecialFiles) {
        // A new folder for each case lets them all use the name "data" without colliding.
        TestFolder folder;
        const fs::path file = folder / "data";
        planted.plant(file, folder / "outside");
        // Starting with old contents shows that a refused read empties the buffer and does not
        // leave stale bytes in it.
        std::string bytes = "old";
        std::string error;
        // Opening a fifo for reading normally waits until a writer appears. There is no writer
        // here, so a read that blocked would hang the test.
        EXPECT_EQ(DataFile::Read(file, 1024, bytes, error), DataFile::ReadStatus::NotRegular) << planted.label;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << planted.label << ": " << error;
        EXPECT_TRUE(bytes.empty()) << planted.label;
    }
}

TEST(DataFile, ReadingGivesMissingForNothingAndFollowsALinkToARegularFile) {
    TestFolder folder;
    std::string bytes;
    std::string error;
    // An absent file has its own status, which lets a caller tell a first run from something
    // unusable under the name.
    EXPECT_EQ(DataFile::Read(folder / "none", 1024, bytes, error), DataFile::ReadStatus::Missing);
    WriteFile(folder / "elsewhere", "contents");
    // Reading follows a link as long as it ends at a regular file. Writing is stricter and refuses
    // the link itself, as a later test checks.
    fs::create_symlink(folder / "elsewhere", folder / "data");
    EXPECT_EQ(DataFile::Read(folder / "data", 1024, bytes, error), DataFile::ReadStatus::Read);
    EXPECT_EQ(bytes, "contents");
}

TEST(DataFile, ReadingStopsOneBytePastTheLimit) {
    TestFolder folder;
    const std::string contents(100000, 'x');
    WriteFile(folder / "data", contents);
    std::string bytes;
    std::string error;
    // The limit is inclusive: 100000 bytes pass with a limit of 100000. With 99999 the file is
    // refused as a whole, and no shortened contents are handed back.
    EXPECT_EQ(DataFile::Read(folder / "data", contents.size(), bytes, error), DataFile::ReadStatus::Read);
    EXPECT_EQ(bytes, contents);
    EXPECT_EQ(DataFile::Read(folder / "data", contents.size() - 1, bytes, error), DataFile::ReadStatus::TooLarge);
    EXPECT_TRUE(bytes.empty());
    EXPECT_NE(error.find("more than 99999 bytes"), std::string::npos) << error;
}

TEST(DataFile, WritingRefusesLinksAndSpecialFilesAndLeavesTheOutsideAlone) {
    const Planted planted[] = {
        {"linkToAFile", [](const fs::path& file, const fs::path& outside) {
             WriteFile(outside, "outside");
             fs::create_symlink(outside, file);
         }},
        {"danglingLink", [](const fs::path& file, const fs::path& outside) { fs::create_symlink(outside, file); }},
        {"fifo", kSpecialFiles[0].plant},
        {"folder", kSpecialFiles[2].plant},
        {"socket", kSpecialFiles[4].plant},
    };
    for (const Planted& thing : planted) {
        TestFolder folder;
        const fs::path file = folder / "data";
        const fs::path outside = folder / "outside";
        thing.plant(file, outside);
        // Only the first case creates the outside file. Recording this beforehand lets one check
        // cover both risks: changing an existing target, or creating one through the dangling
        // link.
        const bool outsideExisted = fs::exists(outside);
        // Both modes matter for the fifo: on Linux a plain write-only open waits for a reader,
        // while a read-write open succeeds at once. Neither may return an open descriptor.
        for (int flags : {O_WRONLY | O_APPEND, O_RDWR}) {
            std::string error;
            engine::FileDescriptor out = DataFile::OpenForWriting(file, flags, error);
            EXPECT_FALSE(out.IsOpen()) << thing.label;
            EXPECT_NE(error.find(file.string()), std::string::npos) << thing.label << ": " << error;
        }
        EXPECT_EQ(fs::exists(outside), outsideExisted) << thing.label;
        if (outsideExisted) {
            EXPECT_EQ(ReadFile(outside), "outside") << thing.label;
        }
    }
}

TEST(DataFile, ReplacingALinkReplacesTheLinkNotItsTarget) {
    TestFolder folder;
    WriteFile(folder / "outside", "outside");
    fs::create_symlink(folder / "outside", folder / "data");
    std::string error;
    // The new contents go to a temporary file that is then renamed over the name. A rename acts on
    // the link itself, so the file it points to is not touched.
    ASSERT_TRUE(DataFile::Replace(folder / "data", "new", error)) << error;
    EXPECT_FALSE(fs::is_symlink(folder / "data"));
    EXPECT_EQ(ReadFile(folder / "data"), "new");
    EXPECT_EQ(ReadFile(folder / "outside"), "outside");
    // After a successful replace the temporary has become the data file, so no name containing
    // ".tmp-" may be left in the folder.
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST(DataFile, TemporaryFilesAreNewUniqueAndNamedForTheirWriter) {
    TestFolder folder;
    const fs::path file = folder / "data";
    fs::path first;
    fs::path second;
    std::string error;
    // Both descriptors are held open together for the same data file, so the second call cannot
    // reuse the first name and has to find another.
    engine::FileDescriptor a = DataFile::CreateTemporary(file, first, error);
    engine::FileDescriptor b = DataFile::CreateTemporary(file, second, error);
    ASSERT_TRUE(a.IsOpen() && b.IsOpen()) << error;
    EXPECT_NE(first, second);
    // The process id in the name keeps two running processes apart; what follows the last dash
    // tells files of the same process apart.
    const std::string prefix = file.string() + ".tmp-" + std::to_string(::getpid()) + "-";
    EXPECT_EQ(first.string().rfind(prefix, 0), 0u) << first;
    EXPECT_EQ(second.string().rfind(prefix, 0), 0u) << second;
    EXPECT_TRUE(fs::is_regular_file(first));
}

TEST(DataFile, AFailedReplaceLeavesTheOldFileAndNoTemporary) {
    TestFolder folder;
    WriteFile(folder / "data", "old");
    // The target is a folder, so the failure comes late, at the rename, when there is already a
    // temporary file to clean up.
    fs::create_directory(folder / "data.blocked");
    std::string error;
    // A folder cannot be replaced by a file: the rename fails after the temporary was written.
    EXPECT_FALSE(DataFile::Replace(folder / "data.blocked", "new", error));
    // The message has to name the target, so that a user can see which file could not be written.
    EXPECT_NE(error.find("data.blocked"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(folder / "data"), "old");
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}
