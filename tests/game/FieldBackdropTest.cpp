// The backdrop of the level scene: it is the field and the ground exactly as a camera at the
// main camera's view draws them, through strokes (patched, not redrawn), a new level and screen
// changes (landscape, portrait, back); it lies under every frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "GameSceneFixture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/input/Screen.h"
#include "game/scene/GameScene.h"
#include "game/scene/FieldBackdrop.h"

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

}  // namespace
