// What a player sees of the level scene's dressing: the confetti falls in front of the result
// popup; a running stream casts a shadow along its arch, splashes and steams where it lands; the
// coverage meter follows the measured share with its marks; the crosshair dims off the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "GameSceneFixture.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/input/Input.h"
#include "game/Config.h"
#include "runtime/Format.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::Color32;

class SceneLooksTest : public gametest::GameSceneFixture {
protected:
    // The frame buffer's pixels now.
    static std::vector<Color32> Frame() {
        const engine::RenderTexture& screen = engine::Graphics::Screen();
        return std::vector<Color32>(screen.Data(), screen.Data() + static_cast<std::size_t>(screen.Width()) * screen.Height());
    }

    // Presses at a field point through the input feed and holds for frames.
    void PressAndHold(engine::Vector3 world, int frames) {
        const engine::Vector3 screen = parts.camera->WorldToScreenPoint(world);
        const engine::Vector2 at(screen.x, screen.y);
        engine::Input::Feed().MouseMove(at);
        engine::Input::Feed().MouseDown(engine::MouseButton::Left, at);
        Step(frames);
    }

    // The live particles of an effect object.
    static int Particles(const engine::SceneObject* effect) {
        const auto* system = effect->GetComponent<engine::ParticleSystem>();
        return system != nullptr && effect->ActiveInHierarchy() ? system->ParticleCount() : 0;
    }

    // Pixels inside a screen rectangle that differ between two frames.
    static int ChangedInside(const std::vector<Color32>& a, const std::vector<Color32>& b, engine::Rect area) {
        int changed = 0;
        for (int y = static_cast<int>(area.y) + 1; y < static_cast<int>(area.y + area.height) - 1; ++y)
            for (int x = static_cast<int>(area.x) + 1; x < static_cast<int>(area.x + area.width) - 1; ++x) {
                if (x < 0 || y < 0 || x >= Width || y >= Height) continue;
                const std::size_t i = static_cast<std::size_t>(y) * Width + x;
                changed += a[i] == b[i] ? 0 : 1;
            }
        return changed;
    }
};

// The card is opaque: only what is drawn after it can change its pixels. With the popup fully
// shown, a frame with the confetti and one without differ inside the card.
TEST_F(SceneLooksTest, ConfettiFallsInFrontOfTheResultCard) {
    Build();
    parts.game->CompleteLevel();
    Step(45);  // faded in, the burst spread over the top of the screen
    ASSERT_TRUE(parts.resultPopup.popup->IsPending());
    ASSERT_TRUE(parts.confetti->ActiveSelf());
    const std::vector<Color32> with = Frame();
    parts.confetti->SetActive(false);
    Step(1);
    const std::vector<Color32> without = Frame();
    const auto* card = static_cast<const engine::RectTransform*>(parts.resultPopup.card->transform());
    EXPECT_GT(ChangedInside(with, without, card->WorldRect()), 20);
}

// Held until the stream has fully grown (a second of charge, then its growing steps): the arch
// aimed straight ahead bows on screen, its shadow lies on the snow under the whole arch,
// shifted sideways the more the higher the arch runs, and the landing splashes and steams.
TEST_F(SceneLooksTest, ARunningStreamCastsAShadowAndSplashesAndSteamsWhereItLands) {
    Build();
    engine::SceneObject* shadow = engine::SceneObject::Find("StreamShadow");
    ASSERT_NE(shadow, nullptr);
    PressAndHold(FieldPoint(0.5f, 0.45f), 100);
    ASSERT_EQ(parts.peeJet->GetState(), Snowpaint::PeeJet::State::Peeing);
    Step(30);
    const auto* shade = shadow->GetComponent<engine::ParticleSystem>();
    ASSERT_GT(shade->ParticleCount(), 20);
    float lowest = 1e9f, highest = -1e9f, widest = 0.0f;
    const float originX = parts.streamStart->Position().x;
    for (int i = 0; i < shade->ParticleCount(); ++i) {
        const engine::Vector3 p = shade->ParticlePosition(i);
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
        widest = std::max(widest, std::abs(p.x - originX));
    }
    EXPECT_LT(highest - lowest, 1e-4f);       // flat on the snow
    EXPECT_LT(highest, 0.2f);
    EXPECT_GT(widest, 0.3f);                  // the arch aimed straight ahead still shows aside
    // Aimed straight up the screen, the arch is not seen edge-on: on screen its middle bows away
    // from the line between its ends.
    const std::vector<engine::Vector3>& curve = parts.peeJet->Trajectory();
    auto onScreen = [&](engine::Vector3 stored) {
        const engine::Vector3 p = parts.camera->WorldToScreenPoint(engine::Vector3(stored.x, stored.z, stored.y));
        return engine::Vector2(p.x, p.y);
    };
    const engine::Vector2 from = onScreen(curve.front()), to = onScreen(curve.back());
    const engine::Vector2 chord = (to - from).Normalized();
    float bow = 0.0f;
    for (const engine::Vector3& point : curve) {
        const engine::Vector2 d = onScreen(point) - from;
        bow = std::max(bow, std::abs(d.x * chord.y - d.y * chord.x));
    }
    EXPECT_GT(bow, 0.01f * Width);  // 0 when the origin lies in the camera's vertical plane
    EXPECT_GT(Particles(parts.crosshair.splashVfx), 5);
    EXPECT_GT(Particles(parts.crosshair.steamVfx), 2);

    engine::Input::Feed().MouseUp(engine::MouseButton::Left, engine::Input::PointerPosition());
    Step(40);  // shrunk away: no shadow, no splash
    EXPECT_EQ(shade->ParticleCount(), 0);
    EXPECT_EQ(Particles(parts.crosshair.splashVfx), 0);
}

// Strokes across the lower part of the field, then across all of it: after each measuring pass
// the meter shows the measured share (fill, percentage) and lights exactly the marks strictly
// below it, as the pass and star rules count.
TEST_F(SceneLooksTest, TheCoverageMeterFollowsTheMeasuredShareAndLightsPassedMarks) {
    Build();
    const Snowpaint::CoverageMeterParts& meter = parts.coverageMeter;
    ASSERT_NE(meter.meter, nullptr);
    const Snowpaint::Configuration::Config& config = *Snowpaint::Configuration::Config::Instance();
    ASSERT_EQ(meter.stars.size(), static_cast<std::size_t>(config.ProgressForStar().Length()));
    EXPECT_EQ(meter.meter->Shown(), 0.0f);
    EXPECT_EQ(meter.percentage->GetText(), "0%");
    const auto* track = static_cast<const engine::RectTransform*>(meter.root->transform());
    const engine::Rect trackRect = track->WorldRect();

    // Each star mark sits at its threshold along the track.
    for (std::size_t i = 0; i < meter.stars.size(); ++i) {
        const engine::Rect star = static_cast<const engine::RectTransform*>(meter.stars[i]->transform())->WorldRect();
        const float expected = trackRect.x + trackRect.width * config.ProgressForStar()[static_cast<int>(i)];
        EXPECT_NEAR(star.x + star.width * 0.5f, expected, 1.0f) << i;
    }

    auto paintRows = [&](float fromV, float toV) {
        for (float v = fromV; v <= toV; v += 0.03f)
            parts.snow->UpdateProgress(FieldPoint(1.0f, v), FieldPoint(0.0f, v));
    };
    auto expectShows = [&](float share) {
        EXPECT_FLOAT_EQ(meter.meter->Shown(), share);
        EXPECT_EQ(meter.percentage->GetText(), runtime::Format("{0:0}%", share * 100.0f));
        EXPECT_NEAR(meter.fill->WorldRect().width, trackRect.width * share, 1.0f);
        for (const Snowpaint::CoverageMeter::Mark& mark : meter.meter->marks)
            EXPECT_EQ(mark.lit->ActiveSelf(), mark.threshold < share) << mark.threshold << " at " << share;
    };

    paintRows(0.0f, 0.45f);
    Step(35);
    const float part = parts.snow->Progress();
    ASSERT_GT(part, 0.05f);
    ASSERT_LT(part, 0.95f);
    expectShows(part);

    paintRows(0.0f, 1.0f);
    Step(35);
    ASSERT_GT(parts.snow->Progress(), 0.99f);
    expectShows(parts.snow->Progress());
}

// The first touch near the far edge puts the aim a crosshair offset beyond it, off the field:
// the ring dims and a muted empty bar stands in for the charge bar, which does not grow. Dragged
// back over the field, the ring has its colour again and the real bar charges.
TEST_F(SceneLooksTest, AnAimOffTheFieldDimsTheCrosshairUntilItIsBackOnTheField) {
    Build();
    const Snowpaint::CrosshairParts& cross = parts.crosshair;
    const engine::Color ringColour = cross.ring->GetComponent<engine::Image>()->GetColor();
    PressAndHold(FieldPoint(0.5f, 0.97f), 10);
    ASSERT_TRUE(cross.root->ActiveSelf());
    ASSERT_FALSE(cross.crosshair->IsInPlayableArea());
    EXPECT_TRUE(cross.availability->Blocked());
    EXPECT_NE(cross.ring->GetComponent<engine::Image>()->GetColor(), ringColour);
    EXPECT_TRUE(cross.blockedBar->ActiveInHierarchy());
    EXPECT_FALSE(cross.chargeBar->ActiveSelf());
    EXPECT_EQ(cross.crosshair->Progress(), 0.0f);

    const engine::Vector3 back = parts.camera->WorldToScreenPoint(FieldPoint(0.5f, 0.6f));
    engine::Input::Feed().MouseMove(engine::Vector2(back.x, back.y));
    Step(5);
    ASSERT_TRUE(cross.crosshair->IsInPlayableArea());
    EXPECT_FALSE(cross.availability->Blocked());
    EXPECT_EQ(cross.ring->GetComponent<engine::Image>()->GetColor(), ringColour);
    EXPECT_FALSE(cross.blockedBar->ActiveSelf());
    EXPECT_TRUE(cross.chargeBar->ActiveInHierarchy());
    EXPECT_GT(cross.crosshair->Progress(), 0.0f);
}

}  // namespace
