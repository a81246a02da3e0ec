// tests/game/HudSceneFixture.h - a headless frame loop with a scripted mouse for HUD tests
//
// A 400 x 300 screen, an event system and a HeadlessRunner at 1/60 s. Click(point) presses in
// one frame and releases in the next, at screen pixels; CentreOf(object) is the screen centre of
// a UI object's rectangle. Config is loaded (through ConfigFixture) with an aim offset of 2 and
// a charge time of 1 unless a test loads other values; the data folder then goes back to the
// source tree's assets, where the interface textures and fonts are.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ConfigFixture.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tween.h"
#include "game/ui/UiTextures.h"

namespace gametest {

class HudSceneFixture : public ConfigFixture {
protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        LoadTuning(R"("crosshairVerticalOffset": 2.0, "startPeingDelay": 1.0)");
        engine::Input::Clear();
        SetScreen(400, 300);
        runner = std::make_unique<engine::HeadlessRunner>();
        runner->SetInputScript([this](uint64_t) {
            if (post) post(engine::Input::Feed());
            post = nullptr;
            engine::Input::BeginFrame();
        });
        engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }

    void TearDown() override {
        engine::Tweens::KillAll();
        runner.reset();
        engine::RenderTexture::ReleaseAllTemporary();
        engine::Input::Clear();
        Snowpaint::UiTextures::Clear();
        ConfigFixture::TearDown();
    }

    // Loads Config with these members (plus valid brush sizes), then returns to the real assets.
    void LoadTuning(const std::string& members) {
        engine::DataFolders::SetReadOnlyDataFolder(assets.Path());
        LoadConfig(WithBrushes(members));
        engine::DataFolders::Reset();
    }

    static void SetScreen(int width, int height) {
        engine::Screen::SetSize(width, height);
        engine::Graphics::SetScreenSize(width, height);
    }

    // The screen centre of a UI object's rectangle.
    static engine::Vector2 CentreOf(const engine::SceneObject* object) {
        const engine::Rect rect = static_cast<engine::RectTransform*>(object->transform())->WorldRect();
        return {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    }

    // Press in one frame, release in the next.
    void Click(engine::Vector2 at) {
        StepWith([at](engine::InputFeed& f) { f.MouseDown(engine::MouseButton::Left, at); });
        StepWith([at](engine::InputFeed& f) { f.MouseUp(engine::MouseButton::Left, at); });
    }
    void StepWith(std::function<void(engine::InputFeed&)> events) {
        post = std::move(events);
        runner->Step(1);
    }

    std::unique_ptr<engine::HeadlessRunner> runner;
    std::function<void(engine::InputFeed&)> post;
};

}  // namespace gametest
