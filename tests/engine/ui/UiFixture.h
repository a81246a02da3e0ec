// Shared set-up of the UI tests: a headless frame loop, a screen of a chosen size with a pixel
// buffer as the UI's target, scripted mouse input through engine::Input, and helpers that
// build canvases and rectangles.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiSystem.h"

namespace engine::testing {

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override { StartWorld(800, 600); }

    void TearDown() override {
        runner.reset();
        Tweens::KillAll();
        Input::Clear();
        UiSystem::SetScreenTarget(PixelTarget{});
    }

    // A fresh world with a screen of width x height and a cleared pixel buffer.
    void StartWorld(int width, int height) {
        runner.reset();
        Input::Clear();
        Tweens::KillAll();
        Screen::SetSize(width, height);
        pixels.assign(static_cast<size_t>(width) * height, Color32(0, 0, 0, 255));
        UiSystem::SetScreenTarget(PixelTarget{pixels.data(), width, height, width});
        runner = std::make_unique<HeadlessRunner>();
        runner->SetInputScript([this](uint64_t) {
            if (post) post(Input::Feed());
            post = nullptr;
            Input::BeginFrame();
        });
    }

    // Changes the screen size (and the buffer) of the running world.
    void ResizeScreen(int width, int height) {
        Screen::SetSize(width, height);
        pixels.assign(static_cast<size_t>(width) * height, Color32(0, 0, 0, 255));
        UiSystem::SetScreenTarget(PixelTarget{pixels.data(), width, height, width});
    }

    // ---- Scene ----------------------------------------------------------------------------
    // A canvas (with a receiver) covering the screen.
    SceneObject* MakeCanvas(const std::string& name, int sortOrder = 0) {
        SceneObject* object = SceneObject::CreateWith<RectTransform>(name);
        Canvas* canvas = object->AddComponent<Canvas>();
        canvas->SetSortOrder(sortOrder);
        object->AddComponent<UiRaycaster>();
        return object;
    }

    // A rectangle under parent.
    static SceneObject* MakeRect(const std::string& name, SceneObject* parent, Vector2 anchorMin, Vector2 anchorMax,
                                 Vector2 anchoredPosition, Vector2 sizeDelta, Vector2 pivot = {0.5f, 0.5f}) {
        SceneObject* object = SceneObject::CreateWith<RectTransform>(name, parent->transform());
        auto* rect = static_cast<RectTransform*>(object->transform());
        rect->SetAnchors(anchorMin, anchorMax);
        rect->SetPivot(pivot);
        rect->SetAnchoredPosition(anchoredPosition);
        rect->SetSizeDelta(sizeDelta);
        return object;
    }

    static RectTransform* RectOf(SceneObject* object) { return static_cast<RectTransform*>(object->transform()); }

    // An event system object.
    static EventSystem* MakeEventSystem() {
        return SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    }

    // ---- Frames and input -----------------------------------------------------------------
    void Step(int frames = 1) { runner->Step(frames); }
    // Runs one frame whose input step posts what `events` posts.
    void StepWith(std::function<void(InputFeed&)> events) {
        post = std::move(events);
        runner->Step(1);
    }
    void Press(Vector2 at) { StepWith([at](InputFeed& f) { f.MouseDown(MouseButton::Left, at); }); }
    void MoveTo(Vector2 at) { StepWith([at](InputFeed& f) { f.MouseMove(at); }); }
    void Release(Vector2 at) { StepWith([at](InputFeed& f) { f.MouseUp(MouseButton::Left, at); }); }
    void Tap(Vector2 at) {
        Press(at);
        Release(at);
    }

    // ---- Pixels ---------------------------------------------------------------------------
    Color32 PixelAt(int x, int y) const { return pixels[static_cast<size_t>(y) * Screen::Width() + x]; }

    std::unique_ptr<HeadlessRunner> runner;
    std::function<void(InputFeed&)> post;
    std::vector<Color32> pixels;
};

}  // namespace engine::testing
