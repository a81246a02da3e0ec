// Crosshair, PlayableArea and SlideProgressBar on a built crosshair over a small field: a
// playable snow box, a non-playable rock beside it and a non-playable post standing on the
// snow, seen by an orthographic camera looking straight down (30 pixels per world unit, the
// world origin at the screen centre, world +z up the screen). Config: aim offset 2, charge 1 s.
#include "game/Crosshair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "HudSceneFixture.h"
#include "engine/core/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/RectTransform.h"
#include "game/PlayableArea.h"
#include "game/SlideProgressBar.h"
#include "game/SnowpaintDevContent.h"
#include "game/ui/HudBuilder.h"

using engine::Vector3;

namespace {

// Calls ChangeProgress every frame, as the level controller does while the finger is held.
class ChargeEveryFrame : public engine::Component {
public:
    // Must be set before the next frame runs, because OnUpdate dereferences it without a check;
    // StartCharging sets it right after adding the component.
    Snowpaint::Crosshair* crosshair = nullptr;
    void OnUpdate() override { crosshair->ChangeProgress(); }
};

// Compares axis by axis within 1e-4, since aim points come out of float rotation and addition. It
// returns void, so no message can be streamed into it; a caller that wants context uses
// SCOPED_TRACE.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Each test starts from a freshly built scene and drives the crosshair by direct calls rather than
// pointer events. Placing and moving the aim point can be checked straight after the call, while
// charging and the marker's screen position are checked after the runner has stepped frames.
class CrosshairTest : public gametest::HudSceneFixture {
protected:
    void SetUp() override {
        HudSceneFixture::SetUp();
        engine::SceneObject* eye = engine::SceneObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        // The 90 degree pitch points the view down -y, so world x and z map to screen x and y. The
        // orthographic size of 5 set below is half the view height, so 10 world units fill the 300
        // pixel screen height: 30 pixels per unit.
        eye->transform()->SetPositionAndRotation({0, 10, 0}, engine::Quaternion::Euler({90, 0, 0}));
        camera = eye->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(5.0f);

        // Snow and rock have their tops at y = 0: centre -0.5 plus half of height 1. The snow
        // spans -5 to 5 in x and z, the rock 19 to 21 in x, and the post rises from y 0 to 1 over
        // x 2.5 to 3.5 and z -3.5 to -2.5. Only the snow gets the PlayableArea mark.
        AddBox("Snow", {0, -0.5f, 0}, {10, 1, 10})->AddComponent<Snowpaint::PlayableArea>();
        AddBox("Rock", {20, -0.5f, 0}, {2, 1, 2});
        AddBox("Post", {3, 0.5f, -3}, {1, 1, 1});

        parts = Snowpaint::BuildCrosshair({.camera = camera});
        crosshair = parts.crosshair;
    }

    static engine::SceneObject* AddBox(const char* name, Vector3 centre, Vector3 size) {
        engine::SceneObject* box = engine::SceneObject::Create(name);
        box->transform()->SetPosition(centre);
        box->AddComponent<engine::BoxCollider>()->SetSize(size);
        return box;
    }

    // The anchored x of the charge bar's fill and the fill's width.
    float FillX() const { return parts.bar->progressBar->AnchoredPosition().x; }
    // FillX divided by this width is the share of the bar that shows, which the charge tests
    // compare with progress over charge time.
    float FillWidth() const { return parts.bar->progressBar->Size().x; }

    // Puts the aim point at a world point through a first touch and no move.
    void AimAt(Vector3 aim) {
        // The reset makes the next touch place the crosshair instead of dragging on. Subtracting 2
        // on z cancels the configured aim offset: for aim (1, 0, 1) the touch lands at (1, 0, -1)
        // and the offset brings it back. This holds only while the offset is 2 and the crosshair
        // is unrotated.
        crosshair->ResetFirstTouch();
        crosshair->OnInputStarted(aim - Vector3{0, 0, 2});
        crosshair->ChangeOffset(Vector3::zero());
    }

    // The charge does not move until the runner steps a frame. The returned driver lets a test
    // stop charging by disabling it.
    ChargeEveryFrame* StartCharging() {
        auto* driver = engine::SceneObject::Create("Charger")->AddComponent<ChargeEveryFrame>();
        driver->crosshair = crosshair;
        return driver;
    }

    engine::Camera* camera = nullptr;
    Snowpaint::CrosshairParts parts;
    Snowpaint::Crosshair* crosshair = nullptr;
};

// ---- Placement and relative moves --------------------------------------------------------------

TEST_F(CrosshairTest, FirstTouchShowsCrosshairAtTapWithAimPointAhead) {
    crosshair->ResetFirstTouch();
    EXPECT_FALSE(parts.root->ActiveSelf());
    EXPECT_FALSE(parts.marker->ActiveSelf()) << "the screen marker hides with the crosshair";

    crosshair->OnInputStarted({1, 0, -1});
    EXPECT_TRUE(parts.root->ActiveSelf());
    EXPECT_TRUE(parts.marker->ActiveSelf());
    ExpectNear(parts.root->transform()->Position(), {1, 0, -1});
    ExpectNear(parts.target->Position(), {1, 0, 1});

    crosshair->ChangeOffset(Vector3::zero());
    ExpectNear(crosshair->GetTargetPosition(), {1, 0, 1});
    ExpectNear(parts.target->Position(), {1, 0, 1});
}

TEST_F(CrosshairTest, HeldMovesFollowTheDisplacementFromTheTouchStartAndRememberThePreviousAim) {
    crosshair->ResetFirstTouch();
    crosshair->OnInputStarted({0, 0, 0});                  // aim at (0, 0, 2)
    crosshair->ChangeOffset({1, 0, 0});
    ExpectNear(crosshair->GetTargetPosition(), {1, 0, 2});
    // ASSERT rather than EXPECT, because dereferencing an empty optional below would be undefined
    // behaviour.
    ASSERT_TRUE(crosshair->PrevTargetPosition().has_value());
    ExpectNear(*crosshair->PrevTargetPosition(), {0, 0, 2});

    // The start aim (0, 0, 2) plus (3, 0, -1) gives (3, 0, 1); adding to the earlier move would
    // give x = 4 instead.
    crosshair->ChangeOffset({3, 0, -1});                   // measured from the start, not added up
    ExpectNear(crosshair->GetTargetPosition(), {3, 0, 1});
    ExpectNear(*crosshair->PrevTargetPosition(), {1, 0, 2});
    ExpectNear(parts.target->Position(), {3, 0, 1});
    SCOPED_TRACE("only the aim point moves");
    ExpectNear(parts.root->transform()->Position(), {0, 0, 0});
}

TEST_F(CrosshairTest, SecondTouchElsewhereDoesNotJumpAndDragsOnFromTheLastAim) {
    crosshair->ResetFirstTouch();
    crosshair->OnInputStarted({0, 0, 0});
    crosshair->ChangeOffset({2, 0, 0});                    // aim at (2, 0, 2)
    crosshair->OnInputStopped();
    crosshair->OnPeeStopped();

    // A fresh placement would put the root at (-4, 0, -4) and the aim at (-4, 0, -2). Instead the
    // last aim (2, 0, 2) becomes the new drag start, so the move of (0, 0, 1) ends at (2, 0, 3).
    crosshair->OnInputStarted({-4, 0, -4});                // far away on the screen
    ExpectNear(parts.root->transform()->Position(), {0, 0, 0});
    ExpectNear(parts.target->Position(), {2, 0, 2});
    crosshair->ChangeOffset({0, 0, 1});
    ExpectNear(crosshair->GetTargetPosition(), {2, 0, 3});
    ExpectNear(parts.target->Position(), {2, 0, 3});
}

TEST_F(CrosshairTest, ResetFirstTouchMakesTheNextTouchPlaceTheCrosshairAgain) {
    crosshair->ResetFirstTouch();
    crosshair->OnInputStarted({0, 0, 0});
    crosshair->ChangeOffset({2, 0, 0});
    crosshair->OnInputStopped();

    crosshair->ResetFirstTouch();
    EXPECT_FALSE(parts.root->ActiveSelf());
    crosshair->OnInputStarted({-3, 0, -3});
    ExpectNear(parts.root->transform()->Position(), {-3, 0, -3});
    ExpectNear(parts.target->Position(), {-3, 0, -1});
}

TEST_F(CrosshairTest, AimOffsetFollowsTheCrosshairsLocalForwardAxis) {
    // The yaw separates the local axis from the world one: an offset along world z would put the
    // aim at (0, 0, 2), not (2, 0, 0).
    parts.root->transform()->SetRotation(engine::Quaternion::Euler({0, 90, 0}));  // forward = +x
    crosshair->ResetFirstTouch();
    crosshair->OnInputStarted({0, 0, 0});
    ExpectNear(parts.target->Position(), {2, 0, 0});
}

// ---- Playable area ------------------------------------------------------------------------------

TEST_F(CrosshairTest, PlayableAreaIsDecidedByTheFirstColliderBelowTheAimPoint) {
    // The post case has its aim at y = 0, level with the post's base, so the answer is right only
    // if the search down starts above that height and meets the post before the snow. The 4.9 case
    // lies just inside the snow's edge at 5.
    struct Case {
        const char* where;
        Vector3 aim;
        bool playable;
    };
    const Case cases[] = {
        {"snow", {1, 0, 1}, true},
        {"snow edge inside", {4.9f, 0, 0}, true},
        {"non-playable rock", {20, 0, 0}, false},
        {"post standing on the snow", {3, 0, -3}, false},
        {"nothing below", {-30, 0, 0}, false},
    };
    for (const Case& c : cases) {
        AimAt(c.aim);
        EXPECT_EQ(crosshair->IsInPlayableArea(), c.playable) << c.where;
    }
}

TEST_F(CrosshairTest, ASnowBoxWithoutThePlayableMarkIsNotPlayable) {
    // The box and its collider stay, so the result can change only through the missing mark.
    // DestroyImmediate removes it before the check, with no frame in between.
    engine::Object::DestroyImmediate(engine::SceneObject::Find("Snow")->GetComponent<Snowpaint::PlayableArea>());
    AimAt({1, 0, 1});
    EXPECT_FALSE(crosshair->IsInPlayableArea());
}

// ---- Charge -------------------------------------------------------------------------------------

TEST_F(CrosshairTest, FramesSummingToOneSecondCompleteTheChargeAndTheBarFills) {
    AimAt({0, 0, 0});
    crosshair->SetProgressBarVisible(true);
    StartCharging();
    // Quarters add up exactly in binary floating point, so the fourth step lands on 1.0 with no
    // rounding doubt. After the third, the fill stands at 0.75 of its width and the crosshair must
    // not be ready.
    for (int frame = 1; frame <= 3; ++frame) {
        runner->StepSeconds(0.25);
        EXPECT_FALSE(crosshair->IsReady()) << "after " << frame * 0.25 << " s";
        EXPECT_NEAR(FillX(), FillWidth() * 0.25f * static_cast<float>(frame), 1e-3f);
    }
    runner->StepSeconds(0.25);
    EXPECT_TRUE(crosshair->IsReady());
    EXPECT_FLOAT_EQ(crosshair->Progress(), 1.0f);
    runner->StepSeconds(0.25);
    EXPECT_TRUE(crosshair->IsReady()) << "the charge stays complete while held";
    EXPECT_FLOAT_EQ(crosshair->Progress(), 1.0f) << "capped";
    EXPECT_NEAR(FillX(), FillWidth(), 1e-3f);
}

TEST_F(CrosshairTest, SixtyFramesPerSecondChargeInAboutOneSecond) {
    AimAt({0, 0, 0});
    StartCharging();
    // A sixtieth of a second has no exact float value, so the sum may reach 1 a frame early or
    // late. 58 frames are about 0.967 s, clearly too short, and the few extra frames absorb the
    // rounding.
    runner->Step(58);
    EXPECT_FALSE(crosshair->IsReady());
    EXPECT_TRUE(runner->RunUntil([this] { return crosshair->IsReady(); }, 4));
}

TEST_F(CrosshairTest, StoppingResetsChargeBarEffectsAndPreviousPoint) {
    AimAt({0, 0, 0});
    crosshair->ChangeOffset({1, 0, 0});
    crosshair->SetProgressBarVisible(true);
    crosshair->ShowVfx();
    ChargeEveryFrame* driver = StartCharging();
    runner->StepSeconds(0.5);
    driver->SetEnabled(false);
    // Proves that the bar had moved, so the zero checked after OnPeeStopped comes from the reset
    // and not from a charge that never began.
    ASSERT_GT(FillX(), 0.0f);

    crosshair->OnPeeStopped();
    EXPECT_FLOAT_EQ(crosshair->Progress(), 0.0f);
    EXPECT_FALSE(crosshair->IsReady());
    EXPECT_FLOAT_EQ(FillX(), 0.0f);
    EXPECT_FALSE(parts.chargeBar->ActiveSelf());
    EXPECT_FALSE(parts.steamVfx->ActiveSelf());
    EXPECT_FALSE(parts.splashVfx->ActiveSelf());
    EXPECT_FALSE(crosshair->PrevTargetPosition().has_value());
}

TEST_F(CrosshairTest, ALongerChargeTimeScalesTheBarAndNeverCompletes) {
    // The offset is repeated as 2.0 because AimAt relies on it. With a charge time of 2 s, the
    // first quarter second fills 0.25 / 2 = 0.125 of the bar.
    LoadTuning(R"("crosshairVerticalOffset": 2.0, "startPeingDelay": 2.0)");
    AimAt({0, 0, 0});
    StartCharging();
    runner->StepSeconds(0.25);
    EXPECT_NEAR(FillX(), FillWidth() * 0.125f, 1e-3f);
    for (int i = 0; i < 8; ++i) runner->StepSeconds(0.25);
    EXPECT_FLOAT_EQ(crosshair->Progress(), 1.0f) << "the cap is 1.0, not the charge time";
    EXPECT_NEAR(FillX(), FillWidth() * 0.5f, 1e-3f);
    EXPECT_FALSE(crosshair->IsReady());
}

TEST_F(CrosshairTest, AZeroChargeTimeShowsAFullBarInsteadOfDividingByZero) {
    LoadTuning(R"("crosshairVerticalOffset": 2.0, "startPeingDelay": 0.0)");
    AimAt({0, 0, 0});
    StartCharging();
    runner->Step(1);
    // Float division by zero yields infinity or a non-number without stopping the program, so
    // finiteness is checked on its own before the width.
    EXPECT_TRUE(std::isfinite(FillX()));
    EXPECT_NEAR(FillX(), FillWidth(), 1e-3f);
}

TEST_F(CrosshairTest, BarVisibilityFollowsTheBarsOwnStateInTheHierarchy) {
    AimAt({0, 0, 0});
    EXPECT_FALSE(parts.chargeBar->ActiveSelf()) << "hidden at creation";
    crosshair->SetProgressBarVisible(true);
    // ActiveInHierarchy also depends on the parents, so this needs the crosshair shown by AimAt
    // first; ActiveSelf alone would pass under a hidden parent.
    EXPECT_TRUE(parts.chargeBar->ActiveInHierarchy());
    crosshair->SetProgressBarVisible(true);
    EXPECT_TRUE(parts.chargeBar->ActiveSelf());
    crosshair->SetProgressBarVisible(false);
    EXPECT_FALSE(parts.chargeBar->ActiveSelf());
}

// ---- Effects, marker and developer switch --------------------------------------------------------

TEST_F(CrosshairTest, EffectsSwitchTogether) {
    crosshair->ShowVfx();
    EXPECT_TRUE(parts.steamVfx->ActiveSelf());
    EXPECT_TRUE(parts.splashVfx->ActiveSelf());
    crosshair->HideVfx();
    EXPECT_FALSE(parts.steamVfx->ActiveSelf());
    EXPECT_FALSE(parts.splashVfx->ActiveSelf());
}

TEST_F(CrosshairTest, MarkerSitsOnTheAimPointsScreenPositionWhenTheFrameIsDrawn) {
    crosshair->ResetFirstTouch();
    crosshair->OnInputStarted({1, 0, 0});
    crosshair->ChangeOffset({2, 0, -1});                   // aim at (3, 0, 1)
    runner->Step(1);
    const engine::Vector3 pivot = parts.marker->transform()->Position();
    // The screen centre is (200, 150), so aim (3, 0, 1) maps to 200 + 90 = 290 and 150 + 30 = 180,
    // within half a pixel.
    EXPECT_NEAR(pivot.x, 200.0f + 3.0f * 30.0f, 0.5f);
    EXPECT_NEAR(pivot.y, 150.0f + 1.0f * 30.0f, 0.5f);
}

TEST_F(CrosshairTest, UiCrossSwitchHidesAndShowsTheMarkerOnly) {
    AimAt({0, 0, 0});
    Snowpaint::SnowpaintDevContent::OnUICrossActivated(false);
    EXPECT_FALSE(parts.ring->ActiveSelf());
    EXPECT_TRUE(parts.root->ActiveSelf());
    Snowpaint::SnowpaintDevContent::OnUICrossActivated(true);
    EXPECT_TRUE(parts.ring->ActiveSelf());
    Snowpaint::SnowpaintDevContent::OnCrossActivated(false);
    EXPECT_TRUE(parts.ring->ActiveSelf()) << "the touch-cross switch has no listener here";
}

TEST_F(CrosshairTest, ADestroyedCrosshairNoLongerListensToTheSwitch) {
    // The listener list is static and may hold other entries, so the test compares against the
    // count before destruction instead of expecting zero.
    const int before = Snowpaint::SnowpaintDevContent::OnUICrossActivated.Count();
    engine::Object::DestroyImmediate(parts.root);
    EXPECT_EQ(Snowpaint::SnowpaintDevContent::OnUICrossActivated.Count(), before - 1);
    Snowpaint::SnowpaintDevContent::OnUICrossActivated(false);   // must not reach freed memory
}

// ---- SlideProgressBar ----------------------------------------------------------------------------

TEST_F(CrosshairTest, SlideBarMovesByWidthTimesProgressAndKeepsItsY) {
    engine::RectTransform* fill = parts.bar->progressBar.Get();
    fill->SetAnchoredPosition({0, 3});
    const float width = fill->Size().x;
    // Values outside 0 to 1 are included because the bar does not clamp: 1.5 moves the fill past
    // its full width and -0.25 moves it left of zero. The last value matters, since the non-number
    // check below expects the fill to remain there.
    for (float progress : {0.0f, 0.5f, 1.0f, 1.5f, -0.25f}) {
        parts.bar->SetProgress(progress);
        EXPECT_FLOAT_EQ(fill->AnchoredPosition().x, width * progress) << progress;
        EXPECT_FLOAT_EQ(fill->AnchoredPosition().y, 3.0f);
    }
    parts.bar->SetProgress(std::nanf(""));
    EXPECT_FLOAT_EQ(fill->AnchoredPosition().x, width * -0.25f) << "a non-number leaves the fill in place";
}

}  // namespace
