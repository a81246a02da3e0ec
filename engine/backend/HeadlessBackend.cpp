// engine/backend/HeadlessBackend.cpp - fixed-step frames, scripted input and PNG frames
#include "engine/backend/HeadlessBackend.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "runtime/Errors.h"

namespace engine {

// ---- Life --------------------------------------------------------------------------------------

// The runner cleans the world first; the host then hooks into it; the surface gets its size.
HeadlessBackend::HeadlessBackend(const HeadlessOptions& options)
    : runner(options.fixedStep),
      host(*this, EngineHostOptions{options.threadCount, RuntimePlatform::LinuxHeadless}),
      pointerKind(options.pointer) {
    if (options.width < 1 || options.height < 1)
        throw runtime::ArgumentOutOfRangeError("The headless frame buffer needs a size of at least 1 x 1.");
    Input::Clear();
    ApplySurfaceSize(options.width, options.height);
    Screen::SetDpi(options.dpi);
}

HeadlessBackend::~HeadlessBackend() { Input::Clear(); }

void HeadlessBackend::Step(int frames) { runner.Step(frames); }

// ---- Scripted pointer --------------------------------------------------------------------------

void HeadlessBackend::SetPointerKind(ScriptedPointer kind) {
    if (pointerDown) throw runtime::InvalidOperationError("The pointer kind cannot change while the pointer is down.");
    pointerKind = kind;
}

void HeadlessBackend::PressAt(Vector2 at) {
    if (pointerDown) Release();
    pointerAt = at;
    pointerDown = true;
    if (pointerKind == ScriptedPointer::Mouse) {
        Input::Feed().MouseMove(at);
        Input::Feed().MouseDown(MouseButton::Left, at);
    } else {
        Input::Feed().TouchBegan(kFingerId, at);
    }
}

// A finger that is up does not hover, so a touch move without a press only records the place.
void HeadlessBackend::MoveTo(Vector2 at) {
    pointerAt = at;
    if (pointerKind == ScriptedPointer::Mouse)
        Input::Feed().MouseMove(at);
    else if (pointerDown)
        Input::Feed().TouchMoved(kFingerId, at);
}

void HeadlessBackend::Release() {
    if (!pointerDown) return;
    pointerDown = false;
    if (pointerKind == ScriptedPointer::Mouse)
        Input::Feed().MouseUp(MouseButton::Left, pointerAt);
    else
        Input::Feed().TouchEnded(kFingerId, pointerAt);
}

void HeadlessBackend::Tap(Vector2 at) {
    PressAt(at);
    Step();
    Release();
    Step();
}

// Evenly spaced moves; the last one lands exactly on `to`.
void HeadlessBackend::Drag(Vector2 from, Vector2 to, int frames) {
    if (frames < 1) frames = 1;  // a drag always arrives
    PressAt(from);
    Step();
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        MoveTo(i == frames ? to : Vector2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
        Step();
    }
    Release();
    Step();
}

// ---- Other input -------------------------------------------------------------------------------

void HeadlessBackend::RightPressAt(Vector2 at) {
    Input::Feed().MouseMove(at);
    Input::Feed().MouseDown(MouseButton::Right, at);
}

void HeadlessBackend::RightRelease() { Input::Feed().MouseUp(MouseButton::Right, Input::MousePosition()); }

void HeadlessBackend::PressKey(KeyCode key) {
    Input::Feed().KeyDown(key);
    Input::Feed().KeyUp(key);
}

void HeadlessBackend::TypeText(const std::string& utf8) { Input::Feed().Text(utf8); }

// ---- Surface -----------------------------------------------------------------------------------

void HeadlessBackend::Resize(int width, int height) {
    pendingSurface.push_back([width, height] { ApplySurfaceSize(width, height); });
}

// Losing focus lets go of everything, the scripted pointer included.
void HeadlessBackend::SetFocus(bool focused) {
    if (!focused) pointerDown = false;
    pendingSurface.push_back([focused] { ApplyFocus(focused); });
}

void HeadlessBackend::SetMinimized(bool minimized) {
    pendingSurface.push_back([minimized] { ApplyPause(minimized); });
}

const RenderTexture& HeadlessBackend::Frame() const { return Graphics::Screen(); }

void HeadlessBackend::SaveFrame(const std::string& path) const { SaveTexture(Graphics::Screen(), path); }

// Encodes top row first (opaque unless asked otherwise), writes a temporary file next to the
// target, then renames it over.
void HeadlessBackend::SaveTexture(const RenderTexture& texture, const std::string& path, PngAlpha alpha) {
    if (!texture.IsCreated() || texture.Width() < 1 || texture.Height() < 1)
        throw runtime::IOError("Cannot save '" + path + "': the texture has no pixels.");
    const int width = texture.Width(), height = texture.Height();
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> topDown(rowBytes * height);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint8_t*>(texture.Row(height - 1 - y));
        std::uint8_t* out = topDown.data() + rowBytes * y;
        std::copy(row, row + rowBytes, out);
        if (alpha == PngAlpha::Opaque)
            for (std::size_t a = 3; a < rowBytes; a += 4) out[a] = 255;
    }
    const std::vector<std::uint8_t> png = ImageCodec::EncodePng(topDown.data(), width, height);
    if (png.empty()) throw runtime::IOError("Cannot save '" + path + "': the PNG encoder failed.");

    const std::filesystem::path target(path);
    std::filesystem::path temporary = target;
    temporary += ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out) out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        if (out) out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw runtime::IOError("Cannot save '" + path + "': the file could not be written.");
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw runtime::IOError("Cannot save '" + path + "': " + error.message() + ".");
    }
}

// ---- Platform ----------------------------------------------------------------------------------

// Surface changes queued since the last frame, in order. Scripted input is already in the feed.
void HeadlessBackend::PumpEvents() {
    std::vector<std::function<void()>> changes;
    changes.swap(pendingSurface);
    for (const auto& change : changes) change();
}

// The frame buffer is the output; nothing to show.
void HeadlessBackend::Present(const RenderTexture&) {}

}  // namespace engine
