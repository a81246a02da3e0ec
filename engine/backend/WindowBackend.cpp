// engine/backend/WindowBackend.cpp - SDL2 window, streaming-texture present and event mapping
#include "engine/backend/WindowBackend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "engine/graphics/RenderTexture.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/Log.h"
#include "runtime/Errors.h"

namespace engine {

// ---- Native state ------------------------------------------------------------------------------

// One finger SDL knows by (device, finger), known to the engine by a small id.
struct FingerSlot {
    SDL_TouchID device = 0;
    SDL_FingerID finger = 0;
    int id = 0;
};

// The constructor either sets both window and renderer or throws, so the other methods use them
// without a null check. The texture is different: Present makes it on first use and replaces it
// when the frame size changes.
struct WindowBackend::Native {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;                  // streaming, frame-sized
    int textureWidth = 0;
    int textureHeight = 0;
    std::vector<FingerSlot> fingers;                 // fingers down now
    // Holds the id the next finger will get. Ids are not reused: if finger 1 lifts and touches
    // again, it comes back as 2.
    int nextFingerId = 1;                            // ids handed out so far
    std::chrono::steady_clock::time_point lastFrame; // for FrameSeconds
    bool timed = false;                              // lastFrame is set
};

namespace {

// The engine key for an SDL key, or None.
KeyCode KeyFromSdl(SDL_Keycode key) {
    // These are keycodes, so they follow the user's keyboard layout. Keys that end up as None are
    // dropped by PumpEvents; typed characters reach the engine through SDL_TEXTINPUT instead.
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: return KeyCode::Enter;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_F3: return KeyCode::F3;
    default: return KeyCode::None;
    }
}

// The engine button for an SDL button; false for buttons the engine does not track.
bool ButtonFromSdl(Uint8 button, MouseButton& out) {
    // out is written only when the result is true, so a caller must test the result before reading
    // it.
    switch (button) {
    case SDL_BUTTON_LEFT: out = MouseButton::Left; return true;
    case SDL_BUTTON_RIGHT: out = MouseButton::Right; return true;
    case SDL_BUTTON_MIDDLE: out = MouseButton::Middle; return true;
    default: return false;
    }
}

// SDL's message as a runtime error.
[[noreturn]] void FailWith(const std::string& what) {
    throw runtime::NotSupportedError(what + ": " + SDL_GetError());
}

// SDL's video drivers that show nothing: it falls back to them when no display answers.
bool ShowsNothing(const char* driver) {
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// True when the environment names the video driver in use (SDL_VIDEODRIVER may list several).
bool AskedFor(const char* driver) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked == nullptr || driver == nullptr) return false;
    // Commas around both strings make only whole names match: "x11,dummy" becomes ",x11,dummy,"
    // and contains ",dummy,", while "dummy2" does not.
    const std::string list = std::string(",") + asked + ",";
    return list.find(std::string(",") + driver + ",") != std::string::npos;
}

// Why there is no display, in the user's terms.
std::string NoDisplayReason(const char* driver) {
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    std::string reason = "no display is available (";
    // An empty variable counts as unset. When both are set, DISPLAY is the one named, so ":0"
    // gives "the display :0 does not answer". In the else branch at least one is non-empty, so
    // wayland is not null when it is used.
    if ((x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0'))
        reason += "DISPLAY and WAYLAND_DISPLAY are not set";
    else
        reason += "the display " + std::string(x11 != nullptr && *x11 != '\0' ? x11 : wayland) + " does not answer";
    return reason + "; only SDL's \"" + driver + "\" video driver, which shows nothing, could start)";
}

}  // namespace

// ---- Life --------------------------------------------------------------------------------------

// Video first, then the window, its renderer and the first size; text input stays on.
WindowBackend::WindowBackend(const WindowOptions& options) : native(std::make_unique<Native>()) {
    // Checked before SDL is touched, so there is nothing to undo. A constructor that throws does
    // not run its destructor, which is why each failure below releases by hand what was made so
    // far.
    if (options.width < 1 || options.height < 1)
        throw runtime::ArgumentOutOfRangeError("The window needs a size of at least 1 x 1.");
    // SDL counts these initialisations, so each way out after this point, including the
    // destructor, must give back exactly one with the same flags.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) FailWith("The video system could not start");
    // Without a display SDL settles for a driver that shows nothing: a window there would run
    // unseen for ever. Only a user who asked for that driver gets it.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (ShowsNothing(driver) && !AskedFor(driver)) {
        // Built while the video system is still up, because driver is a string that belongs to
        // SDL.
        const std::string reason = NoDisplayReason(driver);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
        throw runtime::NotSupportedError(reason);
    }
    // A click that focuses the window is still a click.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The hint is process-wide: an empty choice puts back SDL's own (or the environment's).
    if (options.renderDriver.empty())
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    else
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, options.renderDriver.c_str());

    // High-DPI support means the drawable may have more pixels than the window has units: a 1280 x
    // 720 window on a 2x screen can draw 2560 x 1440. Sizes given to the engine are in drawable
    // pixels, and mouse positions must be scaled to match.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    native->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.width, options.height, flags);
    if (native->window == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        FailWith("The window could not be opened");
    }
    // An index of -1 lets SDL choose the driver, and that choice reads the render driver hint, so
    // the hint has to be set before this call.
    native->renderer = SDL_CreateRenderer(native->window, -1, options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (native->renderer == nullptr) {
        // Undone in reverse order: the window has to go while the video system is still running.
        SDL_DestroyWindow(native->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        FailWith("The window's renderer could not be made");
    }
    SDL_StartTextInput();

    // Asks for the diagonal DPI only. If the display is unknown or does not report one, Screen
    // keeps the value it had.
    float dpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(native->window);
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0) Screen::SetDpi(dpi);
    // Gives the engine its first size now, so it does not depend on a resize event arriving before
    // the first frame.
    RefreshSize();
    // A plain start stays quiet; development builds say what they got.
    if (Log::IsDevelopmentBuild())
        Log::Info("Window " + std::to_string(PixelWidth()) + " x " + std::to_string(PixelHeight()) + " pixels, renderer " +
                  RendererName());
}

WindowBackend::~WindowBackend() {
    SDL_StopTextInput();
    // The order matters: a texture belongs to its renderer and the renderer to its window, so they
    // go from the innermost outwards. The texture is null if Present never made one.
    if (native->texture != nullptr) SDL_DestroyTexture(native->texture);
    SDL_DestroyRenderer(native->renderer);
    SDL_DestroyWindow(native->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // With nothing else of SDL in use, shut it down whole: that also closes the session bus
    // connection the video system opened.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// ---- Window ------------------------------------------------------------------------------------

uint32_t WindowBackend::WindowId() const { return SDL_GetWindowID(native->window); }

int WindowBackend::PixelWidth() const {
    // The zeros are what the caller sees if SDL cannot answer.
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(native->renderer, &width, &height);
    return width;
}

int WindowBackend::PixelHeight() const {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(native->renderer, &width, &height);
    return height;
}

void WindowBackend::SetWindowSize(int width, int height) {
    if (width < 1 || height < 1) return;
    SDL_SetWindowSize(native->window, width, height);
}

std::string WindowBackend::RendererName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(native->renderer, &info) != 0 || info.name == nullptr) return "unknown";
    return info.name;
}

// The drawable size, which is larger than the window's on a high-DPI screen.
void WindowBackend::RefreshSize() { ApplySurfaceSize(PixelWidth(), PixelHeight()); }

// ---- Events ------------------------------------------------------------------------------------

void WindowBackend::PumpEvents() {
    InputFeed& feed = Input::Feed();
    int windowWidth = 1, windowHeight = 1;
    SDL_GetWindowSize(native->window, &windowWidth, &windowHeight);
    // Both sizes are read once per pump and captured by reference in the lambdas below, so a size
    // event in the middle of the queue also corrects the positions of the events after it.
    int pixelWidth = PixelWidth(), pixelHeight = PixelHeight();
    // Window units to drawable pixels, then the y axis turned to point up from the bottom row.
    auto toPixels = [&](float x, float y) {
        // With a 1280 x 720 window drawn at 2560 x 1440, both factors are 2: the point (100, 0) in
        // the top row becomes (200, 1439), and y = 719 becomes 1439 - 1438 = 1. The max keeps a
        // window size of zero from dividing by zero.
        const float sx = static_cast<float>(pixelWidth) / static_cast<float>(std::max(1, windowWidth));
        const float sy = static_cast<float>(pixelHeight) / static_cast<float>(std::max(1, windowHeight));
        return Vector2(x * sx, static_cast<float>(pixelHeight - 1) - y * sy);
    };
    // Fingers come in 0..1 of the window.
    auto fingerPixels = [&](float x, float y) {
        // Scaling by size minus one keeps both edges inside the picture: at 2560 x 1440 the
        // top-left (0, 0) becomes (0, 1439) and the bottom-right (1, 1) becomes (2559, 0).
        return Vector2(x * static_cast<float>(pixelWidth - 1), (1.0f - y) * static_cast<float>(pixelHeight - 1));
    };
    // Returns end() for a finger that is not down. The result points into the vector, so it must
    // be used before anything is added or erased.
    auto findFinger = [this](SDL_TouchID device, SDL_FingerID finger) {
        return std::find_if(native->fingers.begin(), native->fingers.end(),
                            [&](const FingerSlot& slot) { return slot.device == device && slot.finger == finger; });
    };

    const Uint32 ours = WindowId();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            closeRequested = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID != ours) break;
            switch (event.window.event) {
            // One resize can raise both events. Handling it twice does no harm, since each pass
            // just reads the current sizes again.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                RefreshSize();
                SDL_GetWindowSize(native->window, &windowWidth, &windowHeight);
                pixelWidth = PixelWidth();
                pixelHeight = PixelHeight();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: ApplyFocus(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // Later motion and up events of these fingers find no slot and are ignored, so the
                // engine gets no end for a touch it has already let go. Such a finger counts again
                // only after a new down event, under a new id.
                native->fingers.clear();
                ApplyFocus(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                // The flag turns repeated window events into one pause and one matching resume.
                if (!minimized) {
                    minimized = true;
                    ApplyPause(true);
                }
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                if (minimized) {
                    minimized = false;
                    ApplyPause(false);
                }
                break;
            case SDL_WINDOWEVENT_CLOSE: closeRequested = true; break;
            default: break;
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            feed.MouseMove(toPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            MouseButton button;
            if (event.button.which == SDL_TOUCH_MOUSEID || !ButtonFromSdl(event.button.button, button)) break;
            // The click carries its own position, so it lands correctly even if no motion event
            // came before it.
            const Vector2 at = toPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            if (event.type == SDL_MOUSEBUTTONDOWN)
                feed.MouseDown(button, at);
            else
                feed.MouseUp(button, at);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            // A flipped wheel reports its values with the opposite sign, so -1.5 becomes 1.5 and
            // the engine sees one direction convention. The precise values keep the fractions that
            // touchpads send.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            feed.Scroll(Vector2(event.wheel.preciseX * flip, event.wheel.preciseY * flip));
            break;
        }
        case SDL_FINGERDOWN: {
            // A second down for a finger already tracked is ignored, so it keeps its id and the
            // engine gets one TouchBegan.
            if (findFinger(event.tfinger.touchId, event.tfinger.fingerId) != native->fingers.end()) break;
            const int id = native->nextFingerId++;
            native->fingers.push_back({event.tfinger.touchId, event.tfinger.fingerId, id});
            feed.TouchBegan(id, fingerPixels(event.tfinger.x, event.tfinger.y));
            break;
        }
        case SDL_FINGERMOTION: {
            const auto slot = findFinger(event.tfinger.touchId, event.tfinger.fingerId);
            if (slot != native->fingers.end()) feed.TouchMoved(slot->id, fingerPixels(event.tfinger.x, event.tfinger.y));
            break;
        }
        case SDL_FINGERUP: {
            const auto slot = findFinger(event.tfinger.touchId, event.tfinger.fingerId);
            if (slot == native->fingers.end()) break;
            // Reported before the erase, which would invalidate slot.
            feed.TouchEnded(slot->id, fingerPixels(event.tfinger.x, event.tfinger.y));
            native->fingers.erase(slot);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const KeyCode key = KeyFromSdl(event.key.keysym.sym);
            // A held key still repeats as text, because SDL_TEXTINPUT events do not pass through
            // this test.
            if (key == KeyCode::None || event.key.repeat != 0) break;
            if (event.type == SDL_KEYDOWN)
                feed.KeyDown(key);
            else
                feed.KeyUp(key);
            break;
        }
        case SDL_TEXTINPUT:
            feed.Text(event.text.text);
            break;
        default: break;
        }
    }
}

// ---- Frames ------------------------------------------------------------------------------------

// Real time since the previous call; the first frame counts as 1/60 s.
double WindowBackend::FrameSeconds() {
    // A steady clock does not jump when the system time is changed, so the difference cannot be
    // negative.
    const auto now = std::chrono::steady_clock::now();
    // The gap is not capped here: after a stall of 3 seconds the next call returns about 3.0.
    const double seconds = native->timed ? std::chrono::duration<double>(now - native->lastFrame).count() : 1.0 / 60.0;
    native->lastFrame = now;
    native->timed = true;
    return seconds;
}

// Uploads the frame bottom row last, draws it over the whole window, reads back if asked, shows.
void WindowBackend::Present(const RenderTexture& frame) {
    // Returning here leaves a requested capture pending for the next frame that can be drawn.
    if (!frame.IsCreated() || frame.Width() < 1 || frame.Height() < 1) return;
    const int width = frame.Width(), height = frame.Height();
    // The texture is kept from frame to frame and follows the frame's size, which need not equal
    // the window's.
    if (native->texture == nullptr || native->textureWidth != width || native->textureHeight != height) {
        if (native->texture != nullptr) SDL_DestroyTexture(native->texture);
        // RGBA32 means the bytes R, G, B, A in memory order on any processor, which lets the rows
        // be copied below without conversion.
        native->texture = SDL_CreateTexture(native->renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                            width, height);
        if (native->texture == nullptr) {
            // The texture is null now, so the next Present tries to make it again.
            native->textureWidth = native->textureHeight = 0;
            Log::Error(std::string("The frame texture could not be made: ") + SDL_GetError());
            return;
        }
        // The frame's alpha says nothing about the window: copy, never blend.
        SDL_SetTextureBlendMode(native->texture, SDL_BLENDMODE_NONE);
        // If frame and window sizes differ, the picture is stretched by repeating pixels, not by
        // blurring them.
        SDL_SetTextureScaleMode(native->texture, SDL_ScaleModeNearest);
        native->textureWidth = width;
        native->textureHeight = height;
    }

    void* locked = nullptr;
    int pitch = 0;
    // Locked memory is for writing only and may not hold the previous frame, so the loop below
    // must fill every row.
    if (SDL_LockTexture(native->texture, nullptr, &locked, &pitch) != 0) {
        Log::Error(std::string("The frame texture could not be locked: ") + SDL_GetError());
        return;
    }
    // Rows are copied one by one because pitch, the distance between rows in the texture, may be
    // larger than the bytes in a row.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(Color32);
    auto* out = static_cast<std::uint8_t*>(locked);
    // For a height of 720, y = 0 takes frame row 719 and y = 719 takes row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(out + static_cast<std::size_t>(y) * pitch, frame.Row(height - 1 - y), rowBytes);
    SDL_UnlockTexture(native->texture);

    SDL_SetRenderDrawColor(native->renderer, 0, 0, 0, 255);
    SDL_RenderClear(native->renderer);
    SDL_RenderCopy(native->renderer, native->texture, nullptr, nullptr);

    // The read-back has to come after drawing and before SDL_RenderPresent, as the back buffer's
    // content is not defined once it has been shown. It has the window's drawable size, not the
    // frame's.
    if (captureRequested) {
        // Cleared before the attempt, so a failed read is logged once and not retried; the caller
        // has to ask again. A failure also leaves an earlier capture that was not yet taken as it
        // was.
        captureRequested = false;
        int outWidth = 0, outHeight = 0;
        SDL_GetRendererOutputSize(native->renderer, &outWidth, &outHeight);
        std::vector<Color32> topDown(static_cast<std::size_t>(outWidth) * outHeight);
        if (outWidth > 0 && outHeight > 0 &&
            SDL_RenderReadPixels(native->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, topDown.data(),
                                 outWidth * static_cast<int>(sizeof(Color32))) == 0) {
            capture.width = outWidth;
            capture.height = outHeight;
            capture.pixels.resize(topDown.size());
            // SDL delivers the top row first, so the rows are turned over again: with 720 rows,
            // capture row 0 comes from row 719 of topDown.
            for (int y = 0; y < outHeight; ++y)
                std::copy_n(topDown.data() + static_cast<std::size_t>(outHeight - 1 - y) * outWidth, outWidth,
                            capture.pixels.data() + static_cast<std::size_t>(y) * outWidth);
            captureReady = true;
        } else {
            Log::Error(std::string("The window could not be read back: ") + SDL_GetError());
        }
    }
    // With vsync on, this call can wait for the display's refresh, and that wait then shows up in
    // the next FrameSeconds.
    SDL_RenderPresent(native->renderer);
}

bool WindowBackend::TakeCapture(WindowCapture& out) {
    // out is left untouched when nothing new is there. Captures are not queued: a newer one
    // replaces one that was never taken.
    if (!captureReady) return false;
    captureReady = false;
    out = capture;
    return true;
}

}  // namespace engine
