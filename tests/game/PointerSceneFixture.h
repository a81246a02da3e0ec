// tests/game/PointerSceneFixture.h - a small scene for the pointer components
//
// A 400 x 300 screen, an orthographic main camera at z = -10 looking along +z (half height 5,
// so 30 pixels per world unit and the screen centre on the world origin), a box collider of
// 8 x 8 x 1 at the origin (front face at z = -0.5, covering pixels x 80..320, y 30..270), an
// event system and a screen-space canvas with one UI panel over the left edge (pixels
// x 0..100, all heights). Frames are stepped with a HeadlessRunner; each frame's input step
// posts the mouse events a test queued, then turns them into this frame's pointer state.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycaster.h"

namespace gametest {

class PointerSceneFixture : public ::testing::Test {
protected:
    static constexpr float kPixelsPerUnit = 30.0f;
    static constexpr float kFaceZ = -0.5f;

    void SetUp() override {
        engine::Input::Clear();
        engine::Screen::SetSize(400, 300);
        engine::Graphics::SetScreenSize(400, 300);
        runner = std::make_unique<engine::HeadlessRunner>();
        runner->SetInputScript([this](uint64_t) {
            if (post) post(engine::Input::Feed());
            post = nullptr;
            engine::Input::BeginFrame();
        });

        engine::SceneObject* eye = engine::SceneObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->transform()->SetPosition({0, 0, -10});
        camera = eye->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(5.0f);

        board = engine::SceneObject::Create("Board");
        board->AddComponent<engine::BoxCollider>()->SetSize({8, 8, 1});

        engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        engine::SceneObject* canvas = engine::SceneObject::CreateWith<engine::RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::UiRaycaster>();
        panel = engine::SceneObject::CreateWith<engine::RectTransform>("Panel", canvas->transform());
        auto* rect = static_cast<engine::RectTransform*>(panel->transform());
        rect->SetAnchors({0, 0}, {0.25f, 1});  // by anchors, whatever the canvas's scale
        rect->SetAnchoredPosition({0, 0});
        rect->SetSizeDelta({0, 0});
        panel->AddComponent<engine::Image>();
    }

    void TearDown() override {
        runner.reset();
        engine::Input::Clear();
    }

    // The world point on the board's front face under a screen pixel.
    static engine::Vector3 FacePoint(engine::Vector2 pixel) {
        return {(pixel.x - 200.0f) / kPixelsPerUnit, (pixel.y - 150.0f) / kPixelsPerUnit, kFaceZ};
    }

    // ---- Frames ----------------------------------------------------------------------------
    void StepWith(std::function<void(engine::InputFeed&)> events) {
        post = std::move(events);
        runner->Step(1);
    }
    void Idle() { runner->Step(1); }
    void Press(engine::Vector2 at) {
        StepWith([at](engine::InputFeed& f) { f.MouseDown(engine::MouseButton::Left, at); });
    }
    void MoveTo(engine::Vector2 at) { StepWith([at](engine::InputFeed& f) { f.MouseMove(at); }); }
    void Release(engine::Vector2 at) {
        StepWith([at](engine::InputFeed& f) { f.MouseUp(engine::MouseButton::Left, at); });
    }
    void Tap(engine::Vector2 at) {
        StepWith([at](engine::InputFeed& f) {
            f.MouseDown(engine::MouseButton::Left, at);
            f.MouseUp(engine::MouseButton::Left, at);
        });
    }

    // Screen pixels of interest.
    static constexpr engine::Vector2 kCentre{200, 150};      // world origin, on the board
    static constexpr engine::Vector2 kOnPanel{90, 150};      // over the UI panel (and the board)
    static constexpr engine::Vector2 kBesideBoard{360, 150}; // empty space right of the board

    std::unique_ptr<engine::HeadlessRunner> runner;
    std::function<void(engine::InputFeed&)> post;
    engine::Camera* camera = nullptr;
    engine::SceneObject* board = nullptr;
    engine::SceneObject* panel = nullptr;
};

}  // namespace gametest
