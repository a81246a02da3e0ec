// The backdrop of the level scene: it is the field and the ground exactly as a camera at the
// main camera's view draws them, through strokes (patched, not redrawn), a new level and screen
// changes (landscape, portrait, back); it lies under every frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "GameSceneFixture.h"
#include "devmenu/DevCanvas.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/input/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/scene/GameScene.h"
#include "game/scene/FieldBackdrop.h"
#include "game/ui/DeveloperTools.h"

namespace {

class FieldBackdropTest : public gametest::GameSceneFixture {
protected:
    // The field and the ground drawn now by a plain camera with the main camera's view and lens.
    std::unique_ptr<engine::RenderTexture> AsTheCameraSeesIt() const {
        const engine::Camera* eye = parts.camera;
        auto texture = std::make_unique<engine::RenderTexture>(engine::Graphics::ScreenWidth(), engine::Graphics::ScreenHeight(), 24);
        texture->Create();
        engine::SceneObject* object = engine::SceneObject::Create("ReferenceCamera");
        object->transform()->SetPositionAndRotation(eye->transform()->Position(), eye->transform()->Rotation());
        auto* camera = object->AddComponent<engine::Camera>();
        camera->SetEnabled(false);
        camera->SetFieldOfView(eye->FieldOfView());
        camera->SetNearClipPlane(eye->NearClipPlane());
        camera->SetFarClipPlane(eye->FarClipPlane());
        camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(eye->BackgroundColor());
        camera->SetCullingMask(1 << Snowpaint::kBackdropLayer);
        camera->SetTargetTexture(texture.get());
        camera->Render();
        engine::SceneObject::DestroyImmediate(object);
        return texture;
    }

    // Screen and Graphics at a new size.
    static void Resize(int width, int height) {
        engine::Screen::SetSize(width, height);
        engine::Graphics::SetScreenSize(width, height);
    }

    // Pixels of a and b that differ by more than one step in some channel.
    static int Differing(const engine::Texture& a, const engine::Texture& b) {
        int differing = 0;
        for (int i = 0; i < a.Width() * a.Height(); ++i) {
            const engine::Color32 p = a.Data()[i], q = b.Data()[i];
            differing += std::abs(p.r - q.r) > 1 || std::abs(p.g - q.g) > 1 || std::abs(p.b - q.b) > 1 ? 1 : 0;
        }
        return differing;
    }

    Snowpaint::FieldBackdrop* Backdrop() const { return parts.camera->GetComponent<Snowpaint::FieldBackdrop>(); }
};

TEST_F(FieldBackdropTest, BackdropIsWhatTheCameraSeesAtEveryViewAndRedrawnOnlyWhenTheViewChanges) {
    Build();
    Snowpaint::FieldBackdrop* backdrop = Backdrop();
    ASSERT_NE(backdrop, nullptr);
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{Width, Height}, Case{240, 400}, Case{Width, Height}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Resize(c.width, c.height);
        Step(2);
        ASSERT_NE(backdrop->Backdrop(), nullptr);
        ASSERT_EQ(backdrop->Backdrop()->Width(), c.width);
        ASSERT_EQ(backdrop->Backdrop()->Height(), c.height);
        EXPECT_EQ(Differing(*backdrop->Backdrop(), *AsTheCameraSeesIt()), 0);

        // A bottom corner of the frame shows neither effects nor the interface: the backdrop.
        const engine::Color32 frame = engine::Graphics::Screen().Row(1)[1];
        const engine::Color32 ground = backdrop->Backdrop()->Row(1)[1];
        EXPECT_EQ(frame.r, ground.r);
        EXPECT_EQ(frame.g, ground.g);
        EXPECT_EQ(frame.b, ground.b);

        const int renders = backdrop->RenderCount();
        Step(5);
        EXPECT_EQ(backdrop->RenderCount(), renders);  // nothing changed: no redraw
    }
}

// Strokes are patched into the picture (the field over their texels drawn again, nothing else),
// several in a frame together; a new level's fresh snow too.
TEST_F(FieldBackdropTest, StrokesAndANewLevelArePatchedIntoThePicture) {
    Build();
    Step(2);
    Snowpaint::FieldBackdrop* backdrop = Backdrop();
    const int renders = backdrop->RenderCount(), patches = backdrop->PatchCount();
    const auto before = AsTheCameraSeesIt();

    parts.snow->UpdateProgress(FieldPoint(0.3f, 0.4f), FieldPoint(0.6f, 0.7f));
    parts.snow->UpdateProgress(FieldPoint(0.1f, 0.1f), std::nullopt);       // a dot in a corner
    parts.snow->UpdateProgress(FieldPoint(0.95f, 0.2f), FieldPoint(1.1f, 0.25f));  // off the edge
    Step(1);
    EXPECT_EQ(backdrop->RenderCount(), renders);
    EXPECT_EQ(backdrop->PatchCount(), patches + 1);
    const auto after = AsTheCameraSeesIt();
    EXPECT_GT(Differing(*before, *after), 100);  // the melt shows
    EXPECT_EQ(Differing(*backdrop->Backdrop(), *after), 0);

    parts.snow->UpdateProgress(FieldPoint(0.5f, 0.5f), FieldPoint(0.55f, 0.52f));
    Step(1);
    EXPECT_EQ(Differing(*backdrop->Backdrop(), *AsTheCameraSeesIt()), 0);

    parts.snow->Init(1, false);
    Step(1);
    EXPECT_EQ(backdrop->RenderCount(), renders);
    EXPECT_EQ(Differing(*backdrop->Backdrop(), *AsTheCameraSeesIt()), 0);
}

// Hooks that run during a frame still find the last finished frame in the screen: the copy
// comes after them.
TEST_F(FieldBackdropTest, ScreenHoldsTheLastFrameUntilTheTaskStep) {
    Build();
    Step(2);
    const engine::RenderTexture& screen = engine::Graphics::Screen();
    std::vector<engine::Color32> last(screen.Data(), screen.Data() + screen.Width() * screen.Height());
    std::vector<engine::Color32> seen;
    engine::SceneObject* probe = engine::SceneObject::Create("Probe");
    struct Probe : engine::Component {
        std::vector<engine::Color32>* seen = nullptr;
        void OnUpdate() override {
            const engine::RenderTexture& s = engine::Graphics::Screen();
            seen->assign(s.Data(), s.Data() + s.Width() * s.Height());
        }
    };
    probe->AddComponent<Probe>()->seen = &seen;
    Step(1);
    ASSERT_EQ(seen.size(), last.size());
    int differing = 0;
    for (std::size_t i = 0; i < last.size(); ++i)
        differing += seen[i].r != last[i].r || seen[i].g != last[i].g || seen[i].b != last[i].b ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

// Watches every frame between the backdrop's restore and the cameras: the screen must then be
// the backdrop byte for byte, which is what a whole copy would have left.
class RestoreWatch {
public:
    explicit RestoreWatch(const Snowpaint::FieldBackdrop& watched) : backdrop(watched) {
        hook = engine::FrameLoop::AddHook(engine::FramePhase::Render, [this] { Check(); },
                                          engine::FrameLoop::kRenderCameras - 1, "restore watch");
        depthHook = engine::FrameLoop::AddHook(engine::FramePhase::Render, [this] { CheckDepth(); },
                                               engine::FrameLoop::kRenderGui + 10, "depth watch");
    }
    ~RestoreWatch() {
        engine::FrameLoop::RemoveHook(hook);
        engine::FrameLoop::RemoveHook(depthHook);
    }

    int frames = 0;         // frames checked
    int differing = 0;      // frames whose screen was not the backdrop
    int depthCleared = 0;   // frames whose drawing made the screen's deferred depth clear happen

private:
    void Check() {
        const engine::RenderTexture* picture = backdrop.Backdrop();
        const engine::RenderTexture& screen = engine::Graphics::Screen();
        if (picture == nullptr || picture->Width() != screen.Width() || picture->Height() != screen.Height()) return;
        ++frames;
        const std::size_t bytes = static_cast<std::size_t>(screen.Width()) * screen.Height() * sizeof(engine::Color32);
        // Read through const access: a writable view would itself count as an unreported write.
        if (std::memcmp(std::as_const(screen).Data(), std::as_const(*picture).Data(), bytes) != 0) ++differing;
    }

    // Nothing the game draws over the backdrop writes depth, so the main camera's clear of it
    // must still be waiting when the frame is drawn.
    void CheckDepth() {
        const engine::RenderTexture& screen = engine::Graphics::Screen();
        depthCleared += screen.DepthRowsAwaitFarClear(0, screen.Height()) ? 0 : 1;
    }

    const Snowpaint::FieldBackdrop& backdrop;
    engine::FrameLoop::HookId hook, depthHook;
};

// Play as a player sees it (the stream moving, its particles and shadow, steam, strokes, the
// result popup fading in and out, the next level's start, the developer menu opened and closed, the
// screen turned to portrait and back), on one thread and on two (the interface then replays its
// draws in bands): after every restore the screen is exactly the backdrop, and most restores
// copy only what was drawn over.
class FieldBackdropPlayTest : public FieldBackdropTest, public testing::WithParamInterface<int> {
protected:
    static constexpr int kWide = 640, kHigh = 360;
};

TEST_P(FieldBackdropPlayTest, RestoringOnlyTheDamageLeavesTheScreenAsAWholeCopyWouldThroughPlay) {
    engine::Graphics::SetThreadCount(GetParam());
    Resize(kWide, kHigh);  // room for the player beside the developer button
    Build();
    engine::SceneObject* object = engine::SceneObject::Create("AutoPlayer");
    auto* bot = object->AddComponent<Snowpaint::AutoPlayer>();
    bot->snow = parts.snow;
    bot->crosshair = parts.crosshair.crosshair;
    bot->levelPanel = parts.levelPanel.panel;
    bot->resultPopup = parts.resultPopup.popup;
    bot->camera = parts.camera;
    bot->levelsToPlay = 1;  // its end presses Continue: the next level starts
    Step(2);
    Snowpaint::FieldBackdrop* backdrop = Backdrop();
    DevMenu::DevCanvas* menu = nullptr;
    RestoreWatch watch(*backdrop);
    const int fullBefore = backdrop->FullRestoreCount(), partialBefore = backdrop->PartialRestoreCount();
    int frame = 0, popupFrames = 0, menuFrames = 0;
    const bool done = runner->RunUntil([&] {
        ++frame;
        if (frame == 80) {
            Snowpaint::InstallDeveloperTools(parts.snow);
            menu = engine::Object::FindObjectOfType<DevMenu::DevCanvas>(true);
        }
        // The player waits while the menu is open (the stream keeps playing under it).
        if (frame == 90) {
            bot->SetEnabled(false);
            menu->ButtonDevMenu()->OnClick();  // as a tap would
        }
        if (frame == 130) {
            menu->DevMenu()->OnClose();        // as its close button does
            bot->SetEnabled(true);
        }
        if (frame == 200) Resize(kHigh, kWide);
        if (frame == 230) Resize(kWide, kHigh);
        popupFrames += parts.resultPopup.root->ActiveInHierarchy() && parts.resultPopup.group->Alpha() > 0.0f ? 1 : 0;
        menuFrames += menu != nullptr && menu->IsDevMenuVisible() ? 1 : 0;
        return bot->Finished() || bot->Failed();
    }, 3000);
    ASSERT_TRUE(done);
    ASSERT_FALSE(bot->Failed()) << bot->Failure() << " at frame " << frame;
    Step(20);  // the next level's first frames
    engine::Graphics::SetThreadCount(1);
    EXPECT_GT(popupFrames, 20);
    EXPECT_GT(menuFrames, 20);
    EXPECT_GT(watch.frames, 250);
    EXPECT_EQ(watch.differing, 0);
    EXPECT_EQ(watch.depthCleared, 0);
    const int full = backdrop->FullRestoreCount() - fullBefore, partial = backdrop->PartialRestoreCount() - partialBefore;
    EXPECT_GE(full, 2);  // at least the two turns of the screen
    EXPECT_GT(partial, watch.frames / 2);
}

INSTANTIATE_TEST_SUITE_P(Threads, FieldBackdropPlayTest, testing::Values(1, 2));

// A writer that hands itself the screen's texels without saying what it wrote makes the next
// restore copy everything; a writer that reports its box is put right by a partial one.
TEST_F(FieldBackdropTest, AWriteTheScreenDoesNotReportMakesTheNextRestoreWhole) {
    Build();
    Step(3);
    Snowpaint::FieldBackdrop* backdrop = Backdrop();
    RestoreWatch watch(*backdrop);
    engine::RenderTexture& screen = engine::Graphics::Screen();
    const engine::Color32 magenta(255, 0, 255, 255);
    struct Case {
        const char* writer;
        bool reports;
    };
    for (const Case c : {Case{"reporting", true}, Case{"silent", false}, Case{"reporting again", true}}) {
        SCOPED_TRACE(c.writer);
        // After the frame's drawing, as a late overlay would.
        const auto hook = engine::FrameLoop::AddHook(engine::FramePhase::Render, [&] {
            if (c.reports) {
                screen.DataForDrawing()[static_cast<std::size_t>(7) * screen.Width() + 5] = magenta;
                screen.AddDamage(5, 7, 6, 8);
            } else {
                screen.Data()[static_cast<std::size_t>(7) * screen.Width() + 5] = magenta;
            }
        }, engine::FrameLoop::kRenderGui + 10, "late writer");
        Step(1);
        engine::FrameLoop::RemoveHook(hook);
        EXPECT_EQ(std::as_const(screen).Row(7)[5], magenta);
        const int full = backdrop->FullRestoreCount(), partial = backdrop->PartialRestoreCount();
        Step(1);
        EXPECT_EQ(backdrop->FullRestoreCount() - full, c.reports ? 0 : 1);
        EXPECT_EQ(backdrop->PartialRestoreCount() - partial, c.reports ? 1 : 0);
        EXPECT_NE(std::as_const(screen).Row(7)[5], magenta);
    }
    EXPECT_EQ(watch.differing, 0);
}

}  // namespace
