// The SDL window under a private X server: the presented window matches the headless frame of
// the same scene, SDL's events become engine input with the y axis turned up, and window
// changes reach Screen, the frame buffer and Application.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <dlfcn.h>
#include <memory>

#include "BackendTestSupport.h"
#include "TestScene.h"
#include "VirtualDisplay.h"
#include "engine/backend/EngineHost.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/backend/WindowBackend.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/input/Screen.h"

using namespace engine;
using backendtest::SameColor;
using backendtest::ScratchData;
using backendtest::VirtualDisplay;

// The session bus library keeps a buffer for the life of the process unless the program shuts
// the bus down itself, which SDL leaves to the program; that block is not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

// Expected positions are derived from this size, which both the headless frame and the window use.
// An SDL row of 20, counted from the top, becomes y = 240 - 1 - 20 = 219.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

// One X server serves a whole suite, while each test builds its own world, window and host. The
// server and its flag are static because SetUpTestSuite runs before a fixture object exists.
// WindowRendererTest inherits these functions, so its suite starts a server of its own.
class WindowBackendTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Comes before a window can open, so the driver is already held when the first X
        // connection closes.
        KeepGraphicsLibrariesLoaded();
        server = std::make_unique<VirtualDisplay>();
        started = server->Start();
        // The environment is left alone when there is no server; SetUp then stops each test before
        // it opens a window. With a server, both variables must be set before SDL picks its video
        // driver.
        if (!started) return;
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::setenv("DISPLAY", server->Display().c_str(), 1);
    }
    // Destroying the VirtualDisplay terminates the server and waits for its process. By now each
    // test's TearDown has closed its window.
    static void TearDownTestSuite() { server.reset(); }

    // Every X connection loads the GL driver and closing it unloads it again, leaving behind
    // the blocks the driver keeps for itself, which the leak checker can then no longer trace.
    // Holding a reference for the whole run keeps the driver mapped and those blocks reachable.
    static void KeepGraphicsLibrariesLoaded() {
        // A function-local static runs dlopen once per process, although both suites call this
        // function. The handles are never closed, which is what keeps the libraries mapped.
        static void* const gl = ::dlopen("libGL.so.1", RTLD_NOW | RTLD_GLOBAL);
        static void* const dri = ::dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_GLOBAL);
        (void)gl;
        (void)dri;
    }

    void SetUp() override {
        if (!started) {
            // Both a missing program and a failed start leave the flag false, so the program is
            // looked up again to tell them apart. Only a missing Xvfb skips the test; one that is
            // installed but did not start is a failure.
            if (VirtualDisplay::FindServer().empty())
                GTEST_SKIP() << "Xvfb is not installed, so there is no X display for the window backend";
            FAIL() << "the virtual X display did not start: " << server->Error();
        }
    }

    // A window and its host in a clean world; a few frames take in the window's own events.
    void OpenWindow(const std::string& renderDriver = "") {
        world = std::make_unique<HeadlessRunner>();
        window = std::make_unique<WindowBackend>(
            WindowOptions{.title = "backend test", .width = kWidth, .height = kHeight, .renderDriver = renderDriver});
        // The host is built on a reference to the window, so the window must exist first and must
        // outlive it.
        host = std::make_unique<EngineHost>(*window);
        host->Run(3);
    }
    void TearDown() override {
        // Undoes OpenWindow in reverse, so the host goes before the window it refers to. Resetting
        // an empty pointer does nothing, which covers tests that were skipped or never opened a
        // window.
        host.reset();
        window.reset();
        world.reset();
    }

    // Queues an event for the window, as SDL would.
    void Push(SDL_Event event) const { SDL_PushEvent(&event); }
    // Takes SDL window coordinates, with y counted down from the top row. The last argument names
    // the source device; SDL_TOUCH_MOUSEID there marks a mouse event that SDL derived from a
    // touch.
    SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) const {
        SDL_Event event{};
        event.type = type;
        // SDL queues the id as given, so it has to be filled in here to tie the event to this
        // window.
        event.button.windowID = window->WindowId();
        event.button.which = which;
        event.button.button = button;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        return event;
    }
    SDL_Event MouseMotion(int x, int y) const {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = window->WindowId();
        event.motion.x = x;
        event.motion.y = y;
        return event;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, with y pointing down, and
    // not as pixels like the mouse.
    SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) const {
        SDL_Event event{};
        event.type = type;
        // The fingers share one touch device id, so only the finger id tells them apart.
        event.tfinger.touchId = 7;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        event.tfinger.windowID = window->WindowId();
        return event;
    }
    // Only the key code is filled in and the scancode stays zero. A nonzero repeat marks the event
    // as auto-repeat of a key that is already down.
    SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) const {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = window->WindowId();
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat;
        event.key.keysym.sym = key;
        return event;
    }
    // Only the notification is queued. The X window itself is not minimised, unfocused or closed,
    // so the tests reach the backend's reaction without needing a window manager.
    SDL_Event WindowEvent(Uint8 what) const {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = window->WindowId();
        event.window.event = what;
        return event;
    }

    static inline std::unique_ptr<VirtualDisplay> server;
    static inline bool started = false;
    ScratchData data{"window"};
    std::unique_ptr<HeadlessRunner> world;
    std::unique_ptr<WindowBackend> window;
    std::unique_ptr<EngineHost> host;
};

}  // namespace

// SDL's own choice of renderer (OpenGL when the server has it) and its software renderer.
class WindowRendererTest : public WindowBackendTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(WindowRendererTest, PresentedWindowMatchesTheHeadlessFrame) {
    std::vector<Color32> expected;
    Vector3 redCorner, blueCorner;
    {
        // The inner scope ends the headless scene and its backend before the window version of the
        // same scene is set up.
        backendtest::TestScene scene;
        HeadlessBackend headless({.width = kWidth, .height = kHeight});
        scene.Build();
        headless.Step(2);
        const RenderTexture& frame = headless.Frame();
        // The pixels are copied, 320 * 240 = 76800 of them, because the frame is reached through
        // the headless backend, which is gone once this scope closes.
        expected.assign(frame.Data(), frame.Data() + static_cast<std::size_t>(kWidth) * kHeight);
        // Lower-left and upper-left quarters of the textured quad.
        redCorner = Camera::Main()->WorldToScreenPoint(Vector3(-3.0f, -0.5f, 0.0f));
        blueCorner = Camera::Main()->WorldToScreenPoint(Vector3(-3.0f, 1.5f, 0.0f));
    }
    // The headless frame really shows the scene, the right way up.
    auto at = [&](int x, int y) { return expected[static_cast<std::size_t>(y) * kWidth + x]; };
    // Red was sampled at world y -0.5 and blue above it at 1.5, so the pair also pins the vertical
    // direction of the frame.
    EXPECT_TRUE(SameColor(at(int(redCorner.x), int(redCorner.y)), Color32(255, 0, 0, 255)));
    EXPECT_TRUE(SameColor(at(int(blueCorner.x), int(blueCorner.y)), Color32(0, 0, 255, 255)));
    EXPECT_TRUE(SameColor(at(30, kHeight - 25), ToColor32(backendtest::kImageColor)));
    EXPECT_TRUE(SameColor(at(kWidth - 3, 2), ToColor32(backendtest::kBackground)));

    backendtest::TestScene scene;
    OpenWindow(GetParam());
    // An empty parameter leaves the choice to SDL, whose result depends on the machine, so the
    // name is checked only when a renderer was asked for.
    if (!GetParam().empty()) {
        EXPECT_EQ(window->RendererName(), GetParam());
    }
    // These stop the test at once, because the comparison below indexes the expected pixels by the
    // fixed width and height.
    ASSERT_EQ(window->PixelWidth(), kWidth);
    ASSERT_EQ(window->PixelHeight(), kHeight);
    // Built only after OpenWindow, which creates the clean world that the scene has to live in.
    scene.Build();
    host->RunFrame();
    // Requested between two frames so that the capture takes the second one, matching the two
    // steps of the headless run.
    window->CaptureNextPresent();
    host->RunFrame();
    WindowCapture shown;
    ASSERT_TRUE(window->TakeCapture(shown)) << "renderer " << window->RendererName();
    ASSERT_EQ(shown.width, kWidth);
    ASSERT_EQ(shown.height, kHeight);
    // Each differing pixel is counted, but only the first five are printed. A completely wrong
    // frame therefore gives five messages and a total, not 76800 messages.
    int mismatches = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (!SameColor(shown.At(x, y), at(x, y)) && ++mismatches <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << SameColor(shown.At(x, y), at(x, y)).message();
    EXPECT_EQ(mismatches, 0) << "renderer " << window->RendererName();
    EXPECT_FALSE(window->TakeCapture(shown)) << "a capture is taken once";
}

// GoogleTest does not accept an empty test name, so the empty parameter is shown as Default.
INSTANTIATE_TEST_SUITE_P(Renderers, WindowRendererTest, ::testing::Values(std::string(), std::string("software")),
                         [](const auto& info) { return info.param.empty() ? std::string("Default") : info.param; });

TEST_F(WindowBackendTest, MouseEventsBecomeInputInBottomLeftPixels) {
    OpenWindow();
    // Both events are queued before one frame runs, so the move and the press must be taken in
    // together.
    Push(MouseMotion(10, 20));
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
    host->RunFrame();
    EXPECT_TRUE(Input::PointerPressed());
    EXPECT_EQ(Input::PointerPosition(), Vector2(10, kHeight - 1 - 20));

    Push(MouseMotion(30, 0));
    host->RunFrame();
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), Vector2(30, kHeight - 1)) << "the top row is the highest y";

    // The bottom row, 239, maps to y 0. The right press in the same frame would map to (5, 234),
    // so the position check below also shows that it does not move the pointer.
    Push(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, kHeight - 1));
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5));
    host->RunFrame();
    EXPECT_TRUE(Input::PointerReleased());
    EXPECT_EQ(Input::PointerPosition(), Vector2(30, 0));
    EXPECT_TRUE(Input::MouseButtonDown(engine::MouseButton::Right));
    EXPECT_FALSE(Input::PointerHeld()) << "the right button is not the pointer";

    // Mouse events SDL makes up from a touch are not a second pointer.
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 50, SDL_TOUCH_MOUSEID));
    // The left button has been up since the previous frame, so a press seen here could only come
    // from the touch-made event.
    host->RunFrame();
    EXPECT_FALSE(Input::PointerPressed());
}

TEST_F(WindowBackendTest, FingersBecomeTouchesAndTheFirstIsThePointer) {
    OpenWindow();
    Push(Finger(SDL_FINGERDOWN, 100, 0.5f, 0.25f));
    host->RunFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    // Fractions scale by the size minus one, so that 1.0 lands on the last pixel, and y is turned
    // over. Here 0.5 * 319 = 159.5 and (1 - 0.25) * 239 = 179.25, with no rounding to whole
    // pixels.
    const Vector2 first(0.5f * (kWidth - 1), 0.75f * (kHeight - 1));
    EXPECT_EQ(Input::GetTouch(0).position, first);
    EXPECT_TRUE(Input::PointerPressed());
    EXPECT_EQ(Input::PointerPosition(), first);

    // The second finger lands at the bottom left while the first moves to the top right, so the
    // pointer position shows which of them it follows.
    Push(Finger(SDL_FINGERDOWN, 200, 0.0f, 1.0f));
    Push(Finger(SDL_FINGERMOTION, 100, 1.0f, 0.0f));
    host->RunFrame();
    ASSERT_EQ(Input::TouchCount(), 2);
    // Only the difference is checked, so the engine is free to number fingers its own way instead
    // of keeping 100 and 200.
    EXPECT_NE(Input::GetTouch(0).fingerId, Input::GetTouch(1).fingerId);
    EXPECT_EQ(Input::PointerPosition(), Vector2(kWidth - 1, kHeight - 1)) << "the first finger leads";

    // The second finger is still down, yet the pointer counts as released: it is not handed on to
    // the finger that remains.
    Push(Finger(SDL_FINGERUP, 100, 1.0f, 0.0f));
    host->RunFrame();
    EXPECT_TRUE(Input::PointerReleased());
    Push(Finger(SDL_FINGERUP, 200, 0.0f, 1.0f));
    host->RunFrame();
    // The frame that takes in the lift may still list the touch as ended, so the count is read one
    // frame later.
    host->RunFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(WindowBackendTest, KeysAndTextReachInput) {
    OpenWindow();
    Push(Key(SDL_KEYDOWN, SDLK_KP_ENTER));
    Push(Key(SDL_KEYDOWN, SDLK_a));  // not a key the engine tracks
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = window->WindowId();
    // Two-byte UTF-8 characters stand on both sides of a plain letter. The five bytes and their
    // terminator fit SDL's fixed text buffer, and the same bytes must come back from Input.
    std::strcpy(text.text.text, "\xC3\xA9t\xC3\xA9");
    Push(text);
    host->RunFrame();
    EXPECT_TRUE(Input::KeyDown(KeyCode::Enter));
    EXPECT_EQ(Input::InputString(), "\xC3\xA9t\xC3\xA9");

    Push(Key(SDL_KEYDOWN, SDLK_KP_ENTER, 1));
    host->RunFrame();
    EXPECT_FALSE(Input::KeyDown(KeyCode::Enter)) << "a repeat is not a new press";
    EXPECT_TRUE(Input::KeyHeld(KeyCode::Enter));
    Push(Key(SDL_KEYUP, SDLK_KP_ENTER));
    Push(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    host->RunFrame();
    EXPECT_TRUE(Input::KeyUp(KeyCode::Enter));
    EXPECT_TRUE(Input::KeyDown(KeyCode::Escape));
}

TEST_F(WindowBackendTest, ResizingTheWindowResizesScreenFrameBufferAndPresent) {
    OpenWindow();
    EXPECT_EQ(Screen::Width(), kWidth);
    EXPECT_EQ(Graphics::ScreenHeight(), kHeight);
    window->SetWindowSize(400, 300);
    // The X server answers asynchronously; frames run until the new size has come back.
    for (int frame = 0; frame < 500 && Screen::Width() != 400; ++frame) {
        // Stops as soon as the width arrives. The delay gives the server time to answer, and 500
        // rounds of 2 ms allow at least a second before the assertion below fails.
        host->RunFrame();
        SDL_Delay(2);
    }
    ASSERT_EQ(Screen::Width(), 400);
    EXPECT_EQ(Screen::Height(), 300);
    EXPECT_EQ(Graphics::ScreenWidth(), 400);
    EXPECT_EQ(Graphics::ScreenHeight(), 300);

    Graphics::Screen().Clear(false, true, Color(0.0f, 1.0f, 0.0f, 1.0f));
    Graphics::Screen().Row(299)[0] = Color32(255, 0, 0, 255);  // the frame's top-left pixel
    window->CaptureNextPresent();
    // Presented directly and not through a host frame, which could draw over the pixels just
    // written.
    window->Present(Graphics::Screen());
    WindowCapture shown;
    ASSERT_TRUE(window->TakeCapture(shown));
    ASSERT_EQ(shown.width, 400);
    ASSERT_EQ(shown.height, 300);
    // Row 299 is the top one, so red here and green at row 0 show that the picture is not flipped.
    // Column 399 lies beyond the old width of 320, so the added area must be filled too.
    EXPECT_TRUE(SameColor(shown.At(0, 299), Color32(255, 0, 0, 255)));
    EXPECT_TRUE(SameColor(shown.At(0, 0), Color32(0, 255, 0, 255)));
    EXPECT_TRUE(SameColor(shown.At(399, 150), Color32(0, 255, 0, 255)));
}

TEST_F(WindowBackendTest, FocusMinimiseAndCloseReachTheApplication) {
    OpenWindow();
    // Attached after the window's opening frames, so focus changes from opening it are not in the
    // recorded lists.
    backendtest::SlotRecorder focus(Application::OnFocusChanged);
    backendtest::SlotRecorder pause(Application::OnPauseChanged);
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10));
    host->RunFrame();
    ASSERT_TRUE(Input::PointerHeld());

    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    host->RunFrame();
    EXPECT_FALSE(Application::IsFocused());
    EXPECT_TRUE(Input::PointerReleased()) << "what was held is let go with the focus";
    Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    host->RunFrame();
    EXPECT_TRUE(Application::IsPaused());
    EXPECT_TRUE(window->IsMinimized());
    Push(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    Push(WindowEvent(SDL_WINDOWEVENT_RESTORED));  // a second restore is not a second resume
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    host->RunFrame();
    EXPECT_FALSE(Application::IsPaused());
    EXPECT_TRUE(Application::IsFocused());
    // Comparing the whole lists catches repeats as well: a second resume would make the pause list
    // true, false, false.
    EXPECT_EQ(focus.values, (std::vector<bool>{false, true}));
    EXPECT_EQ(pause.values, (std::vector<bool>{true, false}));

    EXPECT_FALSE(window->CloseRequested());
    Push(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    // Run returns how many frames it ran. The close is already queued, so the first frame sees it
    // and the result is 1 out of the 100 allowed.
    EXPECT_EQ(host->Run(100), 1u) << "the frame that saw the close is the last";
    EXPECT_TRUE(window->CloseRequested());
}
