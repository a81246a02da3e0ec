// tests/game/GameSceneFixture.h - the whole level scene, headless, with a fresh player folder
//
// Each test gets an empty preferences store in a temporary folder (StoreLevel puts a level in it
// before the scene is built), the shipped Config, a small screen (Width x Height pixels) and a
// HeadlessRunner whose input step takes whatever was posted to Input::Feed() since the last
// frame (the real input path: feed, frame state, event system, StickInput). Build() makes the
// scene with BuildGameScene, which creates the level controller and starts the stored level.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "engine/core/HeadlessRunner.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/input/Input.h"
#include "engine/java/JavaBridge.h"
#include "engine/input/Screen.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/platform/TestFolder.h"
#include "framework/storage/CustomPlayerPrefs.h"
#include "game/Config.h"
#include "game/scene/GameScene.h"
#include "nativeplugin/PluginHost.h"

namespace gametest {

class GameSceneFixture : public ::testing::Test {
protected:
    static constexpr int Width = 480;
    static constexpr int Height = 320;

    void SetUp() override {
        engine::DataFolders::Reset();
        engine::PreferencesStore::Open(player.Path());
        engine::PreferencesStore::SetAutoSaveDelay(std::chrono::hours(1));
        // The controller starts analytics at its creation: the desktop plugin answers it and
        // logs into this test's own player folder.
        plugin = std::make_shared<nativeplugin::PluginHost>(player.Path());
        previousHost = engine::JavaBridge::Install(plugin);
        Snowpaint::Configuration::Config::Init();
        engine::Input::Clear();
        engine::Screen::SetSize(Width, Height);
        engine::Graphics::SetScreenSize(Width, Height);
        runner = std::make_unique<engine::HeadlessRunner>();
        runner->SetInputScript([](uint64_t) { engine::Input::BeginFrame(); });
    }

    void TearDown() override {
        runner.reset();
        engine::JavaBridge::Install(previousHost);
        plugin.reset();
        engine::RenderTexture::ReleaseAllTemporary();
        engine::Input::Clear();
        engine::PreferencesStore::SetAutoSaveDelay(std::chrono::milliseconds(300));
        engine::PreferencesStore::DeleteAll();
        engine::PreferencesStore::Save();
    }

    // Puts a stored level in the preferences before the scene is built.
    static void StoreLevel(int level) { CustomPlayerPrefs::SetInt("Level", level, false); }
    static int StoredLevel() { return CustomPlayerPrefs::GetInt("Level", 0); }

    // Builds the scene (the controller starts the stored level) and runs one frame.
    void Build() {
        parts = Snowpaint::BuildGameScene();
        runner->Step(1);
    }

    void Step(int frames = 1) { runner->Step(frames); }

    // The world point of the field at canvas coordinates (u, v), on its top face.
    engine::Vector3 FieldPoint(float u, float v) const {
        const float side = 10.0f;
        return engine::Vector3((u - 0.5f) * side, 0.05f, (v - 0.5f) * side);
    }

    enginetest::TestFolder player;
    std::shared_ptr<nativeplugin::PluginHost> plugin;
    std::shared_ptr<engine::JavaClassProvider> previousHost;
    std::unique_ptr<engine::HeadlessRunner> runner;
    Snowpaint::GameSceneParts parts;
};

}  // namespace gametest
