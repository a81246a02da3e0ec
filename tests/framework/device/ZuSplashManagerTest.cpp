// Splash screens: the best fit by shape and size, the boundary search, cover scaling, and the
// whole path from the settings asset to a loaded image for the screen.
#include "framework/device/ZuSplashManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeviceTestSupport.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "engine/input/Screen.h"
#include "framework/device/SplashScreenDimensions.h"
#include "framework/device/ZuSplashScreen.h"
#include "framework/device/ZuSplashSettings.h"
#include "runtime/Errors.h"

namespace {

using devicetest::DeviceTest;
using ZuSplashManagerTest = DeviceTest;

// A candidate of the reference table.
template <class Model>
SplashInfo Of(const std::string& name) {
    return SplashInfo{name, Model::width, Model::height};
}

// Puts the screen size back after a test.
struct ScopedScreen {
    // The initialisers read the current size before the body replaces it, so the destructor has
    // the old values to put back, even when an ASSERT leaves the test early.
    ScopedScreen(int width, int height) : oldWidth(engine::Screen::Width()), oldHeight(engine::Screen::Height()) {
        engine::Screen::SetSize(width, height);
    }
    ~ScopedScreen() { engine::Screen::SetSize(oldWidth, oldHeight); }
    int oldWidth, oldHeight;
};

// One best-fit case.
struct FitCase {
    // Doubles as the suffix of the generated test's name, so it must be unique in the list and
    // made of letters and digits that GoogleTest accepts.
    const char* name;
    engine::Vector2 screen;
    std::vector<SplashInfo> candidates;
    std::string expected;
};

// Joins the device fixture, whose log the test reads, with a FitCase parameter, so each case gets
// a fresh fixture.
class BestFitTest : public DeviceTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(BestFitTest, ChoosesTheClosestShapeThenTheNearestSize) {
    // The parameter is const, while GetBestFitSplashScreen takes a list it can change and reorders
    // it, so the case's candidates are copied first.
    std::vector<SplashInfo> candidates = GetParam().candidates;
    const SplashInfo chosen = ZuSplashManager::GetBestFitSplashScreen(GetParam().screen, candidates);
    EXPECT_EQ(chosen.splashName, GetParam().expected);
    // The " : (" after the name makes the match exact at its end: a log line for "xr" cannot
    // satisfy a case that expects "x".
    EXPECT_TRUE(devicetest::AnyMessageContains(log, "Loaded splash: " + GetParam().expected + " : ("));
}

// Shapes are compared as longer side over shorter, so portrait and landscape mix freely. In the
// last case the screen gives 1280 / 720 = 1.778 and the candidates 1.6, 1.333, 1.778 and 2.333, so
// "c" wins with no difference at all, although the screen is upright and the image lies on its
// side.
INSTANTIATE_TEST_SUITE_P(
    Screens, BestFitTest,
    ::testing::Values(
        FitCase{"NoEqualRatioTakesTheClosestShape",
                {1080, 2340},
                {Of<SplashScreenDimensions::iPhoneX>("x"), Of<SplashScreenDimensions::iPhoneXr>("xr"),
                 Of<SplashScreenDimensions::iPhoneXsMax>("xsmax")},
                "x"},
        FitCase{"EqualRatiosAreSettledBySize",
                {1242, 2688},
                {Of<SplashScreenDimensions::iPhoneXr>("xr"), Of<SplashScreenDimensions::iPhoneXsMax>("xsmax")},
                "xsmax"},
        FitCase{"PortraitCandidatesServeALandscapeScreen",
                {2688, 1242},
                {Of<SplashScreenDimensions::iPhoneXr>("xr"), Of<SplashScreenDimensions::iPhoneXsMax>("xsmax")},
                "xsmax"},
        FitCase{"TheSmallerOfEqualShapesForASmallScreen",
                {640, 1136},
                {Of<SplashScreenDimensions::iPhone6SPlus>("big"), Of<SplashScreenDimensions::iPhone5S>("small"),
                 Of<SplashScreenDimensions::iPad>("ipad")},
                "small"},
        FitCase{"ADesktopWindowGetsTheSixteenByNine",
                {720, 1280},
                {{"a", 1920, 1200}, {"b", 2048, 1536}, {"c", 1920, 1080}, {"d", 2520, 1080}},
                "c"}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST_F(ZuSplashManagerTest, TheBestFitSortsTheListByClosenessOfShape) {
    std::vector<SplashInfo> candidates = {{"4:3", 1536, 2048}, {"16:9", 1080, 1920}, {"19.5:9", 1125, 2436}};
    // The return value is ignored because the effect on the list is what counts here. The screen's
    // ratio is 2.1667, and the candidates lie about 0.833, 0.389 and 0.001 away from it in the
    // order given, so sorting by that distance reverses the list.
    ZuSplashManager::GetBestFitSplashScreen({1080, 2340}, candidates);
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates[0].splashName, "19.5:9");
    EXPECT_EQ(candidates[1].splashName, "16:9");
    EXPECT_EQ(candidates[2].splashName, "4:3");
}

TEST_F(ZuSplashManagerTest, BoundaryNeedsBothSidesSmallerOrLarger) {
    const std::vector<SplashInfo> ordered = {Of<SplashScreenDimensions::iPhone4S>("4s"),
                                             Of<SplashScreenDimensions::iPhone6S>("6s")};
    // True asks for the smallest candidate and false for the largest; here one is below the other
    // on both sides, so the two answers differ.
    EXPECT_EQ(ZuSplashManager::GetBoundaryInfo(true, ordered).splashName, "4s");
    EXPECT_EQ(ZuSplashManager::GetBoundaryInfo(false, ordered).splashName, "6s");
    // Neither entry is smaller on both sides: 640 is below 750, but 1136 is above 1000. No
    // candidate can then replace the first one, and both searches return it, so list order
    // decides.
    const std::vector<SplashInfo> crossed = {{"first", 640, 1136}, {"second", 750, 1000}};
    EXPECT_EQ(ZuSplashManager::GetBoundaryInfo(true, crossed).splashName, "first");
    EXPECT_EQ(ZuSplashManager::GetBoundaryInfo(false, crossed).splashName, "first");
}

TEST_F(ZuSplashManagerTest, AnEmptyListIsAnError) {
    std::vector<SplashInfo> none;
    // With no candidates there is no sensible default to return, so both searches throw, and
    // callers must make sure that the list has entries.
    EXPECT_THROW(ZuSplashManager::GetBestFitSplashScreen({100, 100}, none), runtime::InvalidOperationError);
    EXPECT_THROW(ZuSplashManager::GetBoundaryInfo(true, none), runtime::InvalidOperationError);
}

TEST_F(ZuSplashManagerTest, AspectRatioIsLongerOverShorter) {
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_FLOAT_EQ((SplashInfo{"", 1080, 1920}.AspectRatio()), 1920.0f / 1080.0f);
    EXPECT_FLOAT_EQ((SplashInfo{"", 1920, 1080}.AspectRatio()), 1920.0f / 1080.0f);
    EXPECT_FLOAT_EQ((SplashInfo{"", 0, 1080}.AspectRatio()), 0.0f) << "no side, no shape, no division by zero";
    // The candidate's own ratio is 150 / 100 = 1.5, which lies 0.5 away from the 2.0 passed in.
    EXPECT_FLOAT_EQ(ZuSplashManager::CompareAspectRatio(2.0f, SplashInfo{"", 100, 150}), 0.5f);
}

TEST_F(ZuSplashManagerTest, ScalingCoversTheScreen) {
    // A 1080 x 1920 image on a 1080 x 2340 screen is scaled up to the height.
    const ZuSplashManager::SplashData tall = ZuSplashManager::ScaleToCover({1080, 1920}, {1080, 2340});
    // The value is image pixels per screen pixel, the smaller of the two side ratios: 1080 / 1080
    // = 1 for the width and 1920 / 2340 = 0.8205 for the height. Dividing the image by 0.8205
    // gives 1316.25 x 2340, which fills the height and runs past the sides.
    EXPECT_FLOAT_EQ(tall.pixelsPerMeter, 1920.0f / 2340.0f);
    EXPECT_NEAR(tall.newResolution.x, 1316.25f, 0.01f);
    EXPECT_NEAR(tall.newResolution.y, 2340.0f, 0.01f);
    // A wide image of the window's shape is scaled down to it exactly.
    const ZuSplashManager::SplashData wide = ZuSplashManager::ScaleToCover({1920, 1080}, {1280, 720});
    EXPECT_FLOAT_EQ(wide.pixelsPerMeter, 1.5f);
    EXPECT_NEAR(wide.newResolution.x, 1280.0f, 0.01f);
    EXPECT_NEAR(wide.newResolution.y, 720.0f, 0.01f);
    // The side ratios are 1000 / 800 = 1.25 and 1000 / 600 = 1.667. Dividing by the smaller gives
    // 800 x 800, which covers the screen; the larger would give 600 x 600 and leave part of the
    // width bare.
    const ZuSplashManager::SplashData square = ZuSplashManager::ScaleToCover({1000, 1000}, {800, 600});
    EXPECT_GE(square.newResolution.x, 800.0f - 0.01f);
    EXPECT_GE(square.newResolution.y, 600.0f - 0.01f);
}

TEST_F(ZuSplashManagerTest, TheImagePathFollowsTheDataRoot) {
    // The file is found by its size alone: the name "x" appears nowhere in the expected path, so
    // an image must be named after its width and height.
    const std::string path = ZuSplashManager::ImagePath(SplashInfo{"x", 1080, 1920});
    EXPECT_EQ(path, "file://" + std::string(SNOWPAINT_SOURCE_DIR) + "/assets/Textures/Loader/loader_1080x1920.png");
}

TEST_F(ZuSplashManagerTest, TheShippedSettingsGiveALoadedImageCoveringTheWindow) {
    ScopedScreen screen(1280, 800);
    const ZuSplashManager::SplashData data = ZuSplashManager::GetSplashData(true);
    // Stops the test here when no texture came back, because the lines below read through the
    // pointer.
    ASSERT_NE(data.texture, nullptr);
    EXPECT_EQ(data.texture->Width(), 1920) << "16:10 window: the 1920 x 1200 image";
    EXPECT_EQ(data.texture->Height(), 1200);
    EXPECT_FALSE(data.needRotate);
    // 1920 / 1280 and 1200 / 800 are both 1.5, so the scaled image matches the window exactly,
    // with nothing cut off.
    EXPECT_NEAR(data.newResolution.x, 1280.0f, 0.01f);
    EXPECT_NEAR(data.newResolution.y, 800.0f, 0.01f);
    EXPECT_FALSE(devicetest::AnyMessageContains(log, "AssetLink Error"));
    // The logged size has the shorter side first, although the window is 1280 wide and 800 high.
    EXPECT_TRUE(devicetest::AnyMessageContains(log, "Loaded splash: loader_1920x1200 : (800.0, 1280.0)"));
}

TEST_F(ZuSplashManagerTest, AMissingImageGivesThePlaceholder) {
    ScopedScreen screen(1000, 1000);
    // The settings are a shared instance, so the shipped list is copied before it is replaced. It
    // goes back before the first assertion, so a failing check cannot leave the "gone" entry
    // behind for later tests.
    const std::vector<SplashInfo> shipped = ZuSplashSettings::Instance()->SplashInfos();
    ZuSplashSettings::Instance()->SetSplashInfos({{"gone", 1234, 1234}});
    const ZuSplashManager::SplashData data = ZuSplashManager::GetSplashData(false);
    ZuSplashSettings::Instance()->SetSplashInfos(shipped);
    ASSERT_NE(data.texture, nullptr);
    // The width of 4 tells the placeholder apart from an image of the requested 1234 pixels.
    EXPECT_EQ(data.texture->Width(), 4);
    EXPECT_TRUE(devicetest::AnyMessageContains(log, "AssetLink Error WWW :: "));
}

}  // namespace

namespace {

TEST_F(ZuSplashManagerTest, TheLoadingScreenCoversTheWindowUntilItIsHidden) {
    ScopedScreen screen(640, 360);
    // The window size and the drawing target's size are set separately and must agree, since the
    // pixels read below are addressed for 640 x 360.
    engine::Graphics::SetScreenSize(640, 360);
    ZuSplashScreen::Show();
    ASSERT_TRUE(ZuSplashScreen::IsShown());
    // The screen's pixels are read after a step, which gives the new object a frame in which to be
    // drawn.
    runner.Step();
    const engine::RenderTexture& frame = engine::Graphics::Screen();
    // The two outermost columns and the middle one are sampled, so a splash too narrow for the
    // window would show at an edge.
    for (int x : {0, 320, 639}) {
        // Rows count from the bottom, so row 359 is the top of the 360 and row 0 the lowest.
        const engine::Color32 sky = frame.Row(359)[x];
        EXPECT_GT(sky.b, sky.r) << "the splash's sky across the top, x = " << x;
        EXPECT_EQ(sky.a, 255);
        const engine::Color32 snow = frame.Row(0)[x];
        // The channels are added as ints, so the sum does not wrap at 255; white would give 765,
        // and 700 asks for nearly that.
        EXPECT_GT(snow.r + snow.g + snow.b, 700) << "its snow across the bottom, x = " << x;
    }
    // A Ref is held instead of a plain pointer because the object is destroyed below: Get() then
    // gives null, where a raw pointer would dangle.
    engine::Ref<engine::SceneObject> shown(engine::SceneObject::Find("SplashScreen"));
    ZuSplashScreen::Hide();
    runner.Step();
    EXPECT_FALSE(ZuSplashScreen::IsShown());
    EXPECT_EQ(shown.Get(), nullptr);
}

TEST_F(ZuSplashManagerTest, WithoutAScreenSizeTheLoadingScreenShowsNothing) {
    // With a size of zero there is nothing to cover, so Show() must leave no loading screen
    // behind, and IsShown() stays false.
    ScopedScreen screen(0, 0);
    ZuSplashScreen::Show();
    EXPECT_FALSE(ZuSplashScreen::IsShown());
}

}  // namespace
