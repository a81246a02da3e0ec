// Progress: the stored level under "Level", read at once after LevelCompleted and not flushed.
#include "game/Progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "engine/platform/PreferencesFile.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/platform/TestFolder.h"
#include "framework/storage/CustomPlayerPrefs.h"
#include "support/PreferencesStoreTest.h"

using engine::PreferencesStore;
using Snowpaint::Data::Progress;

namespace {

class ProgressTest : public testsupport::PreferencesStoreTest {
protected:
    // Whether the store's file holds key now.
    static bool OnDisk(const std::string& key) {
        std::string error;
        auto entries = engine::PreferencesFile::Decode(enginetest::ReadFile(PreferencesStore::FilePath()), error);
        return entries && entries->count(key) != 0;
    }
};

TEST_F(ProgressTest, NothingStoredIsLevelZero) {
    EXPECT_EQ(Progress::Level(), 0);
}

TEST_F(ProgressTest, LevelCompletedTwiceAdvancesByTwoAndReadsBackBeforeAnyFlush) {
    CustomPlayerPrefs::SetInt("Level", 4, true);
    Progress::LevelCompleted();
    EXPECT_EQ(Progress::Level(), 5);
    Progress::LevelCompleted();
    EXPECT_EQ(Progress::Level(), 6);
    EXPECT_EQ(CustomPlayerPrefs::GetInt("Level"), 6);  // the key is "Level"

    // Not flushed: the file still holds the level written before.
    std::string error;
    auto entries = engine::PreferencesFile::Decode(enginetest::ReadFile(PreferencesStore::FilePath()), error);
    ASSERT_TRUE(entries);
    EXPECT_EQ(std::get<int32_t>(entries->at("Level")), 4);
    ASSERT_TRUE(CustomPlayerPrefs::Save());
    EXPECT_TRUE(OnDisk("Level"));
}

// A stored number outside 0..MaxLevel reads as MaxLevel (past every drawing); completing from
// there changes nothing, so the store is neither wrapped nor lowered.
TEST_F(ProgressTest, AStoredLevelOutOfRangeReadsAsTheLastCountedOneAndStaysPut) {
    const int max = Progress::MaxLevel;
    struct Case { int stored; int read; int storedAfterCompletion; };
    for (Case c : {Case{std::numeric_limits<int>::max(), max, std::numeric_limits<int>::max()},
                   Case{std::numeric_limits<int>::min(), max, std::numeric_limits<int>::min()},
                   Case{-4, max, -4},
                   Case{-1, max, -1},
                   Case{max + 1, max, max + 1},
                   Case{max, max, max},
                   Case{max - 1, max - 1, max},
                   Case{0, 0, 1}}) {
        CustomPlayerPrefs::SetInt("Level", c.stored);
        EXPECT_EQ(Progress::Level(), c.read) << c.stored;
        Progress::LevelCompleted();
        EXPECT_EQ(CustomPlayerPrefs::GetInt("Level"), c.storedAfterCompletion) << c.stored;
        EXPECT_GE(Progress::Level(), 0) << c.stored;
    }
}

}  // namespace
