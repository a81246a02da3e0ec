// The headless host: scripted pointer input through the real input path, surface changes in
// the input step, and frames written to PNG files.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "BackendTestSupport.h"
#include "TestScene.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/input/Screen.h"
#include "runtime/Errors.h"

using namespace engine;
using backendtest::PointerProbe;
using backendtest::PointerSample;
using backendtest::ScratchData;

namespace {

// Each TEST_P on this fixture runs once with a mouse and once with a touch, so both kinds must
// produce the same pressed, held and released sequence. The data folder is a member and outlives
// the backend each test makes locally.
class HeadlessBackendTest : public ::testing::TestWithParam<ScriptedPointer> {
protected:
    ScratchData data{"headless"};
};

// Expects one recorded frame.
void ExpectSample(const PointerSample& s, bool pressed, bool held, bool released, Vector2 at, const char* frame) {
    // The trace adds the step's name to a failure below, since the lines in this helper are the
    // same for every caller.
    SCOPED_TRACE(frame);
    EXPECT_EQ(s.pressed, pressed);
    EXPECT_EQ(s.held, held);
    EXPECT_EQ(s.released, released);
    EXPECT_FLOAT_EQ(s.position.x, at.x);
    EXPECT_FLOAT_EQ(s.position.y, at.y);
}

}  // namespace

TEST_P(HeadlessBackendTest, PressHoldMoveReleaseReachInputOneFrameLater) {
    HeadlessBackend backend({.width = 200, .height = 100, .pointer = GetParam()});
    PointerProbe* probe = SceneObject::Create("probe")->AddComponent<PointerProbe>();
    backend.Step();  // a quiet frame
    backend.PressAt(30, 40);
    EXPECT_FALSE(Input::PointerHeld()) << "input is taken in the next frame's input step, not at once";
    backend.Step();
    // A second step without new input shows that the pressed edge lasts one frame while held goes
    // on.
    backend.Step();
    backend.MoveTo(50, 60);
    backend.Step();
    backend.Release();
    backend.Step();
    // One more quiet frame shows that the released edge also lasts a single frame.
    backend.Step();

    ASSERT_EQ(probe->samples.size(), 6u);
    // The position is compared with itself because nothing has placed the pointer yet, so only the
    // three flags are really checked here.
    ExpectSample(probe->samples[0], false, false, false, probe->samples[0].position, "quiet");
    ExpectSample(probe->samples[1], true, true, false, {30, 40}, "press");
    ExpectSample(probe->samples[2], false, true, false, {30, 40}, "hold");
    ExpectSample(probe->samples[3], false, true, false, {50, 60}, "move");
    // Release takes no position, so the release is expected where the last move left the pointer,
    // at (50, 60).
    ExpectSample(probe->samples[4], false, false, true, {50, 60}, "release");
    ExpectSample(probe->samples[5], false, false, false, {50, 60}, "after");
    if (GetParam() == ScriptedPointer::Touch) {
        EXPECT_EQ(probe->samples[1].touches, 1);
        EXPECT_EQ(probe->samples[4].touches, 1) << "the lifted finger is listed once more";
        EXPECT_EQ(probe->samples[5].touches, 0);
    } else {
        EXPECT_EQ(probe->samples[1].touches, 0);
    }
}

TEST_P(HeadlessBackendTest, GesturesStepTheirOwnFrames) {
    HeadlessBackend backend({.width = 200, .height = 100, .pointer = GetParam()});
    PointerProbe* probe = SceneObject::Create("probe")->AddComponent<PointerProbe>();

    // Tap and Drag call no Step here because they run their own frames: a tap takes two, one for
    // the press and one for the release.
    backend.Tap({5, 6});
    ASSERT_EQ(probe->samples.size(), 2u);
    ExpectSample(probe->samples[0], true, true, false, {5, 6}, "tap press");
    ExpectSample(probe->samples[1], false, false, true, {5, 6}, "tap release");

    // Emptying the list lets the indices below count from the start of the next gesture.
    probe->samples.clear();
    // Four move frames plus one for the press and one for the release make the six samples.
    backend.Drag({0, 0}, {40, 20}, 4);
    ASSERT_EQ(probe->samples.size(), 6u);
    ExpectSample(probe->samples[0], true, true, false, {0, 0}, "drag press");
    // The moves are evenly spaced and exclude the start point: move i of 4 is at (40, 20) * i / 4,
    // so the first is (10, 5) and the last lands exactly on the end.
    const Vector2 steps[] = {{10, 5}, {20, 10}, {30, 15}, {40, 20}};
    for (int i = 0; i < 4; ++i) ExpectSample(probe->samples[1 + i], false, true, false, steps[i], "drag move");
    ExpectSample(probe->samples[5], false, false, true, {40, 20}, "drag release");
    EXPECT_FALSE(backend.PointerDown());

    probe->samples.clear();
    backend.Drag({1, 1}, {9, 9}, 0);
    ASSERT_EQ(probe->samples.size(), 3u) << "a drag of no frames still makes its one move";
    // The single move is what carries the pointer to the end. Without it the release would still
    // be at (1, 1).
    ExpectSample(probe->samples[2], false, false, true, {9, 9}, "short drag release");
}

// The last argument turns the parameter into the test name's suffix. GoogleTest requires these
// suffixes to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(PointerKinds, HeadlessBackendTest,
                         ::testing::Values(ScriptedPointer::Mouse, ScriptedPointer::Touch),
                         [](const auto& info) { return info.param == ScriptedPointer::Mouse ? "Mouse" : "Touch"; });

TEST(HeadlessBackend, RightButtonKeysAndTextGoThroughTheFeed) {
    ScratchData data("keys");
    HeadlessBackend backend({.width = 64, .height = 64});
    // Three different kinds of input are queued before one step, and all of them must arrive in
    // that same frame.
    backend.RightPressAt({7, 8});
    backend.PressKey(KeyCode::Enter);
    // The text is UTF-8 with a two-byte character after the h. It must come out of InputString
    // byte for byte.
    backend.TypeText("h\xC3\xA9");
    backend.Step();
    EXPECT_TRUE(Input::MouseButtonDown(MouseButton::Right));
    EXPECT_FALSE(Input::PointerHeld()) << "the right button is not the primary pointer";
    EXPECT_TRUE(Input::KeyDown(KeyCode::Enter));
    EXPECT_EQ(Input::InputString(), "h\xC3\xA9");
    backend.RightRelease();
    backend.Step();
    EXPECT_TRUE(Input::MouseButtonUp(MouseButton::Right));
    // Typed text lasts for one frame, like the button edges, so a frame without typing reports an
    // empty string.
    EXPECT_EQ(Input::InputString(), "");
}

TEST(HeadlessBackend, ResizeReachesScreenAndFrameBufferInTheNextInputStep) {
    ScratchData data("resize");
    // The constructor applies its size and dpi at once: the checks below pass without a step,
    // unlike the later Resize.
    HeadlessBackend backend({.width = 200, .height = 100, .dpi = 160.0f});
    EXPECT_EQ(Screen::Width(), 200);
    EXPECT_EQ(Graphics::ScreenHeight(), 100);
    EXPECT_FLOAT_EQ(Screen::Dpi(), 160.0f);

    backend.Resize(320, 180);
    EXPECT_EQ(Screen::Width(), 200) << "a resize lands with the frame's events";
    backend.Step();
    EXPECT_EQ(Screen::Width(), 320);
    EXPECT_EQ(Screen::Height(), 180);
    EXPECT_EQ(Graphics::ScreenWidth(), 320);
    EXPECT_EQ(Graphics::ScreenHeight(), 180);
    EXPECT_EQ(backend.Frame().Width(), 320);
    EXPECT_TRUE(backend.Frame().IsCreated());
}

TEST(HeadlessBackend, FocusLossReleasesThePointerAndMinimisingPauses) {
    ScratchData data("focus");
    HeadlessBackend backend({.width = 64, .height = 64});
    // The recorders attach after the backend is built, so events raised during its construction
    // are not in their lists. They are also declared after it and so detach before it is
    // destroyed.
    backendtest::SlotRecorder focusEvents(Application::OnFocusChanged);
    backendtest::SlotRecorder pauseEvents(Application::OnPauseChanged);

    backend.PressAt(10, 10);
    backend.Step();
    ASSERT_TRUE(Input::PointerHeld());
    // The button is still down and Release is never called. Losing focus alone has to end the hold
    // and give the released edge in the same frame.
    backend.SetFocus(false);
    backend.Step();
    EXPECT_FALSE(Application::IsFocused());
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_TRUE(Input::PointerReleased());
    backend.SetMinimized(true);
    backend.Step();
    EXPECT_TRUE(Application::IsPaused());
    // Both changes are queued before one step, so a single input step must restore the window and
    // the focus together.
    backend.SetMinimized(false);
    backend.SetFocus(true);
    backend.Step();
    EXPECT_FALSE(Application::IsPaused());
    EXPECT_TRUE(Application::IsFocused());

    // Each slot is raised once per change. Minimising while focus is already lost must not add a
    // second false to the focus list.
    EXPECT_EQ(focusEvents.values, (std::vector<bool>{false, true}));
    EXPECT_EQ(pauseEvents.values, (std::vector<bool>{true, false}));
}

TEST(HeadlessBackend, SavedFrameIsThePictureTopRowFirst) {
    ScratchData data("png");
    backendtest::TestScene scene;
    HeadlessBackend backend({.width = 160, .height = 120});
    scene.Build();
    backend.Step();
    const RenderTexture& frame = backend.Frame();
    // The image sits near the top-left corner, the background fills the bottom-right one.
    ASSERT_NE(frame.Row(frame.Height() - 20)[20], frame.Row(2)[frame.Width() - 3]);

    const std::string path = (data.Folder() / "frame.png").string();
    { std::ofstream(path) << "old contents"; }
    // A file with other contents already stands at this path, so the save has to replace it
    // entirely for the decode to succeed.
    backend.SaveFrame(path);
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    DecodedImage image;
    std::string error;
    ASSERT_TRUE(ImageCodec::Decode(bytes.data(), bytes.size(), image, error)) << error;
    ASSERT_EQ(image.width, 160);
    ASSERT_EQ(image.height, 120);
    for (int row = 0; row < image.height; ++row) {
        // Row 0 of the buffer is the bottom line, while row 0 of a PNG is the top. In this
        // picture, 120 rows high, file row 0 is compared with buffer row 119, and file row 119
        // with buffer row 0.
        const Color32* source = frame.Row(image.height - 1 - row);
        for (int x = 0; x < image.width; ++x) {
            // A decoded pixel takes four bytes, so row 1, x 2 starts at byte (160 + 2) * 4 = 648.
            const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(row) * image.width + x) * 4];
            // The source's own alpha is left out of the comparison, because a saved frame must
            // have 255 everywhere.
            ASSERT_EQ(Color32(p[0], p[1], p[2], p[3]), Color32(source[x].r, source[x].g, source[x].b, 255))
                << "file row " << row << ", x " << x;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".partial"));
}

// Translucent drawing leaves alpha below 1 in the frame buffer (as alpha-blended particles do);
// a window ignores it, and so must a saved frame. A texture saved with its alpha keeps it.
TEST(HeadlessBackend, SavedFramesAreOpaqueWhereTheBufferIsTranslucent) {
    ScratchData data("opaque");
    HeadlessBackend backend({.width = 4, .height = 2});
    // The step comes before the pixels are overwritten, since a later frame would draw over them.
    // SaveFrame must therefore write the buffer as it stands.
    backend.Step();
    RenderTexture& frame = Graphics::Screen();
    const Color32 translucent(200, 120, 40, 90);
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width(); ++x) frame.Row(y)[x] = translucent;

    // This uses EXPECT_TRUE because GoogleTest's ASSERT macros return void and cannot be used in a
    // lambda that returns an image.
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        DecodedImage image;
        std::string error;
        EXPECT_TRUE(ImageCodec::Decode(bytes.data(), bytes.size(), image, error)) << error;
        return image;
    };
    const std::string opaque = (data.Folder() / "frame.png").string();
    backend.SaveFrame(opaque);
    const DecodedImage shot = read(opaque);
    // The size check is fatal because an empty image would skip the loop below and pass without
    // comparing a pixel.
    ASSERT_EQ(shot.rgba.size(), 4u * 2u * 4u);
    for (std::size_t i = 0; i < shot.rgba.size(); i += 4) {
        // Only alpha changes. The colour is neither blended nor scaled by the old alpha of 90, so
        // 200 stays 200.
        EXPECT_EQ(Color32(shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2], shot.rgba[i + 3]), Color32(200, 120, 40, 255));
    }

    const std::string kept = (data.Folder() / "texture.png").string();
    HeadlessBackend::SaveTexture(frame, kept, PngAlpha::Keep);
    // Byte 3 is the alpha of the first pixel.
    EXPECT_EQ(read(kept).rgba[3], 90);
}

TEST(HeadlessBackend, SavingIntoAMissingFolderIsAnErrorThatLeavesNothing) {
    ScratchData data("badpath");
    HeadlessBackend backend({.width = 8, .height = 8});
    backend.Step();
    // The folder "missing" is never created, so the save must fail with an IOError. Neither the
    // target nor a file with the ".partial" suffix may be left behind.
    const std::string path = (data.Folder() / "missing" / "frame.png").string();
    EXPECT_THROW(backend.SaveFrame(path), runtime::IOError);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".partial"));
}

TEST(HeadlessBackend, RejectsAnEmptyFrameBuffer) {
    ScratchData data("empty");
    EXPECT_THROW(HeadlessBackend({.width = 0, .height = 10}), runtime::ArgumentOutOfRangeError);
    // Only one host may exist at a time, so this construction would throw if the failed one were
    // still registered. The count of 1 below shows that it starts afresh.
    HeadlessBackend usable({.width = 4, .height = 4});  // the failed one left no host behind
    usable.Step();
    EXPECT_EQ(usable.PresentedFrames(), 1u);
}
