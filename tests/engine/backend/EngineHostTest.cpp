// The host's frame wiring, seen through a recording platform: events pumped in the input step
// reach this frame's components, the presented frame already holds cameras and canvases, and
// Run ends on a quit request or a closed surface.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "BackendTestSupport.h"
#include "TestScene.h"
#include "engine/backend/EngineHost.h"
#include "engine/backend/HostPlatform.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/input/Screen.h"
#include "runtime/Errors.h"

using namespace engine;
using backendtest::PointerProbe;
using backendtest::ScratchData;

namespace {

// A platform whose every call is recorded; a test fills in what pumping and presenting do.
class RecordingPlatform : public HostPlatform {
public:
    void PumpEvents() override {
        ++pumps;
        // The counter goes up before the callback runs, so a callback that reads pumps sees the
        // number of the pump it is part of.
        if (onPump) onPump();
    }
    void Present(const RenderTexture& frame) override {
        ++presents;
        // Only the address is kept, to compare with Graphics::Screen(). Pixels are to be read
        // inside onPresent.
        presentedTexture = &frame;
        if (onPresent) onPresent(frame);
    }
    double FrameSeconds() override { return frameSeconds; }
    bool CloseRequested() const override { return closed; }

    int pumps = 0;
    int presents = 0;
    const RenderTexture* presentedTexture = nullptr;
    double frameSeconds = 0.05;
    bool closed = false;
    std::function<void()> onPump;
    std::function<void(const RenderTexture&)> onPresent;
};

// Asks to quit in its nth update.
class QuitAfter : public CopyableComponent<QuitAfter> {
public:
    void OnUpdate() override {
        // Equality makes this ask once, in update number limit, and stay quiet in later updates.
        if (++updates == limit) Application::Quit();
    }
    int limit = 3;
    int updates = 0;
};

// Each test makes its host as a local, so the host is destroyed before the platform it holds, the
// world and the data folder.
class EngineHostTest : public ::testing::Test {
protected:
    ScratchData data{"host"};
    HeadlessRunner world;  // a clean world for every test
    RecordingPlatform platform;
};

}  // namespace

TEST_F(EngineHostTest, EventsPumpedInTheInputStepReachThatFramesUpdates) {
    EngineHost host(platform);
    PointerProbe* probe = SceneObject::Create("probe")->AddComponent<PointerProbe>();
    platform.onPump = [] { Input::Feed().MouseDown(MouseButton::Left, Vector2(3, 4)); };
    host.RunFrame();
    ASSERT_EQ(probe->samples.size(), 1u);
    EXPECT_TRUE(probe->samples[0].pressed);
    EXPECT_FLOAT_EQ(probe->samples[0].position.y, 4.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.05f) << "the frame covers the platform's measured time";

    // The second pump posts nothing. The pressed edge must therefore fall by itself, while held
    // stays true because no button-up was ever fed.
    platform.onPump = nullptr;
    host.RunFrame();
    EXPECT_FALSE(probe->samples[1].pressed) << "Input::BeginFrame runs every frame, after the pump";
    EXPECT_TRUE(probe->samples[1].held);
}

TEST_F(EngineHostTest, APumpThatFailsStillLetsTheFrameSeeWhatItPosted) {
    EngineHost host(platform);
    PointerProbe* probe = SceneObject::Create("probe")->AddComponent<PointerProbe>();
    platform.onPump = [] {
        Input::Feed().MouseDown(MouseButton::Left, Vector2(1, 2));
        // The throw comes after the event is posted. RunFrame has to keep the exception in, or the
        // test itself would fail, and still hand the press to the probe.
        throw runtime::InvalidOperationError("the event source went away");
    };
    host.RunFrame();
    ASSERT_EQ(probe->samples.size(), 1u);
    EXPECT_TRUE(probe->samples[0].pressed);
    EXPECT_EQ(platform.presents, 1) << "the frame went on to the end";
}

TEST_F(EngineHostTest, PresentShowsTheScreenAfterCamerasAndCanvasesDrew) {
    backendtest::TestScene scene;
    EngineHost host(platform);
    // The size decides where the canvas lands. With 160 x 120 the 60 x 40 image, offset (12, -10)
    // from the top-left corner, covers x 12 to 72 and rows 70 to 110, counted from the bottom.
    ApplySurfaceSize(160, 120);
    scene.Build();
    Color32 background{}, image{};
    platform.onPresent = [&](const RenderTexture& frame) {
        // Row 2, x 157 is near the bottom-right corner, clear of the quads, the image and the
        // text. Row 120 - 25 = 95, x 30 below is well inside the image.
        background = frame.Row(2)[frame.Width() - 3];
        image = frame.Row(frame.Height() - 25)[30];
    };
    host.RunFrame();
    EXPECT_EQ(platform.presentedTexture, &Graphics::Screen());
    EXPECT_TRUE(backendtest::SameColor(background, ToColor32(backendtest::kBackground)));
    EXPECT_TRUE(backendtest::SameColor(image, ToColor32(backendtest::kImageColor)));
    EXPECT_EQ(host.PresentedFrames(), 1u);
}

TEST_F(EngineHostTest, RunEndsOnAQuitRequest) {
    EngineHost host(platform);
    SceneObject::Create("quitter")->AddComponent<QuitAfter>();
    // The third update asks to quit, but that frame is still finished and presented, so both the
    // result and the present count are 3.
    EXPECT_EQ(host.Run(), 3u);
    EXPECT_TRUE(host.ShouldStop());
    EXPECT_EQ(platform.presents, 3);
}

TEST_F(EngineHostTest, RunEndsWhenTheSurfaceClosesOrAfterTheFrameLimit) {
    EngineHost host(platform);
    EXPECT_EQ(host.Run(5), 5u);
    // Five pumps have been counted by now, so pump 7 is the second frame of the next Run. Each
    // pump assigns closed anew: the last Run returns 0 only because the close is checked before
    // its first frame, as pump 8 would set closed back to false.
    platform.onPump = [&] { platform.closed = platform.pumps == 7; };
    EXPECT_EQ(host.Run(), 2u) << "the frame that saw the close finishes, then Run returns";
    EXPECT_EQ(host.Run(), 0u);
}

TEST_F(EngineHostTest, OnlyOneHostAndItsHooksLeaveWithIt) {
    {
        EngineHost host(platform, {.threadCount = 3, .platform = RuntimePlatform::LinuxPlayer});
        EXPECT_EQ(EngineHost::Current(), &host);
        EXPECT_EQ(Graphics::ThreadCount(), SNOWPAINT_NO_THREADS ? 1 : 3) << "a build without threads renders on one";
        EXPECT_EQ(Application::Platform(), RuntimePlatform::LinuxPlayer);
        RecordingPlatform other;
        // The refused constructor must leave the first host registered and working, which the next
        // two lines check.
        EXPECT_THROW(EngineHost second(other), runtime::InvalidOperationError);
        EXPECT_EQ(EngineHost::Current(), &host);
        host.RunFrame();
    }
    EXPECT_EQ(EngineHost::Current(), nullptr);
    // Stepping the world without a host must reach neither pump nor present, so both counts stay
    // at the 1 left by RunFrame.
    world.Step(2);
    EXPECT_EQ(platform.pumps, 1);
    EXPECT_EQ(platform.presents, 1);
    // The thread count was changed through the host's options and is not tied to its lifetime
    // here, so it is set to 1 for the tests that follow.
    Graphics::SetThreadCount(1);
}

TEST(SurfaceSize, ReachesScreenAndFrameBufferAndIgnoresEmptySizes) {
    HeadlessRunner world;
    ApplySurfaceSize(300, 200);
    EXPECT_EQ(Screen::Width(), 300);
    EXPECT_EQ(Graphics::ScreenHeight(), 200);
    // One zero side is enough to refuse the size: both widths keep the earlier 300 although the
    // height of 50 would be usable.
    ApplySurfaceSize(0, 50);
    EXPECT_EQ(Screen::Width(), 300);
    EXPECT_EQ(Graphics::ScreenWidth(), 300);
}
