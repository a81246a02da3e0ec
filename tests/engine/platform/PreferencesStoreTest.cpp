// The preferences store: kinds and defaults, exact round trips through the file, background
// saving, damaged stores and special files set aside, size limits, unreadable stores kept,
// failed saves reported.
#include "engine/platform/PreferencesStore.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

#include "TestFolder.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/Crc32.h"
#include "engine/platform/Log.h"
#include "engine/platform/PreferencesFile.h"
#include "support/ScopedFilePermissions.h"

using engine::LogLevel;
using engine::PreferenceEntries;
using engine::PreferencesFile;
using engine::PreferencesStore;
using enginetest::ReadFile;
using enginetest::TestFolder;
using enginetest::WriteFile;

namespace {

// Bit pattern of a float, so NaN payloads and signed zeros compare exactly.
uint32_t Bits(float value) {
    // Copying the bytes is the defined way to see them as an integer; reading through a cast
    // pointer would break the aliasing rules.
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The inverse of Bits: 0x3dcccccd, for example, becomes 0.1f.
float FromBits(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Files in the folder whose names start with the prefix.
int CountFilesStartingWith(const std::filesystem::path& folder, const std::string& prefix) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) ++count;
    return count;
}

// The store is one static object for the whole process. Opening it on a new temporary folder
// before each test replaces the entries the previous test left in memory.
class PreferencesStoreTest : public ::testing::Test {
protected:
    void SetUp() override { PreferencesStore::Open(folder.Path()); }
    // The delay belongs to the static store and would outlive the test, so it is set to zero after
    // each one.
    void TearDown() override { PreferencesStore::SetAutoSaveDelay(std::chrono::milliseconds(0)); }
    TestFolder folder;
};

}  // namespace

// 0xCBF43926 is the published check value of CRC-32 for these nine digits, so a wrong polynomial,
// bit order or final inversion shows here.
TEST(Crc32, MatchesTheStandardCheckValue) {
    EXPECT_EQ(engine::Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(engine::Crc32(""), 0u);
}

TEST_F(PreferencesStoreTest, GettersGiveTheDefaultForMissingKeysAndOtherKinds) {
    EXPECT_EQ(PreferencesStore::GetInt("k", 7), 7);
    EXPECT_EQ(PreferencesStore::GetFloat("k"), 0.0f);
    EXPECT_EQ(PreferencesStore::GetString("k", "d"), "d");
    EXPECT_FALSE(PreferencesStore::HasKey("k"));

    // A key holds one entry of one kind. Getters do not convert: asking for another kind gives the
    // caller's default, just as for a missing key.
    PreferencesStore::SetString("k", "text");
    EXPECT_EQ(PreferencesStore::GetInt("k", 7), 7);
    EXPECT_EQ(PreferencesStore::GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(PreferencesStore::GetString("k"), "text");

    PreferencesStore::SetInt("k", 3);  // overwrites the string entry
    EXPECT_EQ(PreferencesStore::GetInt("k"), 3);
    EXPECT_EQ(PreferencesStore::GetString("k", "d"), "d");
    PreferencesStore::SetFloat("k", 2.5f);
    // The stored 2.5 is not rounded to 2; the integer getter gives its default.
    EXPECT_EQ(PreferencesStore::GetInt("k", -1), -1);
    EXPECT_EQ(PreferencesStore::GetFloat("k"), 2.5f);
    EXPECT_TRUE(PreferencesStore::HasKey("k"));
}

TEST_F(PreferencesStoreTest, EveryValueSurvivesSaveAndReopenExactly) {
    // The key contains a line that looks like the file's closing "end" line, so a reader that
    // split the file into lines would stop too early. The accented letters take two bytes each,
    // which shows up a length counted in characters instead of bytes.
    const std::string oddKey = std::string("line\nbreak end 12 abc\n") + "\xC3\xA9t\xC3\xA9";
    // Adds a carriage return, a four-byte character and a trailing space, which trimming or
    // newline conversion would spoil.
    const std::string oddText = "first\nsecond\r\nend 99 00000000\n\xF0\x9F\x8E\xBF ";
    // In order: a NaN with a payload, negative zero, the smallest denormal, infinity, the lowest
    // finite value and 0.1f. Writing floats as short decimal text would lose some of these.
    const uint32_t floatBits[] = {0x7fc01234u, 0x80000000u, 0x00000001u, 0x7f800000u, 0xff7fffffu, 0x3dcccccdu};
    PreferencesStore::SetInt("min", std::numeric_limits<int32_t>::min());
    PreferencesStore::SetInt("max", std::numeric_limits<int32_t>::max());
    PreferencesStore::SetString(oddKey, oddText);
    // An empty key is an ordinary key, and an empty value is still an entry, distinct from a
    // missing one.
    PreferencesStore::SetString("", "empty key");
    PreferencesStore::SetString("empty", "");
    for (size_t i = 0; i < std::size(floatBits); ++i)
        PreferencesStore::SetFloat("f" + std::to_string(i), FromBits(floatBits[i]));
    ASSERT_TRUE(PreferencesStore::Save());

    // Opening another folder empties the memory, so the values checked after the return to the
    // first folder can only come from its file.
    TestFolder other;
    PreferencesStore::Open(other.Path());
    EXPECT_FALSE(PreferencesStore::HasKey("min"));
    PreferencesStore::Open(folder.Path());

    EXPECT_EQ(PreferencesStore::GetInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(PreferencesStore::GetInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(PreferencesStore::GetString(oddKey), oddText);
    EXPECT_EQ(PreferencesStore::GetString(""), "empty key");
    EXPECT_TRUE(PreferencesStore::HasKey("empty"));
    // The entry exists, so its empty text is returned and not the default.
    EXPECT_EQ(PreferencesStore::GetString("empty", "default"), "");
    for (size_t i = 0; i < std::size(floatBits); ++i)
        EXPECT_EQ(Bits(PreferencesStore::GetFloat("f" + std::to_string(i))), floatBits[i]) << i;
}

TEST_F(PreferencesStoreTest, DeletionsAreSaved) {
    PreferencesStore::SetInt("a", 1);
    PreferencesStore::SetInt("b", 2);
    PreferencesStore::DeleteKey("a");
    // Deleting a key that does not exist has no effect and does not stop the save.
    PreferencesStore::DeleteKey("missing");
    ASSERT_TRUE(PreferencesStore::Save());
    PreferencesStore::Open(folder.Path());
    EXPECT_FALSE(PreferencesStore::HasKey("a"));
    EXPECT_EQ(PreferencesStore::GetInt("b"), 2);

    PreferencesStore::DeleteAll();
    ASSERT_TRUE(PreferencesStore::Save());
    PreferencesStore::Open(folder.Path());
    EXPECT_FALSE(PreferencesStore::HasKey("b"));
}

TEST_F(PreferencesStoreTest, AChangeIsWrittenSoonWithoutAskingForASave) {
    PreferencesStore::SetInt("Level", 12);
    // No Save(): the background writer must put it on disk on its own; without threads the
    // start of the next frame (the main-thread queue) does.
    if (SNOWPAINT_NO_THREADS) engine::MainThreadQueue::Drain();
    // Stays empty if every attempt fails, so the count check after the loop reports the timeout.
    PreferenceEntries onDisk;
    // Waits up to 500 x 10 ms, about 5 seconds, but leaves as soon as the change is seen. An
    // attempt that finds no complete store yet fails to decode and is simply repeated.
    for (int attempt = 0; attempt < 500; ++attempt) {
        std::string error;
        auto decoded = PreferencesFile::Decode(ReadFile(PreferencesStore::FilePath()), error);
        if (decoded && decoded->count("Level") != 0) {
            onDisk = *decoded;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(onDisk.count("Level"), 1u);
    EXPECT_EQ(std::get<int32_t>(onDisk.at("Level")), 12);
    // Once the new content is visible under the final name, no temporary file may remain beside
    // it.
    EXPECT_EQ(CountFilesStartingWith(folder.Path(), "preferences.store.tmp-"), 0);
}

#if SNOWPAINT_NO_THREADS
TEST_F(PreferencesStoreTest, WithoutThreadsChangesWaitForTheNextFrameStart) {
    engine::MainThreadQueue::Clear();  // a dropped queue loses no later write
    // Two changes are made within one frame; a single Drain must bring both to disk.
    PreferencesStore::SetInt("Level", 3);
    PreferencesStore::SetString("Name", "snow");
    std::string error;
    auto before = PreferencesFile::Decode(ReadFile(PreferencesStore::FilePath()), error);
    // Having no readable store yet is as good as a store without the key, so a failed decode
    // passes.
    EXPECT_FALSE(before && before->count("Level") != 0) << "nothing is written inside the frame";
    engine::MainThreadQueue::Drain();
    auto after = PreferencesFile::Decode(ReadFile(PreferencesStore::FilePath()), error);
    ASSERT_TRUE(after) << error;
    EXPECT_EQ(std::get<int32_t>(after->at("Level")), 3);
    EXPECT_EQ(std::get<std::string>(after->at("Name")), "snow");
    PreferencesStore::SetInt("Level", 4);
    PreferencesStore::SaveSoon();  // writes at once: there is no writer to ask
    after = PreferencesFile::Decode(ReadFile(PreferencesStore::FilePath()), error);
    ASSERT_TRUE(after) << error;
    EXPECT_EQ(std::get<int32_t>(after->at("Level")), 4);
    // Runs whatever the last change left in the queue, so it cannot carry over into the next test.
    engine::MainThreadQueue::Drain();
}
#endif

// Each thread writes 50 keys of its own, such as "t2-17", so the 200 entries never overwrite one
// another and a missing one means a lost change. The default of -1 in the check matters because 0
// is a stored value.
TEST_F(PreferencesStoreTest, ChangesFromManyThreadsAllReachTheFile) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) PreferencesStore::SetInt("t" + std::to_string(t) + "-" + std::to_string(i), i);
        });
    for (auto& thread : threads) thread.join();
    ASSERT_TRUE(PreferencesStore::Save());
    PreferencesStore::Open(folder.Path());
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 50; ++i)
            ASSERT_EQ(PreferencesStore::GetInt("t" + std::to_string(t) + "-" + std::to_string(i), -1), i);
}

TEST_F(PreferencesStoreTest, AFailedSaveIsReportedAndLogged) {
    PreferencesStore::SetInt("Level", 1);
    ASSERT_TRUE(PreferencesStore::Save());
    // A successful save came first, so the failure below is due to the missing folder and not to a
    // store that never worked.
    std::filesystem::remove_all(folder.Path());  // the folder is gone: the next write cannot happen
    engine::ScopedLogCapture log;
    PreferencesStore::SetInt("Level", 2);
    EXPECT_FALSE(PreferencesStore::Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "could not be saved"));
    EXPECT_EQ(PreferencesStore::GetInt("Level"), 2);  // still held in memory

    std::filesystem::create_directories(folder.Path());  // a later save succeeds again
    // No value is set again: this save must write the change kept from the failed one, which the
    // reopening below confirms.
    EXPECT_TRUE(PreferencesStore::Save());
    PreferencesStore::Open(folder.Path());
    EXPECT_EQ(PreferencesStore::GetInt("Level"), 2);
}

// ---- The file format ---------------------------------------------------------------------

TEST(PreferencesFile, EveryTruncationAndEveryFlippedByteIsDetected) {
    // The types are spelled out so that each value takes the intended kind in the entry.
    PreferenceEntries entries{{"Level", int32_t{42}}, {"Name", std::string("a\nb")}, {"Speed", 1.25f}};
    const std::string bytes = PreferencesFile::Encode(entries);
    std::string error;
    ASSERT_TRUE(PreferencesFile::Decode(bytes, error).has_value()) << error;
    // Runs from the empty file to the one lacking only its last byte; no prefix may pass for a
    // complete store.
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(PreferencesFile::Decode(bytes.substr(0, length), error).has_value()) << "length " << length;
    for (size_t at = 0; at < bytes.size(); ++at) {
        std::string damaged = bytes;
        // Flipping this bit can turn one digit into another: the '2' of 42 (0x32) becomes '6'
        // (0x36). The entry would still parse as 46, so the checksum has to catch it.
        damaged[at] = static_cast<char>(damaged[at] ^ 0x04);
        EXPECT_FALSE(PreferencesFile::Decode(damaged, error).has_value()) << "byte " << at;
    }
}

TEST(PreferencesFile, AWellFormedTrailerOverAMalformedBodyIsRejected) {
    // A checksum that matches does not make a bad entry acceptable.
    std::string body = std::string(PreferencesFile::kHeader) + "i 5:Level notanumber\n";
    // The trailer holds the body's length in bytes and its checksum as eight hex digits. With a
    // 20-digit length it needs 35 bytes including the final zero, so 64 are enough.
    char trailer[64];
    std::snprintf(trailer, sizeof trailer, "end %zu %08x\n", body.size(), engine::Crc32(body));
    std::string error;
    EXPECT_FALSE(PreferencesFile::Decode(body + trailer, error).has_value());
    // The error must name the entry that failed, which also shows that the body was refused and
    // not the trailer.
    EXPECT_NE(error.find("Level"), std::string::npos);
}

// ---- Damaged stores ------------------------------------------------------------------------

struct DamagedStore {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* label;
    std::string bytes;
};

class DamagedStoreTest : public ::testing::TestWithParam<DamagedStore> {};

TEST_P(DamagedStoreTest, IsSetAsideWithAWarningAndAnEmptyStoreOpens) {
    TestFolder folder;
    const auto file = folder / PreferencesStore::kFileName;
    WriteFile(file, GetParam().bytes);

    engine::ScopedLogCapture log;
    PreferencesStore::Open(folder.Path());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "could not be read"));
    EXPECT_FALSE(PreferencesStore::HasKey("Level"));
    // The file is moved away, not copied, which leaves the name free for the next save.
    EXPECT_FALSE(std::filesystem::exists(file));

    // The damaged bytes are kept for inspection under a timestamped name.
    std::filesystem::path setAside;
    // The end of the name is not known beforehand, so the file is found by its prefix.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        if (entry.path().filename().string().rfind("preferences.store.corrupt-", 0) == 0) setAside = entry.path();
    ASSERT_FALSE(setAside.empty());
    EXPECT_EQ(ReadFile(setAside), GetParam().bytes);

    // The store works normally from here on.
    PreferencesStore::SetInt("Level", 5);
    ASSERT_TRUE(PreferencesStore::Save());
    PreferencesStore::Open(folder.Path());
    EXPECT_EQ(PreferencesStore::GetInt("Level"), 5);
}

// Level is stored here so that a damaged copy accepted in part would show up in the HasKey check.
// The long Name gives the cut at half length a value to land in.
const std::string kValidStore =
    PreferencesFile::Encode(PreferenceEntries{{"Level", int32_t{9}}, {"Name", std::string(300, 'x')}});

// The garbage needs its length of 19 because it contains a zero byte. The 24 in the newer
// version's trailer is the true length of its first line with the newline.
INSTANTIATE_TEST_SUITE_P(
    Preferences, DamagedStoreTest,
    ::testing::Values(DamagedStore{"empty", ""}, DamagedStore{"garbage", std::string("\x89PNG\r\n\x1a\n garbage \x00\xff", 19)},
                      DamagedStore{"truncated", kValidStore.substr(0, kValidStore.size() / 2)},
                      DamagedStore{"lastByteMissing", kValidStore.substr(0, kValidStore.size() - 1)},
                      DamagedStore{"newerVersion", "snowpaint-preferences 2\nend 24 00000000\n"}),
    [](const ::testing::TestParamInfo<DamagedStore>& info) { return std::string(info.param.label); });

// ---- Special files, large files and unreadable stores ---------------------------------------

// The one file the folder holds whose name starts with the prefix, empty when none.
static std::filesystem::path FileStartingWith(const std::filesystem::path& folder, const std::string& prefix) {
    // Returns the first match in the folder's unspecified order, so the prefix should fit one file
    // at most.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) return entry.path();
    return {};
}

struct SpecialStore {
    const char* label;
    // Creates the special entry at the store's path. A plain function pointer is enough because
    // the lambdas capture nothing.
    void (*plant)(const std::filesystem::path& file);
};

class SpecialStoreTest : public ::testing::TestWithParam<SpecialStore> {};

TEST_P(SpecialStoreTest, IsSetAsideUnreadAndTheStoreWorksAfterwards) {
    TestFolder folder;
    const auto file = folder / PreferencesStore::kFileName;
    GetParam().plant(file);
    engine::ScopedLogCapture log;
    PreferencesStore::Open(folder.Path());  // a FIFO or /dev/zero read here would hang or fill memory
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not a regular file"));
    const auto setAside = FileStartingWith(folder.Path(), "preferences.store.corrupt-");
    ASSERT_FALSE(setAside.empty());
    // symlink_status looks at the entry itself and does not follow a link. It shows that the FIFO,
    // link or folder was moved aside as it was, not replaced by a copy of its content.
    EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(setAside)));

    // With the special entry gone from the store's name, an ordinary file can be written and read
    // there.
    PreferencesStore::SetInt("Level", 4);
    ASSERT_TRUE(PreferencesStore::Save());
    PreferencesStore::Open(folder.Path());
    EXPECT_EQ(PreferencesStore::GetInt("Level"), 4);
}

INSTANTIATE_TEST_SUITE_P(
    Preferences, SpecialStoreTest,
    ::testing::Values(SpecialStore{"fifo", [](const std::filesystem::path& file) { ::mkfifo(file.c_str(), 0600); }},
                      SpecialStore{"linkToDevZero",
                                   [](const std::filesystem::path& file) {
                                       std::filesystem::create_symlink("/dev/zero", file);
                                   }},
                      SpecialStore{"folder",
                                   [](const std::filesystem::path& file) { std::filesystem::create_directory(file); }}),
    [](const ::testing::TestParamInfo<SpecialStore>& info) { return std::string(info.param.label); });

TEST(PreferencesStoreLimits, AStoreLargerThanTheLimitIsSetAsideWithoutReadingIt) {
    TestFolder folder;
    const auto file = folder / PreferencesStore::kFileName;
    // The header and the entry are well formed, so only the size can be the reason for the
    // refusal.
    WriteFile(file, std::string(PreferencesFile::kHeader) + "i 5:Level 3\n");
    // The ull suffix is needed because 3 << 30 does not fit an int. The result is 3221225472
    // bytes, which divided by 1048576 gives the 3072.0 MB in the message.
    std::filesystem::resize_file(file, 3ull << 30);  // 3 GB, sparse: reading it whole would take 3 GB
    engine::ScopedLogCapture log;
    PreferencesStore::Open(folder.Path());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "3072.0 MB, more than the 16.0 MB a preferences store may hold"));
    EXPECT_FALSE(PreferencesStore::HasKey("Level"));
    EXPECT_FALSE(FileStartingWith(folder.Path(), "preferences.store.corrupt-").empty());

    // A file that does not start like a store is refused on its first line, whatever its size.
    WriteFile(file, "something else entirely\n");
    std::filesystem::resize_file(file, 3ull << 30);
    // Clears the first opening's warning, so the check below sees only what the second one logs.
    log.Clear();
    PreferencesStore::Open(folder.Path());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "the first line is not"));
}

TEST(PreferencesStoreLimits, PreferencesTooLargeToBeReadBackAreNotWritten) {
    TestFolder folder;
    PreferencesStore::Open(folder.Path());
    PreferencesStore::SetInt("Level", 2);
    ASSERT_TRUE(PreferencesStore::Save());
    const std::string before = ReadFile(PreferencesStore::FilePath());
    engine::ScopedLogCapture log;
    // The value alone is as long as the largest file allowed, so with the header and its key the
    // store is over the limit.
    PreferencesStore::SetString("huge", std::string(PreferencesFile::kMaxFileBytes, 'x'));
    EXPECT_FALSE(PreferencesStore::Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "a store may hold"));
    // The size is checked before the stored file is touched, so the last good store stays in place
    // byte for byte.
    EXPECT_EQ(ReadFile(PreferencesStore::FilePath()), before);
    // The refusal does not last: once the large entry is gone, saving works again.
    PreferencesStore::DeleteKey("huge");
    EXPECT_TRUE(PreferencesStore::Save());
}

TEST(PreferencesStoreLinks, ALockFileLinkedOutsideIsNeitherFollowedNorCreated) {
    TestFolder folder;
    TestFolder elsewhere;
    const auto outside = elsewhere / "created-through-the-link";
    // The link's target does not exist. Opening the lock file for creation through the link would
    // create it outside the folder.
    std::filesystem::create_symlink(outside, folder / "preferences.store.lock");
    PreferencesStore::Open(folder.Path());
    engine::ScopedLogCapture log;
    PreferencesStore::SetInt("Level", 3);
    // A save that cannot take the lock must fail; it may not go ahead without it.
    EXPECT_FALSE(PreferencesStore::Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "link"));
    // symlink_status also detects a link left at that place, which exists would follow.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(outside)));
}

TEST(PreferencesStoreUnreadable, IsKeptAsItIsAndNeverSavedOver) {
    TestFolder folder;
    const auto file = folder / PreferencesStore::kFileName;
    WriteFile(file, PreferencesFile::Encode(PreferenceEntries{{"Level", int32_t{9}}}));
    const std::string stored = ReadFile(file);
    // The content is a valid store; only the permission to read it is taken away, so it must not
    // be treated as damaged.
    std::filesystem::permissions(file, std::filesystem::perms::none);
    {
        testsupport::ScopedFilePermissions permissions;
        // Some users, such as root, can read the file in spite of its mode, and then the case
        // cannot be produced.
        if (!testsupport::ScopedFilePermissions::Enforced(folder.Path()))
            GTEST_SKIP() << "file permissions are not enforced for this user";
        engine::ScopedLogCapture log;
        PreferencesStore::Open(folder.Path());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot be read"));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "kept as it is"));
        // The opening bracket picks out the wording used for damaged stores, which must not appear
        // for one that merely cannot be opened.
        EXPECT_FALSE(log.Contains(LogLevel::Warning, "could not be read (")) << "reported as damaged";
    }
    EXPECT_EQ(FileStartingWith(folder.Path(), "preferences.store.corrupt-"), std::filesystem::path());
    // The stored 9 is unknown while the file cannot be read, so the default comes back.
    EXPECT_EQ(PreferencesStore::GetInt("Level", -1), -1);

    engine::ScopedLogCapture log;
    PreferencesStore::SetInt("Level", 1);
    EXPECT_FALSE(PreferencesStore::Save());
    PreferencesStore::SetInt("Level", 2);
    EXPECT_FALSE(PreferencesStore::Save());
    // Counts every entry since the capture began, so neither the second Save nor an attempt by the
    // background writer may add another.
    EXPECT_EQ(log.Entries().size(), 1u);  // the refusal is logged once
    EXPECT_TRUE(log.Contains(LogLevel::Error, "kept unchanged"));
    // Access is given back before the comparison, since the file could not be read otherwise.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(ReadFile(file), stored);

    PreferencesStore::Open(folder.Path());  // readable again: the stored level is back
    // The 2 held in memory is dropped by the reopening; the 9 shows that neither refused save
    // reached the file.
    EXPECT_EQ(PreferencesStore::GetInt("Level"), 9);
}
