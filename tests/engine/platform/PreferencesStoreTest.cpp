// The preferences store: kinds and defaults, exact round trips through the file, background
// saving, damaged stores set aside, failed saves reported.
#include "engine/platform/PreferencesStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

#include "TestFolder.h"
#include "engine/platform/Crc32.h"
#include "engine/platform/Log.h"
#include "engine/platform/PreferencesFile.h"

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
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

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

class PreferencesStoreTest : public ::testing::Test {
protected:
    void SetUp() override { PreferencesStore::Open(folder.Path()); }
    void TearDown() override { PreferencesStore::SetAutoSaveDelay(std::chrono::milliseconds(300)); }
    TestFolder folder;
};

}  // namespace

TEST(Crc32, MatchesTheStandardCheckValue) {
    EXPECT_EQ(engine::Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(engine::Crc32(""), 0u);
}

TEST_F(PreferencesStoreTest, GettersGiveTheDefaultForMissingKeysAndOtherKinds) {
    EXPECT_EQ(PreferencesStore::GetInt("k", 7), 7);
    EXPECT_EQ(PreferencesStore::GetFloat("k"), 0.0f);
    EXPECT_EQ(PreferencesStore::GetString("k", "d"), "d");
    EXPECT_FALSE(PreferencesStore::HasKey("k"));

    PreferencesStore::SetString("k", "text");
    EXPECT_EQ(PreferencesStore::GetInt("k", 7), 7);
    EXPECT_EQ(PreferencesStore::GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(PreferencesStore::GetString("k"), "text");

    PreferencesStore::SetInt("k", 3);  // overwrites the string entry
    EXPECT_EQ(PreferencesStore::GetInt("k"), 3);
    EXPECT_EQ(PreferencesStore::GetString("k", "d"), "d");
    PreferencesStore::SetFloat("k", 2.5f);
    EXPECT_EQ(PreferencesStore::GetInt("k", -1), -1);
    EXPECT_EQ(PreferencesStore::GetFloat("k"), 2.5f);
    EXPECT_TRUE(PreferencesStore::HasKey("k"));
}

TEST_F(PreferencesStoreTest, EveryValueSurvivesSaveAndReopenExactly) {
    const std::string oddKey = std::string("line\nbreak end 12 abc\n") + "\xC3\xA9t\xC3\xA9";
    const std::string oddText = "first\nsecond\r\nend 99 00000000\n\xF0\x9F\x8E\xBF ";
    const uint32_t floatBits[] = {0x7fc01234u, 0x80000000u, 0x00000001u, 0x7f800000u, 0xff7fffffu, 0x3dcccccdu};
    PreferencesStore::SetInt("min", std::numeric_limits<int32_t>::min());
    PreferencesStore::SetInt("max", std::numeric_limits<int32_t>::max());
    PreferencesStore::SetString(oddKey, oddText);
    PreferencesStore::SetString("", "empty key");
    PreferencesStore::SetString("empty", "");
    for (size_t i = 0; i < std::size(floatBits); ++i)
        PreferencesStore::SetFloat("f" + std::to_string(i), FromBits(floatBits[i]));
    ASSERT_TRUE(PreferencesStore::Save());

    TestFolder other;
    PreferencesStore::Open(other.Path());
    EXPECT_FALSE(PreferencesStore::HasKey("min"));
    PreferencesStore::Open(folder.Path());

    EXPECT_EQ(PreferencesStore::GetInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(PreferencesStore::GetInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(PreferencesStore::GetString(oddKey), oddText);
    EXPECT_EQ(PreferencesStore::GetString(""), "empty key");
    EXPECT_TRUE(PreferencesStore::HasKey("empty"));
    EXPECT_EQ(PreferencesStore::GetString("empty", "default"), "");
    for (size_t i = 0; i < std::size(floatBits); ++i)
        EXPECT_EQ(Bits(PreferencesStore::GetFloat("f" + std::to_string(i))), floatBits[i]) << i;
}

TEST_F(PreferencesStoreTest, DeletionsAreSaved) {
    PreferencesStore::SetInt("a", 1);
    PreferencesStore::SetInt("b", 2);
    PreferencesStore::DeleteKey("a");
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
    PreferencesStore::SetAutoSaveDelay(std::chrono::milliseconds(10));
    PreferencesStore::SetInt("Level", 12);
    // No Save(): the background writer must put it on disk on its own.
    PreferenceEntries onDisk;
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
    EXPECT_EQ(CountFilesStartingWith(folder.Path(), "preferences.store.tmp-"), 0);
}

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
    std::filesystem::remove_all(folder.Path());  // the folder is gone: the next write cannot happen
    engine::ScopedLogCapture log;
    PreferencesStore::SetInt("Level", 2);
    EXPECT_FALSE(PreferencesStore::Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "could not be saved"));
    EXPECT_EQ(PreferencesStore::GetInt("Level"), 2);  // still held in memory

    std::filesystem::create_directories(folder.Path());  // a later save succeeds again
    EXPECT_TRUE(PreferencesStore::Save());
    PreferencesStore::Open(folder.Path());
    EXPECT_EQ(PreferencesStore::GetInt("Level"), 2);
}

// ---- The file format ---------------------------------------------------------------------

TEST(PreferencesFile, EveryTruncationAndEveryFlippedByteIsDetected) {
    PreferenceEntries entries{{"Level", int32_t{42}}, {"Name", std::string("a\nb")}, {"Speed", 1.25f}};
    const std::string bytes = PreferencesFile::Encode(entries);
    std::string error;
    ASSERT_TRUE(PreferencesFile::Decode(bytes, error).has_value()) << error;
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(PreferencesFile::Decode(bytes.substr(0, length), error).has_value()) << "length " << length;
    for (size_t at = 0; at < bytes.size(); ++at) {
        std::string damaged = bytes;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x04);
        EXPECT_FALSE(PreferencesFile::Decode(damaged, error).has_value()) << "byte " << at;
    }
}

TEST(PreferencesFile, AWellFormedTrailerOverAMalformedBodyIsRejected) {
    // A checksum that matches does not make a bad entry acceptable.
    std::string body = std::string(PreferencesFile::kHeader) + "i 5:Level notanumber\n";
    char trailer[64];
    std::snprintf(trailer, sizeof trailer, "end %zu %08x\n", body.size(), engine::Crc32(body));
    std::string error;
    EXPECT_FALSE(PreferencesFile::Decode(body + trailer, error).has_value());
    EXPECT_NE(error.find("Level"), std::string::npos);
}

// ---- Damaged stores ------------------------------------------------------------------------

struct DamagedStore {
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
    EXPECT_FALSE(std::filesystem::exists(file));

    // The damaged bytes are kept for inspection under a timestamped name.
    std::filesystem::path setAside;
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

const std::string kValidStore =
    PreferencesFile::Encode(PreferenceEntries{{"Level", int32_t{9}}, {"Name", std::string(300, 'x')}});

INSTANTIATE_TEST_SUITE_P(
    Preferences, DamagedStoreTest,
    ::testing::Values(DamagedStore{"empty", ""}, DamagedStore{"garbage", std::string("\x89PNG\r\n\x1a\n garbage \x00\xff", 19)},
                      DamagedStore{"truncated", kValidStore.substr(0, kValidStore.size() / 2)},
                      DamagedStore{"lastByteMissing", kValidStore.substr(0, kValidStore.size() - 1)},
                      DamagedStore{"newerVersion", "snowpaint-preferences 2\nend 24 00000000\n"}),
    [](const ::testing::TestParamInfo<DamagedStore>& info) { return std::string(info.param.label); });
