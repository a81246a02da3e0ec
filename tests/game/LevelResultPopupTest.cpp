// LevelResultPopup on a built popup: the percentage, bar and stars it shows, the fades with
// clicks blocked while they run, the callback at the end, the HUD switch, and the before and
// after pictures copied from a tiny matching camera (8 x 6 pixels, cleared to a solid colour).
#include "game/LevelResultPopup.h"

#include <gtest/gtest.h>

#include <memory>

#include "HudSceneFixture.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "engine/math/Color.h"
#include "game/SnowpaintDevContent.h"
#include "game/ui/HudBuilder.h"
#include "runtime/Errors.h"

namespace {

// Takes a built result popup through its whole life: Show sets the numbers, takes the after
// picture and starts the fade-in, Continue starts the fade-out, and its end hides the root and
// calls back. Time passes only when the runner steps, so each test decides how far a fade has
// come; a Click alone costs two frames. The pictures come from a camera with its own small target,
// and these colours, used as its background or as old contents of the target, show at which moment
// a picture was taken.
constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kBlue{0, 0, 1, 1};
constexpr engine::Color kGreen{0, 1, 0, 1};

// Every pixel of a texture equals colour.
::testing::AssertionResult AllPixels(const engine::Texture* texture, engine::Color colour) {
    // The cast gives null both for no texture and for one that is not a Texture2D, such as the
    // camera's own target, so either is reported as "no picture".
    auto* picture = dynamic_cast<const engine::Texture2D*>(texture);
    if (picture == nullptr) return ::testing::AssertionFailure() << "no picture";
    for (int y = 0; y < picture->Height(); ++y)
        for (int x = 0; x < picture->Width(); ++x) {
            const engine::Color c = picture->GetPixel(x, y);
            // One step of an 8-bit channel is about 0.004, so 0.01 forgives rounding in storage
            // but no visible difference.
            if (std::abs(c.r - colour.r) > 0.01f || std::abs(c.g - colour.g) > 0.01f ||
                std::abs(c.b - colour.b) > 0.01f || std::abs(c.a - colour.a) > 0.01f)
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << c.r << " " << c.g
                                                     << " " << c.b << " " << c.a;
        }
    return ::testing::AssertionSuccess();
}

class LevelResultPopupTest : public gametest::HudSceneFixture {
protected:
    // Length of both fades: 30 frames at 1/60 s. The waits below add a few frames to it so that
    // they do not end exactly on the last one.
    static constexpr float kFade = 0.5f;

    void SetUp() override {
        HudSceneFixture::SetUp();
        snapshotTarget = std::make_unique<engine::RenderTexture>(8, 6);
        engine::SceneObject* eye = engine::SceneObject::Create("SnapshotCamera");
        camera = eye->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        // Nothing stands in front of the camera unless a test puts it there, so a picture is one
        // solid colour: the background at the moment of rendering.
        camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(kRed);
        camera->SetTargetTexture(snapshotTarget.get());
        parts = Snowpaint::BuildResultPopup(
            {.matchingCamera = camera, .showDuration = kFade, .hideDuration = kFade});
        popup = parts.popup;
    }

    void TearDown() override {
        // The camera holds a plain pointer to the target, so it is detached first and the target
        // is freed last, after the base class has taken the scene down. The camera may be missing
        // if SetUp stopped early, or already destroyed.
        if (camera != nullptr && camera->IsAlive()) camera->SetTargetTexture(nullptr);
        HudSceneFixture::TearDown();
        snapshotTarget.reset();
    }

    // Shows a result whose end is counted in hidedCalls.
    void ShowResult(float progress = 0.7f, int stars = 2) {
        popup->Show(progress, stars, [this] { ++hidedCalls; });
    }
    void FinishFadeIn() { runner->RunFor(kFade + 0.05); }
    bool Shown() const { return parts.root->ActiveSelf(); }
    engine::Vector2 ContinueCentre() const { return CentreOf(parts.continueButton->Owner()); }

    std::unique_ptr<engine::RenderTexture> snapshotTarget;
    engine::Camera* camera = nullptr;
    Snowpaint::ResultPopupParts parts;
    Snowpaint::LevelResultPopup* popup = nullptr;
    int hidedCalls = 0;
};

// ---- What it shows -------------------------------------------------------------------------------

TEST_F(LevelResultPopupTest, PercentageIsTheCoverageRoundedToAWholeNumber) {
    // 0.625 is exact in binary, so it gives exactly 62.5 and shows that halves go up to 63;
    // rounding halves to even would give 62.
    const std::pair<float, const char*> cases[] = {
        {0.614f, "61%"}, {0.616f, "62%"}, {1.0f, "100%"}, {0.0f, "0%"}, {0.625f, "63%"}, {0.995f, "100%"},
    };
    for (const auto& [progress, text] : cases) {
        ShowResult(progress);
        EXPECT_EQ(parts.percentage->GetText(), text) << progress;
    }
}

TEST_F(LevelResultPopupTest, CoverageBarSlidesByItsWidthTimesTheCoverage) {
    ShowResult(0.75f);
    engine::RectTransform* fill = parts.bar->progressBar.Get();
    // The fill keeps its size and is moved: at coverage 0.75 a fill 400 wide stands at x 300, at
    // coverage 0 it stands at 0.
    EXPECT_FLOAT_EQ(fill->AnchoredPosition().x, fill->Size().x * 0.75f);
}

TEST_F(LevelResultPopupTest, ShowsAsManyStarsAsCollectedUpToTheImagesThereAre) {
    // The count is limited at both ends: 7 lights the three images there are, -1 lights none. As
    // -1 follows 7 on the same popup, Show must also switch off stars left on by the previous
    // result.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {3, 3}, {7, 3}, {-1, 0}};
    for (const auto& [collected, shown] : cases) {
        ShowResult(0.5f, collected);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(parts.stars[i]->ActiveSelf(), i < shown) << collected << " stars, image " << i;
    }
}

// ---- Fades and clicks -----------------------------------------------------------------------------

TEST_F(LevelResultPopupTest, FadesInFromTransparentWithClicksBlockedUntilTheFadeEnds) {
    EXPECT_FALSE(Shown()) << "built hidden";
    ShowResult();
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(parts.group->Alpha(), 0.0f);
    EXPECT_FALSE(parts.raycaster->Enabled());

    // This click falls into the first frames of the fade-in. Had it been accepted, the popup would
    // be fading out by the time FinishFadeIn returns, and alpha would not be 1.
    Click(ContinueCentre());
    EXPECT_GT(parts.group->Alpha(), 0.0f);
    FinishFadeIn();
    EXPECT_FLOAT_EQ(parts.group->Alpha(), 1.0f) << "the early click did not start the fade-out";
    EXPECT_TRUE(parts.raycaster->Enabled());
    EXPECT_TRUE(Shown());
    EXPECT_EQ(hidedCalls, 0);
}

TEST_F(LevelResultPopupTest, ContinueFadesOutOnceAndCallsBackOnceAtTheEnd) {
    ShowResult();
    FinishFadeIn();
    Click(ContinueCentre());
    EXPECT_FALSE(parts.raycaster->Enabled());
    EXPECT_TRUE(Shown());
    runner->RunFor(0.3);
    Click(ContinueCentre());                             // blocked: must not restart the fade
    // About 20 of the fade's 30 frames have passed by now, so some 10 remain and 12 are enough. A
    // fade restarted by the second click would need about 30 more.
    EXPECT_TRUE(runner->RunUntil([this] { return !Shown(); }, 12)) << "the fade-out ends on time";
    EXPECT_EQ(hidedCalls, 1);
    EXPECT_FLOAT_EQ(parts.group->Alpha(), 0.0f);
    EXPECT_TRUE(parts.raycaster->Enabled());
    // A further second of frames, to show that no second callback comes late.
    runner->RunFor(1.0);
    EXPECT_EQ(hidedCalls, 1);
}

TEST_F(LevelResultPopupTest, TheNextShowReplacesTheCallback) {
    int firstCalls = 0, secondCalls = 0;
    popup->Show(0.5f, 1, [&] { ++firstCalls; });
    FinishFadeIn();
    Click(ContinueCentre());
    runner->RunFor(kFade + 0.1);
    popup->Show(0.5f, 1, [&] { ++secondCalls; });
    FinishFadeIn();
    Click(ContinueCentre());
    runner->RunFor(kFade + 0.1);
    // If callbacks piled up instead of being replaced, the second closing would raise this count
    // to 2.
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 1);
}

TEST_F(LevelResultPopupTest, AShowDuringTheFadeOutIsNotEndedByTheOldFade) {
    int firstCalls = 0, secondCalls = 0;
    popup->Show(0.5f, 1, [&] { ++firstCalls; });
    FinishFadeIn();
    Click(ContinueCentre());
    runner->RunFor(0.2);
    popup->Show(0.9f, 3, [&] { ++secondCalls; });
    // The old fade-out had about 0.3 s left, so its end falls inside this wait. It must neither
    // hide the popup nor call back, while the new fade-in has time to finish.
    runner->RunFor(kFade + 0.1);
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(parts.group->Alpha(), 1.0f);
    // The first callback is dropped, not called late, and the second waits for Continue.
    EXPECT_EQ(firstCalls + secondCalls, 0);
}

TEST_F(LevelResultPopupTest, NothingUnderThePopupReactsWhileItShowsOrFades) {
    Snowpaint::LevelPanelParts panel = Snowpaint::BuildLevelPanel();
    int undoClicks = 0;
    panel.panel->OnClickUndo += [&] { ++undoClicks; };
    // The panel's buttons get their handlers in their first frame; without it the zero below would
    // prove nothing.
    runner->Step(1);
    const engine::Vector2 undo = CentreOf(panel.undoButton->Owner());

    ShowResult();
    Click(undo);                                         // during the fade-in
    FinishFadeIn();
    Click(undo);                                         // while shown
    Click(ContinueCentre());
    Click(undo);                                         // during the fade-out
    EXPECT_EQ(undoClicks, 0);
    runner->RunFor(kFade + 0.1);
    Click(undo);
    EXPECT_EQ(undoClicks, 1) << "once the popup is gone the panel answers again";
}

// ---- Pictures -------------------------------------------------------------------------------------

TEST_F(LevelResultPopupTest, PicturesAreRenderedByTheMatchingCameraAtTheirMoment) {
    popup->RememberStartPainting();
    // Kept as a plain pointer so that its identity can be compared after Show, which must leave
    // the before picture alone.
    engine::Texture* before = parts.before->GetTexture();
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->Width(), 8);
    EXPECT_EQ(before->Height(), 6);
    auto* picture = dynamic_cast<engine::Texture2D*>(before);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Format(), engine::TextureFormat::RGBA32);
    EXPECT_FALSE(picture->HasMipChain());
    EXPECT_TRUE(AllPixels(before, kRed));
    EXPECT_EQ(engine::RenderTexture::Active(), nullptr) << "no target is left active";

    // Three colours tell three outcomes apart: blue means Show rendered anew, green that it copied
    // what was already in the target, red that it reused the first picture.
    camera->SetBackgroundColor(kBlue);
    snapshotTarget->Clear(false, true, kGreen);          // stale contents: the camera must render now
    ShowResult();
    EXPECT_TRUE(AllPixels(parts.after->GetTexture(), kBlue));
    EXPECT_EQ(parts.before->GetTexture(), before);
    EXPECT_TRUE(AllPixels(before, kRed)) << "a copy, not the camera's texture";
}

TEST_F(LevelResultPopupTest, PictureKeepsTheCamerasImageTheRightWayUp) {
    // The camera sees 8 x 6 world units; a green quad covers the lower half of its view.
    camera->SetOrthographicSize(3.0f);
    engine::Mesh quad;
    quad.SetQuad(8.0f, 3.0f);
    engine::Material paint(engine::Shader::Find("Unlit/Color"));
    paint.SetColor(kGreen);
    engine::SceneObject* field = engine::SceneObject::Create("Field");
    // A quad 3 units high centred at y -1.5 reaches from -3 to 0. At one pixel per unit that fills
    // rows 0 to 2 of the picture and leaves rows 3 to 5 red.
    field->transform()->SetPosition({0, -1.5f, 5});
    field->AddComponent<engine::MeshFilter>()->SetSharedMesh(&quad);
    field->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(&paint);

    popup->RememberStartPainting();
    auto* picture = dynamic_cast<engine::Texture2D*>(parts.before->GetTexture());
    ASSERT_NE(picture, nullptr);
    for (int x = 0; x < 8; ++x) {
        // Row 0 is the bottom row, so a copy turned upside down would be red here and green in row
        // 5.
        EXPECT_EQ(picture->GetPixel(x, 0).g, 1.0f) << "bottom row, x " << x;
        EXPECT_EQ(picture->GetPixel(x, 5).r, 1.0f) << "top row, x " << x;
    }
    // The field points at the mesh and material on this function's stack, so it has to go before
    // they do.
    engine::Object::DestroyImmediate(field);
}

TEST_F(LevelResultPopupTest, RetakingAPictureReleasesTheOneItReplaces) {
    popup->RememberStartPainting();
    engine::Ref<engine::Texture> first = parts.before->GetTexture();
    camera->SetBackgroundColor(kBlue);
    popup->RememberStartPainting();                     // undo: the before picture again
    engine::Ref<engine::Texture> second = parts.before->GetTexture();
    ASSERT_TRUE(second);
    // Only the addresses are compared; the first texture is due for release and is not read.
    EXPECT_NE(second.Get(), first.RawPointer());
    EXPECT_TRUE(AllPixels(second.Get(), kBlue));
    runner->Step(1);
    EXPECT_FALSE(first) << "released at the end of the frame";
    EXPECT_TRUE(second);
}

TEST_F(LevelResultPopupTest, APictureTheScenePutThereIsNotReleased) {
    // Owned by the test through the unique_ptr. The popup may release only pictures it made
    // itself; releasing this one would destroy it twice.
    auto foreign = std::make_unique<engine::Texture2D>(2, 2);
    parts.before->SetTexture(foreign.get());
    popup->RememberStartPainting();
    runner->Step(1);
    EXPECT_TRUE(foreign->IsAlive());
    EXPECT_NE(parts.before->GetTexture(), foreign.get());
}

TEST_F(LevelResultPopupTest, AMatchingCameraWithoutATextureIsAClearError) {
    camera->SetTargetTexture(nullptr);
    EXPECT_THROW(popup->RememberStartPainting(), runtime::InvalidOperationError);
    // The error comes before anything is assigned, so the image is left without a picture.
    EXPECT_EQ(parts.before->GetTexture(), nullptr);
}

// ---- Developer switch and lifetime ---------------------------------------------------------------

TEST_F(LevelResultPopupTest, HudSwitchHidesAPendingResultAndShowsItAgain) {
    ShowResult();
    FinishFadeIn();
    Snowpaint::SnowpaintDevContent::OnChangeEnabledGUI(false);
    EXPECT_FALSE(Shown());
    Snowpaint::SnowpaintDevContent::OnChangeEnabledGUI(true);
    EXPECT_TRUE(Shown());
    // Being hidden by the switch does not end the result: once shown again it closes in the usual
    // way and calls back once.
    Click(ContinueCentre());
    runner->RunFor(kFade + 0.1);
    EXPECT_EQ(hidedCalls, 1);
}

TEST_F(LevelResultPopupTest, HudSwitchDoesNotBringBackAClosedPopup) {
    ShowResult();
    FinishFadeIn();
    Click(ContinueCentre());
    runner->RunFor(kFade + 0.1);
    // With no result pending, turning the HUD on must leave the root inactive. The click that
    // follows would otherwise raise the count to 2.
    Snowpaint::SnowpaintDevContent::OnChangeEnabledGUI(true);
    EXPECT_FALSE(Shown()) << "an invisible popup would swallow clicks and close a level again";
    Click(ContinueCentre());
    runner->RunFor(kFade + 0.1);
    EXPECT_EQ(hidedCalls, 1);
}

TEST_F(LevelResultPopupTest, ADestroyedPopupLeavesTheSwitchAndFreesItsPictures) {
    popup->RememberStartPainting();
    // This Ref only watches the texture and does not keep it alive, so it turns empty once the
    // popup's picture is released.
    engine::Ref<engine::Texture> picture = parts.before->GetTexture();
    const int before = Snowpaint::SnowpaintDevContent::OnChangeEnabledGUI.Count();
    engine::Object::DestroyImmediate(parts.root);
    EXPECT_EQ(Snowpaint::SnowpaintDevContent::OnChangeEnabledGUI.Count(), before - 1);
    Snowpaint::SnowpaintDevContent::OnChangeEnabledGUI(true);
    // The release happens at the end of a frame, so one frame has to run before the check.
    runner->Step(1);
    EXPECT_FALSE(picture);
}

// The coverage bar's track is rounded; the fill must stay inside it at every value, its end at
// the track's start rounded like the track instead of a square cut-off whose corners stick out.
TEST_F(LevelResultPopupTest, TheBarsFillStaysInsideTheRoundedTrack) {
    ShowResult(0.5f, 1);
    // The colour limits in warm suit an opaque popup, so the fade has to be over before pixels of
    // the screen are read.
    FinishFadeIn();
    const engine::RenderTexture& screen = engine::Graphics::Screen();
    const engine::Rect track = static_cast<engine::RectTransform*>(parts.bar->Owner()->transform())->WorldRect();
    auto warm = [&](float x, float y) {
        const engine::Color32 c = screen.Row(static_cast<int>(y))[static_cast<int>(x)];
        // Accepts yellow to orange only: white fails on blue, pure red fails on green.
        return c.r > 180 && c.g > 140 && c.b < 140;
    };
    const float inset = 1.0f;
    // The fill shows from the track's start to about its middle ...
    EXPECT_TRUE(warm(track.x + track.height * 0.5f, track.y + track.height * 0.5f));
    // This point and the next lie on either side of the fill's end at 0.5 of the width, with some
    // room left for its rounded tip.
    EXPECT_TRUE(warm(track.x + track.width * 0.45f, track.y + track.height * 0.5f));
    EXPECT_FALSE(warm(track.x + track.width * 0.6f, track.y + track.height * 0.5f));
    // ... but not in the corners at the start, outside the track's rounding.
    EXPECT_FALSE(warm(track.x + inset, track.y + inset));
    // YMax is the edge just past the last row, so one pixel is taken off to reach that row and the
    // inset moves in from there, mirroring the corner above.
    EXPECT_FALSE(warm(track.x + inset, track.YMax() - 1.0f - inset));
}

}  // namespace
