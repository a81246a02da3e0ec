// engine/backend/WebBackend.cpp - html5.h callbacks, putImageData present, animation frames
#include "engine/backend/WebBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

#include "engine/backend/EngineHost.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/Log.h"
#include "runtime/Errors.h"

// ---- Page side ---------------------------------------------------------------------------------

// One copy of the frame into the canvas: the heap's bytes seen as an ImageData, no JS copy.
EM_JS(void, snowpaint_put_frame, (const char* selector, const void* pixels, int width, int height), {
    var canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas) return;
    if (canvas.width !== width || canvas.height !== height) {
        // Assigning width or height clears a canvas even when the value is the same, so this runs
        // only on a real change of size. Dropping the cached context makes the next check fetch it
        // again.
        canvas.width = width;
        canvas.height = height;
        canvas.snowpaintContext = null;
    }
    if (!canvas.snowpaintContext) canvas.snowpaintContext = canvas.getContext('2d', {alpha: false});
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    canvas.snowpaintContext.putImageData(new ImageData(bytes, width, height), 0, 0);
});

// In-memory files to IndexedDB; the outcome to Module.onStorageResult(error or null).
EM_JS(void, snowpaint_sync_storage, (), {
    if (Module.snowpaintSyncing) {
        // Requests during a copy only raise this flag, so three calls while one copy runs lead to
        // a single further copy, which picks up whatever was written in the meantime.
        Module.snowpaintSyncAgain = true;
        return;
    }
    Module.snowpaintSyncing = true;
    var finish = function(error) {
        // Cleared before anything else, because the repeat below enters the same function again
        // and would otherwise see a copy still running and merely set the flag.
        Module.snowpaintSyncing = false;
        if (Module.onStorageResult) Module.onStorageResult(error ? String(error.message || error) : null, 'save');
        if (Module.snowpaintSyncAgain) {
            // Lowered before the repeat starts, so that a request made during the second copy can
            // raise it anew.
            Module.snowpaintSyncAgain = false;
            _snowpaint_sync_storage_again();
        }
    };
    try {
        // The false argument selects the direction: from memory to the persistent store. The call
        // returns before the copy is done, and finish runs when it ends.
        FS.syncfs(false, finish);
    } catch (error) {
        // A throw from syncfs itself ends through the same path; otherwise snowpaintSyncing would
        // stay true and later requests would only queue.
        finish(error);
    }
});

// A frame that failed, shown on the page.
EM_JS(void, snowpaint_report_failure, (const char* text), {
    if (Module.onFailure) Module.onFailure(UTF8ToString(text));
});

extern "C" {
// The page asks for one more copy after the one that was running.
EMSCRIPTEN_KEEPALIVE void snowpaint_sync_storage_again() { snowpaint_sync_storage(); }
}

namespace engine {

// ---- Event callbacks ---------------------------------------------------------------------------

namespace {

// The engine key for a DOM key name, or None.
KeyCode KeyFromDom(const char* key) {
    // Names are compared whole and case-sensitively. Two names may share a code: GoBack, a back
    // button, acts as Escape.
    struct Entry {
        const char* name;
        KeyCode code;
    };
    static const Entry table[] = {
        {"Escape", KeyCode::Escape},        {"GoBack", KeyCode::Escape},       {"Backspace", KeyCode::Backspace},
        {"Delete", KeyCode::Delete},        {"Enter", KeyCode::Enter},         {"Tab", KeyCode::Tab},
        {"ArrowLeft", KeyCode::LeftArrow},  {"ArrowRight", KeyCode::RightArrow}, {"ArrowUp", KeyCode::UpArrow},
        {"ArrowDown", KeyCode::DownArrow},  {"Home", KeyCode::Home},           {"End", KeyCode::End},
        {"F3", KeyCode::F3},
    };
    for (const Entry& entry : table)
        if (std::strcmp(entry.name, key) == 0) return entry.code;
    // None is the signal for WebEvents::Key to try the name as typed text instead.
    return KeyCode::None;
}

// The engine button for a DOM button number; false for buttons the engine does not track.
bool ButtonFromDom(unsigned short button, MouseButton& out) {
    // The DOM counts the middle button as 1 and the right one as 2. For other numbers out is left
    // unset, so callers must test the result before using it.
    switch (button) {
    case 0: out = MouseButton::Left; return true;
    case 1: out = MouseButton::Middle; return true;
    case 2: out = MouseButton::Right; return true;
    default: return false;
    }
}

// A key name that is one typed character (one UTF-8 sequence), not a named key.
bool IsTypedCharacter(const char* key) {
    // The length is in bytes, and one UTF-8 character takes one to four of them, so a name such as
    // "Shift" (5) is out at once.
    const std::size_t length = std::strlen(key);
    if (length == 0 || length > 4) return false;
    const unsigned char first = static_cast<unsigned char>(key[0]);
    if (first < 0x20 || first == 0x7F) return false;
    // The lead byte tells how long the sequence must be. "F1" starts with an ASCII byte, so 1 is
    // expected but 2 found, and it is refused; "é" starts with 0xC3, so 2 is expected and 2 found,
    // and it passes.
    const std::size_t expected = first < 0x80 ? 1 : (first >= 0xF0 ? 4 : (first >= 0xE0 ? 3 : 2));
    return expected == length;
}

}  // namespace

// The callbacks, with access to the backend's fingers and flags.
struct WebEvents {
    static EM_BOOL Mouse(int type, const EmscriptenMouseEvent* event, void* user) {
        auto* self = static_cast<WebBackend*>(user);
        InputFeed& feed = Input::Feed();
        const Vector2 at = self->ToPixels(static_cast<double>(event->clientX), static_cast<double>(event->clientY));
        MouseButton button;
        switch (type) {
        // The move is fed but not claimed: returning EM_FALSE leaves the browser's default action
        // alone, while EM_TRUE prevents it.
        case EMSCRIPTEN_EVENT_MOUSEMOVE: feed.MouseMove(at); return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (!ButtonFromDom(event->button, button)) return EM_FALSE;
            feed.MouseDown(button, at);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (!ButtonFromDom(event->button, button)) return EM_FALSE;
            feed.MouseUp(button, at);
            return EM_FALSE;
        default: return EM_FALSE;
        }
    }

    // The right button belongs to the game (the debug overlay), not to the page's menu.
    static EM_BOOL ContextMenu(int, const EmscriptenMouseEvent*, void*) { return EM_TRUE; }

    static EM_BOOL Wheel(int, const EmscriptenWheelEvent* event, void*) {
        // Pixels (about 100 a notch), lines (about 3 a notch) or pages to notches; y up is away.
        const double perNotch = event->deltaMode == DOM_DELTA_PIXEL ? 100.0 : (event->deltaMode == DOM_DELTA_LINE ? 3.0 : 1.0);
        // One notch towards the user in pixel mode has deltaY 100, giving -100 / 100 = -1; three
        // lines down also give -1. Only y changes sign, since the page counts it downwards.
        Input::Feed().Scroll(Vector2(static_cast<float>(event->deltaX / perNotch), static_cast<float>(-event->deltaY / perNotch)));
        return EM_TRUE;
    }

    static EM_BOOL Touch(int type, const EmscriptenTouchEvent* event, void* user) {
        auto* self = static_cast<WebBackend*>(user);
        InputFeed& feed = Input::Feed();
        // The list can hold fingers that did not change in this event, hence the isChanged test.
        // The slot is looked up afresh for each point because push_back and erase below invalidate
        // iterators.
        for (int i = 0; i < event->numTouches; ++i) {
            const EmscriptenTouchPoint& point = event->touches[i];
            if (!point.isChanged) continue;
            const Vector2 at = self->ToPixels(static_cast<double>(point.clientX), static_cast<double>(point.clientY));
            auto slot = std::find_if(self->fingers.begin(), self->fingers.end(),
                                     [&](const WebBackend::Finger& finger) { return finger.identifier == point.identifier; });
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
                // A start for a finger already listed is skipped, so a finger never gets two ids.
                if (slot != self->fingers.end()) continue;
                // Ids count up from 1 and are not reused by this backend, whatever identifiers the
                // browser hands out again.
                const int id = self->nextFingerId++;
                self->fingers.push_back({point.identifier, id});
                feed.TouchBegan(id, at);
            } else if (slot == self->fingers.end()) {
                // Moves and ends of a finger not in the list are dropped, for example one still on
                // the glass after Focus emptied the list on blur.
                continue;
            } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                feed.TouchMoved(slot->id, at);
            } else {
                if (type == EMSCRIPTEN_EVENT_TOUCHEND)
                    feed.TouchEnded(slot->id, at);
                else
                    feed.TouchCanceled(slot->id, at);
                // Erased last, as the feed calls above still read slot->id.
                self->fingers.erase(slot);
            }
        }
        return EM_TRUE;  // no scrolling, zooming or made-up mouse events
    }

    static EM_BOOL Key(int type, const EmscriptenKeyboardEvent* event, void*) {
        InputFeed& feed = Input::Feed();
        const KeyCode key = KeyFromDom(event->key);
        if (key != KeyCode::None) {
            // A held key is claimed, so the page does not act on it, but gives no further KeyDown.
            // Typed characters below have no such test and do repeat while held.
            if (event->repeat) return EM_TRUE;
            if (type == EMSCRIPTEN_EVENT_KEYDOWN)
                feed.KeyDown(key);
            else
                feed.KeyUp(key);
            return EM_TRUE;
        }
        // Combinations with Ctrl, Meta or Alt are left to the browser, so its shortcuts keep
        // working and no stray letter is typed.
        if (type == EMSCRIPTEN_EVENT_KEYDOWN && !event->ctrlKey && !event->metaKey && !event->altKey &&
            IsTypedCharacter(event->key)) {
            feed.Text(event->key);
            return EM_TRUE;
        }
        return EM_FALSE;
    }

    static EM_BOOL Resize(int, const EmscriptenUiEvent*, void* user) {
        // Only marks the change; PumpEvents does the work in the next input step, so the frame
        // buffer keeps its size within a frame, and several resize events between two frames cost
        // one refresh.
        static_cast<WebBackend*>(user)->sizeDirty = true;
        return EM_FALSE;
    }

    static EM_BOOL Focus(int type, const EmscriptenFocusEvent*, void* user) {
        auto* self = static_cast<WebBackend*>(user);
        // ApplyFocus(false) lets go of every finger in the engine, so the list is emptied with it;
        // a late move or end then finds no slot and is not fed.
        if (type == EMSCRIPTEN_EVENT_BLUR) self->fingers.clear();
        ApplyFocus(type == EMSCRIPTEN_EVENT_FOCUS);
        return EM_FALSE;
    }

    // Runs at once: while the page is hidden no animation frame comes to pump events.
    static EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
        auto* self = static_cast<WebBackend*>(user);
        const bool nowHidden = event->hidden != 0;
        // Repeated reports of the same state stop here, so pause, resume and onHidden each run
        // once per change.
        if (nowHidden == self->hidden) return EM_FALSE;
        self->hidden = nowHidden;
        if (nowHidden) Input::Feed().ReleaseAll();
        ApplyPause(nowHidden);
        // A negative time makes the next Frame use 1/60 s instead of the gap since the last one.
        self->lastFrameTime = -1.0;  // the hidden time is not game time
        if (nowHidden && self->onHidden) {
            // The handler runs after the pause has been reported. A std::exception from it is
            // logged and goes no further, so it cannot escape into the browser's event call.
            try {
                self->onHidden();
            } catch (const std::exception& failure) {
                Log::Error(std::string("Saving on hide failed: ") + failure.what());
            }
        }
        return EM_FALSE;
    }

    static EM_BOOL Frame(double time, void* user) {
        auto* self = static_cast<WebBackend*>(user);
        // Returning EM_FALSE ends the animation loop; EM_TRUE asks for another frame.
        if (self->host == nullptr) return EM_FALSE;
        // Set before RunFrame, because the host reads it through FrameSeconds. The times are in
        // milliseconds: 1000 to 1016 gives 0.016 s, while a stall of 3 s is cut to 0.25 s so the
        // game does not leap ahead.
        self->frameSeconds = self->lastFrameTime < 0.0 ? 1.0 / 60.0 : std::clamp((time - self->lastFrameTime) / 1000.0, 0.0, 0.25);
        self->lastFrameTime = time;
        const double started = emscripten_get_now();
        try {
            self->host->RunFrame();
            if (self->afterFrame) self->afterFrame();
        } catch (const std::exception& failure) {
            const std::string text = std::string("The game stopped: ") + failure.what();
            Log::Error(text);
            snowpaint_report_failure(text.c_str());
            return EM_FALSE;
        }
        // The time covers RunFrame and afterFrame together. A frame that threw has already
        // returned and is not counted.
        self->lastWorkMs = emscripten_get_now() - started;
        if (self->recentWorkMs.size() < 120)
            self->recentWorkMs.push_back(self->lastWorkMs);
        else
            self->recentWorkMs[self->recentNext] = self->lastWorkMs;
        // The index also advances while the vector fills, so after 120 frames it is back at 0,
        // where the oldest entry lies, and frame 121 overwrites that one.
        self->recentNext = (self->recentNext + 1) % 120;
        return EM_TRUE;
    }
};

// ---- Life --------------------------------------------------------------------------------------

// Takes the first size and starts listening to the page.
WebBackend::WebBackend(const WebOptions& options) : options(options) {
    double width = 0.0, height = 0.0;
    // Checked before Register, since a constructor that throws never gets its destructor run and
    // listeners set by then would keep a dangling pointer.
    if (emscripten_get_element_css_size(options.canvas.c_str(), &width, &height) != EMSCRIPTEN_RESULT_SUCCESS)
        throw runtime::NotSupportedError("The page has no canvas '" + options.canvas + "'");
    Register();
    RefreshSize();
    Log::Info("Canvas " + std::to_string(pixelWidth) + " x " + std::to_string(pixelHeight) + " pixels");
}

WebBackend::~WebBackend() {
    // The page's listeners carry this object's address as user data, so they must be gone before
    // its members are.
    Unregister();
}

// Mouse and touch on the canvas, releases and keys anywhere, size and visibility of the page.
void WebBackend::Register() {
    const char* canvas = options.canvas.c_str();
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, &WebEvents::Mouse);
    // Moves and releases are taken from the window, not the canvas, so a drag that leaves the
    // canvas goes on and its release is not missed. Positions outside the frame can therefore
    // reach the feed.
    emscripten_set_mousemove_callback(window, this, EM_TRUE, &WebEvents::Mouse);
    emscripten_set_mouseup_callback(window, this, EM_TRUE, &WebEvents::Mouse);
    emscripten_set_wheel_callback(canvas, this, EM_TRUE, &WebEvents::Wheel);
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, &WebEvents::Touch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, &WebEvents::Touch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, &WebEvents::Touch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, &WebEvents::Touch);
    emscripten_set_keydown_callback(window, this, EM_TRUE, &WebEvents::Key);
    emscripten_set_keyup_callback(window, this, EM_TRUE, &WebEvents::Key);
    emscripten_set_resize_callback(window, this, EM_FALSE, &WebEvents::Resize);
    emscripten_set_blur_callback(window, this, EM_FALSE, &WebEvents::Focus);
    emscripten_set_focus_callback(window, this, EM_FALSE, &WebEvents::Focus);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, &WebEvents::Visibility);
    // Prevents the browser's menu on a right click, which Mouse feeds as the right button. EM_ASM
    // runs the script at once, so the selector pointer is read while it is valid.
    EM_ASM({
        var canvas = document.querySelector(UTF8ToString($0));
        if (canvas) canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });
    }, canvas);
}

// Lets go of every callback of this backend.
void WebBackend::Unregister() {
    const char* canvas = options.canvas.c_str();
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    // A null function removes the listener for that target and event, so each line must name the
    // same target as its partner in Register; a callback added there needs a line here.
    emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(window, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(window, nullptr, EM_TRUE, nullptr);
    emscripten_set_wheel_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_keydown_callback(window, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(window, nullptr, EM_TRUE, nullptr);
    emscripten_set_resize_callback(window, nullptr, EM_FALSE, nullptr);
    emscripten_set_blur_callback(window, nullptr, EM_FALSE, nullptr);
    emscripten_set_focus_callback(window, nullptr, EM_FALSE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
}

// ---- Size --------------------------------------------------------------------------------------

// The canvas's CSS size times the (capped) device pixel ratio.
void WebBackend::RefreshSize() {
    sizeDirty = false;
    double width = 0.0, height = 0.0;
    emscripten_get_element_css_size(options.canvas.c_str(), &width, &height);
    // At least 1, so the divisions in ToPixels and below cannot meet a zero, even for a collapsed
    // canvas.
    cssWidth = std::max(1.0, width);
    cssHeight = std::max(1.0, height);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. With the default cap a 3x screen gets 2.
    double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 0.5, std::max(0.5, options.maxPixelRatio));
    const double budget = static_cast<double>(std::max(1, options.maxPixels));
    // Pixels grow with the square of the ratio, hence the root. A 1600 x 1000 canvas at ratio 2
    // would need 6,400,000 pixels; with a budget of 1,600,000 the ratio becomes sqrt(1) = 1. This
    // step may go below the 0.5 used above.
    if (cssWidth * cssHeight * ratio * ratio > budget) ratio = std::sqrt(budget / (cssWidth * cssHeight));
    pixelWidth = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    pixelHeight = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    emscripten_set_canvas_element_size(options.canvas.c_str(), pixelWidth, pixelHeight);
    Screen::SetDpi(static_cast<float>(96.0 * ratio));
    // Both sizes are at least 1 here, so ApplySurfaceSize does not ignore them.
    ApplySurfaceSize(pixelWidth, pixelHeight);
}

// Page coordinates (CSS pixels from the top-left) to frame pixels with y up from the bottom.
Vector2 WebBackend::ToPixels(double clientX, double clientY) const {
    const double x = clientX * static_cast<double>(pixelWidth) / cssWidth;
    const double y = clientY * static_cast<double>(pixelHeight) / cssHeight;
    // The top row is pixelHeight - 1. On a canvas 300 CSS pixels high with 600 frame pixels,
    // clientY 0 gives 599 and clientY 150 gives 599 - 300 = 299.
    return Vector2(static_cast<float>(x), static_cast<float>(static_cast<double>(pixelHeight - 1) - y));
}

// ---- Frames ------------------------------------------------------------------------------------

void WebBackend::PumpEvents() {
    if (sizeDirty) RefreshSize();
}

double WebBackend::FrameSeconds() { return frameSeconds; }

// The frame's rows as they are: the page shows the canvas turned over.
void WebBackend::Present(const RenderTexture& frame) {
    // An ImageData cannot have a zero side, so an empty frame is skipped and the canvas keeps its
    // last picture.
    if (!frame.IsCreated() || frame.Width() < 1 || frame.Height() < 1) return;
    // The script reads width x height x 4 bytes from this address in one run, so the rows must
    // follow each other without padding.
    snowpaint_put_frame(options.canvas.c_str(), frame.Row(0), frame.Width(), frame.Height());
}

void WebBackend::RunFrameLoop(EngineHost& runHost, std::function<void()> after) {
    // Only the address is kept, so the host must outlive the loop. It is set before the loop is
    // requested because Frame stops on a null host.
    host = &runHost;
    afterFrame = std::move(after);
    emscripten_request_animation_frame_loop(&WebEvents::Frame, this);
}

double WebBackend::AverageFrameMilliseconds() const {
    if (recentWorkMs.empty()) return 0.0;
    double sum = 0.0;
    for (double ms : recentWorkMs) sum += ms;
    return sum / static_cast<double>(recentWorkMs.size());
}

// A copy of the recent frames, half of them shorter than the result.
double WebBackend::MedianFrameMilliseconds() const {
    if (recentWorkMs.empty()) return 0.0;
    // nth_element reorders its input, and the ring must keep its order for Frame to overwrite the
    // oldest entry.
    std::vector<double> sorted = recentWorkMs;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    // For an even count this is the upper of the two middle values: 1, 2, 3, 4 gives index 2, so
    // 3.
    return sorted[sorted.size() / 2];
}

void WebBackend::SyncStorage() { snowpaint_sync_storage(); }

}  // namespace engine
