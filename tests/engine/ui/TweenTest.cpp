// Fades of canvas groups run by the frame loop's tween step.
#include "UiFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::testing {
namespace {

// Runs fades on one canvas group by stepping whole frames of a sixtieth of a second, and checks
// the alpha, the completion callback and the handle between steps. SetUp leaves the group at alpha
// 1, which some tests take as their starting value. Callbacks capture the tests' local counters by
// reference, so the fades have to end or be dropped within the test.
class TweenTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        group = MakeCanvas("Popup")->AddComponent<CanvasGroup>();
    }
    CanvasGroup* group = nullptr;
};

TEST_F(TweenTest, FadeReachesItsValueAndCallsBackExactlyOnce) {
    group->SetAlpha(0.0f);
    int done = 0;
    float alphaAtCallback = -1.0f;
    TweenHandle fade = Tweens::Fade(group, 1.0f, 0.5f).OnComplete([&] {
        ++done;
        alphaAtCallback = group->Alpha();
    });
    Step(15);   // a quarter second at 60 frames a second
    EXPECT_GT(group->Alpha(), 0.5f) << "out-quad is past half way at half time";
    EXPECT_LT(group->Alpha(), 1.0f);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(fade.IsActive());
    // Half a second is 30 frames; 15 + 16 = 31 leaves one spare for rounding of the summed frame
    // times.
    Step(16);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(alphaAtCallback, 1.0f);
    EXPECT_FALSE(fade.IsActive());
    Step(30);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, FadesFollowScaledGameTime) {
    Tweens::Fade(group, 0.0f, 0.2f).SetEase(Ease::Linear);
    Time::SetTimeScale(0.0f);
    Step(60);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f) << "a paused game pauses its fades";
    Time::SetTimeScale(1.0f);
    // 6 of the fade's 12 frames: linear from 1 to 0 gives 0.5. One frame is worth about 0.083, so
    // the tolerance of 0.02 would catch a fade that is a frame off.
    Step(6);
    EXPECT_NEAR(group->Alpha(), 0.5f, 0.02f);
}

TEST_F(TweenTest, KillStopsWithoutCallbackUnlessAskedToComplete) {
    int done = 0;
    TweenHandle a = Tweens::Fade(group, 0.0f, 1.0f).OnComplete([&] { ++done; });
    Step(10);
    const float stopped = group->Alpha();
    a.Kill();
    Step(100);
    EXPECT_EQ(done, 0);
    EXPECT_FLOAT_EQ(group->Alpha(), stopped);
    TweenHandle b = Tweens::Fade(group, 0.25f, 1.0f).OnComplete([&] { ++done; });
    // Completing jumps to the end value and calls back at once, without a step. The second call
    // finds the tween ended and must not count again.
    b.Kill(true);
    b.Kill(true);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.25f);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweenSilently) {
    int done = 0;
    Tweens::Fade(group, 0.0f, 0.1f).OnComplete([&] { ++done; });
    Step(2);
    // Two of the fade's six frames have run. The group goes with its owner, so it is not read
    // after this.
    Object::Destroy(group->Owner());
    Step(20);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// The popup's sequence: the callback of one fade starts the next.
TEST_F(TweenTest, CallbackMayStartTheNextFade) {
    int shown = 0, hidden = 0;
    group->SetAlpha(0.0f);
    Tweens::Fade(group, 1.0f, 0.1f).OnComplete([&] {
        ++shown;
        Tweens::Fade(group, 0.0f, 0.1f).OnComplete([&] { ++hidden; });
    });
    ASSERT_TRUE(runner->RunUntil([&] { return shown == 1; }, 20));
    EXPECT_EQ(hidden, 0);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f) << "the new fade starts at the next update";
    Step(8);
    EXPECT_EQ(hidden, 1);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
}

TEST_F(TweenTest, ZeroDurationEndsAtTheNextUpdate) {
    int done = 0;
    // Ending inside Fade would come before OnComplete has attached its callback, so even a fade
    // without length waits for an update.
    Tweens::Fade(group, 0.3f, 0.0f).OnComplete([&] { ++done; });
    EXPECT_EQ(done, 0);
    Step();
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.3f);
}

TEST(EaseTest, CurvesStartAndEndInPlace) {
    for (Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad}) {
        EXPECT_FLOAT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(Evaluate(ease, 1.0f), 1.0f);
    }
    // Out-quad is 1 - (1 - t)^2, so 1 - 0.25 = 0.75 at half time; in-quad is t^2 = 0.25.
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
}

}  // namespace
}  // namespace engine::testing
