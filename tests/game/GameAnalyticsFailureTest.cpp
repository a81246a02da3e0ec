// Analytics never stops play: with analytics files that cannot be written, or with no analytics
// class at all, the level controller still starts the stored level, with one warning.
#include "game/Game.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Log.h"
#include "nativeplugin/AppsflyerManagerClass.h"
#include "support/RecordingPlugin.h"
#include "support/ScopedDevelopmentBuild.h"
#include "tests/game/GameSceneFixture.h"

namespace {

class GameAnalyticsFailureTest : public gametest::GameSceneFixture {
protected:
    // As a player's build: development messages (a missing dev key) stay quiet.
    testsupport::ScopedDevelopmentBuild release{false};

    // Warnings logged so far.
    static int Warnings(const engine::ScopedLogCapture& log) {
        int count = 0;
        for (const engine::LogEntry& entry : log.Entries()) count += entry.level == engine::LogLevel::Warning ? 1 : 0;
        return count;
    }
};

TEST_F(GameAnalyticsFailureTest, UnwritableAnalyticsFilesStillStartTheLevel) {
    // Folders where the log and the installation id should go: nothing can be written there.
    std::filesystem::create_directory(player / nativeplugin::AppsflyerManagerClass::kLogFileName);
    std::filesystem::create_directory(player / nativeplugin::AppsflyerManagerClass::kInstallIdFileName);
    StoreLevel(2);
    engine::ScopedLogCapture log;
    ASSERT_NO_THROW(Build());
    EXPECT_EQ(parts.levelPanel.caption->GetText(), "LEVEL 3");
    EXPECT_EQ(parts.snow->CurrentLineartIndex(), 2);
    ASSERT_NE(parts.resultPopup.before->GetTexture(), nullptr);  // the drawing is laid out
    EXPECT_EQ(Warnings(log), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Analytics"));
}

TEST_F(GameAnalyticsFailureTest, AFailingAnalyticsClassStillStartsTheLevel) {
    // A plugin without the analytics class: every analytics call fails in the bridge.
    auto empty = std::make_shared<testsupport::RecordingPlugin>();
    engine::ScopedJavaHost host(empty);
    engine::ScopedLogCapture log;
    ASSERT_NO_THROW(Build());
    EXPECT_EQ(parts.levelPanel.caption->GetText(), "LEVEL 1");
    EXPECT_EQ(Warnings(log), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Analytics could not start"));
}

}  // namespace
