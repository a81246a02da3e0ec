// tests/nativeplugin/GamesTestSupport.h - the desktop games classes through the bridge, on a fresh folder
//
// A real plugin host over a temporary data folder, the source tree's assets (Snowpaint's
// declared achievements and leaderboard), a chosen local player name, and a proxy that
// answers with whatever the plugin sends back.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "NativePluginTestSupport.h"
#include "engine/java/JavaBridge.h"
#include "engine/java/JavaClass.h"
#include "engine/java/JavaProxy.h"
#include "engine/platform/DataFolders.h"
#include "nativeplugin/GamesService.h"
#include "nativeplugin/PluginHost.h"

namespace gamestest {

constexpr const char* kSocial = "com.zucore.ZuSocialGPGS.ZuSocialGPGS";
constexpr const char* kLocalUser = "com.zucore.ZuSocialGPGS.ZuLocalUserGPGS";
constexpr const char* kSavedGames = "com.zucore.ZuSocialGPGS.ZuSavedGamesGPGS";

// A callback proxy taking one bool or one string; answers queue up with their thread.
class AnswerProxy : public engine::JavaProxy {
public:
    AnswerProxy() : engine::JavaProxy("com.zucore.ZuActivity.IZuCoreCallback") {
        AddOverload("OnCallback", {engine::JavaType::Bool}, [this](const engine::JavaArgs& a) { Push(a[0]); });
        AddOverload("OnCallback", {engine::JavaType::String}, [this](const engine::JavaArgs& a) { Push(a[0]); });
    }
    // The next answer; fails the test after a few seconds without one.
    runtime::Value Next() {
        std::unique_lock<std::mutex> lock(mutex);
        if (!arrived.wait_for(lock, std::chrono::seconds(10), [&] { return !answers.empty(); })) {
            ADD_FAILURE() << "no answer from the plugin";
            return runtime::Value();
        }
        runtime::Value value = answers.front();
        answers.pop_front();
        return value;
    }
    bool NextBool() { return Next().As<bool>(); }
    std::string NextText() {
        runtime::Value value = Next();
        return value.IsNull() ? "<null>" : value.As<std::string>();
    }
    std::thread::id LastThread() {
        std::lock_guard<std::mutex> lock(mutex);
        return lastThread;
    }

private:
    void Push(const runtime::Value& value) {
        std::lock_guard<std::mutex> lock(mutex);
        answers.push_back(value);
        lastThread = std::this_thread::get_id();
        arrived.notify_all();
    }

    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<runtime::Value> answers;
    std::thread::id lastThread;
};

// Sets the local player's name for one scope.
class ScopedPlayer {
public:
    explicit ScopedPlayer(const std::string& name) { Set(name); }
    ~ScopedPlayer() { unsetenv(nativeplugin::GamesService::kPlayerVariable); }
    static void Set(const std::string& name) { setenv(nativeplugin::GamesService::kPlayerVariable, name.c_str(), 1); }
};

// The games classes of a host, called as the framework calls them.
class GamesClient {
public:
    GamesClient()
        : social(engine::JavaClass::Open(kSocial)),
          localUser(engine::JavaClass::Open(kLocalUser)),
          savedGames(engine::JavaClass::Open(kSavedGames)) {}

    bool SignIn(const std::string& name) {
        ScopedPlayer::Set(name);
        auto answer = std::make_shared<AnswerProxy>();
        localUser.CallStatic("ZuLocalUserGPGSAuthenticate", {engine::BoxProxy(answer)});
        return answer->NextBool();
    }
    bool Unlock(const std::string& id) {
        auto answer = std::make_shared<AnswerProxy>();
        social.CallStatic("ZuSocialGPGSUnlockAchievement", {runtime::Value(id), engine::BoxProxy(answer)});
        return answer->NextBool();
    }
    std::string LoadAchievements() {
        auto answer = std::make_shared<AnswerProxy>();
        social.CallStatic("ZuSocialGPGSLoadAchievements", {engine::BoxProxy(answer)});
        return answer->NextText();
    }
    bool Submit(int64_t score, const std::string& board = "total_stars") {
        auto answer = std::make_shared<AnswerProxy>();
        social.CallStatic("ZuSocialGPGSSubmitScore", {runtime::Value(score), runtime::Value(board), engine::BoxProxy(answer)});
        return answer->NextBool();
    }
    std::string LoadScores(int type, int span = 2, int rows = 25, const std::string& board = "total_stars") {
        auto answer = std::make_shared<AnswerProxy>();
        social.CallStatic("ZuSocialGPGSLoadScores", {runtime::Value(board), runtime::Value(int32_t{type}),
                                                      runtime::Value(int32_t{span}), runtime::Value(int32_t{rows}),
                                                      engine::BoxProxy(answer)});
        return answer->NextText();
    }
    // Registers the saved-games answers (once per client).
    void ConnectSavedGames() {
        savedGames.CallStatic("ZuSavedGamesGPGSInit");
        savedGames.CallStatic("ZuSavedGamesGPGSSetCallbacks", {engine::BoxProxy(saveAnswers), engine::BoxProxy(loadAnswers)});
    }
    bool Save(const std::string& text) {
        savedGames.CallStatic("ZuSavedGamesGPGSSaveGameProgress", {runtime::Value(text)});
        return saveAnswers->NextBool();
    }
    std::string Load() {
        savedGames.CallStatic("ZuSavedGamesGPGSLoadGameProgress");
        return loadAnswers->NextText();
    }

    engine::JavaClass social;
    engine::JavaClass localUser;
    engine::JavaClass savedGames;
    std::shared_ptr<AnswerProxy> saveAnswers = std::make_shared<AnswerProxy>();
    std::shared_ptr<AnswerProxy> loadAnswers = std::make_shared<AnswerProxy>();
};

// A host over a fresh folder with the source tree's assets.
class GamesHostTest : public ::testing::Test {
protected:
    GamesHostTest() { engine::DataFolders::SetReadOnlyDataFolder(std::string(SNOWPAINT_SOURCE_DIR) + "/assets"); }
    ~GamesHostTest() override {
        unsetenv(nativeplugin::GamesService::kPlayerVariable);
        engine::DataFolders::Reset();
    }

    plugintest::TempFolder folder;
    std::shared_ptr<nativeplugin::PluginHost> host = std::make_shared<nativeplugin::PluginHost>(folder.Path());
    engine::ScopedJavaHost installed{host};
};

}  // namespace gamestest
