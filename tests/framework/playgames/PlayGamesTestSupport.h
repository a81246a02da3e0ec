// tests/framework/playgames/PlayGamesTestSupport.h - a clean games-service world for one test
//
// The recording fake plugin with the three games classes, the shipped settings asset, a fresh
// local profile, an unconnected saved-games store, default leaderboard configuration, no
// active social platform, messages captured in a development build.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/java/JavaBridge.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/Log.h"
#include "engine/social/Social.h"
#include "framework/android/ZuNativePlugin.h"
#include "framework/playgames/ZuLocalUserGPGS.h"
#include "framework/playgames/ZuSavedGamesGPGS.h"
#include "framework/playgames/ZuSocialGPGS.h"
#include "support/RecordingPlugin.h"
#include "support/ScopedDevelopmentBuild.h"

namespace playgamestest {

constexpr const char* kSocial = ZuNativePlugin::SOCIAL_CLASS;
constexpr const char* kLocalUser = ZuNativePlugin::LOCAL_USER_CLASS;
constexpr const char* kSavedGames = ZuNativePlugin::SAVED_GAMES_CLASS;

// Puts every games-service static back to the state of a fresh process.
inline void ResetGamesState() {
    ZuSavedGamesGPGS::ResetForTesting();
    ZuLocalUserGPGS::Instance().ForgetProfileForTesting();
    ZuSocialGPGS::Instance().SetLeaderboardConfig(LeaderboardConfiguration{});
    engine::social::Social::SetActive(nullptr);
}

class PlayGamesTest : public ::testing::Test {
protected:
    PlayGamesTest() {
        engine::DataFolders::SetReadOnlyDataFolder(std::string(SNOWPAINT_SOURCE_DIR) + "/assets");
        plugin->AddClass(kSocial);
        plugin->AddClass(kLocalUser);
        plugin->AddClass(kSavedGames);
        ResetGamesState();
    }
    ~PlayGamesTest() override {
        plugin->WaitIdle();
        ResetGamesState();
        engine::DataFolders::Reset();
    }

    // Answers the proxy at argument `index` of the last call of `method`, on the plugin's thread.
    void AnswerLast(const std::string& method, size_t index, engine::JavaArgs args) {
        plugin->CallBack(plugin->LastCall(method).ProxyAt(index), std::move(args));
    }
    // The plugin says the player is signed in (or not) and holds every permission (or not).
    void SetSignedIn(bool signedIn, bool permissions = true) {
        plugin->Answer(kLocalUser, ZuLocalUserGPGS::METHOD_IS_AUTHENTICATED, signedIn);
        plugin->Answer(kSocial, ZuSocialGPGS::METHOD_HAS_PERMISSION, permissions);
    }

    testsupport::ScopedDevelopmentBuild development{true};
    engine::ScopedLogCapture log;
    std::shared_ptr<testsupport::RecordingPlugin> plugin = std::make_shared<testsupport::RecordingPlugin>();
    engine::ScopedJavaHost host{plugin};
};

}  // namespace playgamestest
