// engine/audio/AudioOutput.cpp - device or per-frame mixing, clip cache, focus pause
#include "engine/audio/AudioOutput.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "runtime/Delegate.h"

namespace engine {

namespace {

constexpr int kChunkFrames = 1024;            // Render mixes in chunks of this many frames
constexpr double kMaxFrameSeconds = 0.5;      // a longer stall is not made up with sound

AudioOutput* current = nullptr;

}  // namespace

// ---- Lifetime ----------------------------------------------------------------------------------

// Opens the device when asked; otherwise (or when it fails) mixes at every frame's end.
AudioOutput::AudioOutput(const AudioOutputOptions& options)
    : mixer(options.sampleRate, options.maxVoices),
      block(static_cast<std::size_t>(kChunkFrames) * AudioMixer::kChannels) {
    if (options.useDevice) {
        std::string error;
        if (!device.Open(mixer, options.deviceBufferFrames, error))
            Log::Warning("No sound: the audio device cannot be opened (" + error + ")");
    }
    if (!device.IsOpen())
        hook = FrameLoop::AddHook(FramePhase::Present, [this] { OnFrameEnd(); }, 0, "audio");
    Application::OnFocusChanged += runtime::Bind(this, &AudioOutput::OnFocusChanged);
    Application::OnPauseChanged += runtime::Bind(this, &AudioOutput::OnPauseChanged);
    focusLost = !Application::IsFocused();
    backgrounded = Application::IsPaused();
    UpdatePause();
    current = this;
}

// The device stops before the clips go; a recording still open is finished.
AudioOutput::~AudioOutput() {
    if (current == this) current = nullptr;
    Application::OnFocusChanged -= runtime::Bind(this, &AudioOutput::OnFocusChanged);
    Application::OnPauseChanged -= runtime::Bind(this, &AudioOutput::OnPauseChanged);
    if (hook != 0) FrameLoop::RemoveHook(hook);
    device.Close();
    std::string error;
    if (recorder.IsOpen() && !recorder.Close(error)) Log::Warning("Sound recording: " + error);
}

// The one open output.
AudioOutput* AudioOutput::Current() { return current; }

// ---- Clips -------------------------------------------------------------------------------------

// Decoded once per path; a failure is remembered so it warns once.
const AudioClip* AudioOutput::LoadClip(const std::string& path) {
    if (auto found = clips.find(path); found != clips.end()) return found->second.get();
    std::string error;
    std::unique_ptr<AudioClip> clip = AudioClip::LoadWav(path, error);
    if (!clip) Log::Warning("Sound not loaded, it stays silent: " + error);
    return clips.emplace(path, std::move(clip)).first->second.get();
}

// ---- Mixing without a device -------------------------------------------------------------------

// Mixes in chunks into the capture and the recording.
void AudioOutput::Render(int frames) {
    if (device.IsOpen()) return;
    while (frames > 0) {
        const int chunk = std::min(frames, kChunkFrames);
        mixer.Mix(block.data(), chunk);
        const std::size_t values = static_cast<std::size_t>(chunk) * AudioMixer::kChannels;
        if (capturing) captured.insert(captured.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(values));
        if (recorder.IsOpen()) recorder.Write(block.data(), chunk);
        rendered += static_cast<uint64_t>(chunk);
        frames -= chunk;
    }
}

// The frame's real time in output frames, the fraction carried over.
void AudioOutput::OnFrameEnd() {
    const double seconds = std::clamp(static_cast<double>(Time::UnscaledDeltaTime()), 0.0, kMaxFrameSeconds);
    owedFrames += seconds * mixer.SampleRate();
    const double whole = std::floor(owedFrames + 1e-6);
    owedFrames = std::max(0.0, owedFrames - whole);
    Render(static_cast<int>(whole));
}

// The capture grows on the main thread, in Render.
void AudioOutput::StartCapture() { capturing = true; }

// Keeps what was captured so far.
void AudioOutput::StopCapture() { capturing = false; }

// A WAV of everything Render mixes from now on.
bool AudioOutput::StartRecording(const std::string& path, std::string& error) {
    if (device.IsOpen()) {
        error = "the sound plays through a device; only a run without one can be recorded";
        return false;
    }
    return recorder.Open(path, mixer.SampleRate(), error);
}

// Finishes the WAV file.
bool AudioOutput::StopRecording(std::string& error) { return recorder.Close(error); }

// ---- Focus -------------------------------------------------------------------------------------

// Away from the window or in the background: the mixer holds still.
void AudioOutput::OnFocusChanged(bool focused) {
    focusLost = !focused;
    UpdatePause();
}

// In the background the mixer holds still too.
void AudioOutput::OnPauseChanged(bool paused) {
    backgrounded = paused;
    UpdatePause();
}

// Paused while either holds.
void AudioOutput::UpdatePause() { mixer.SetPaused(focusLost || backgrounded); }

}  // namespace engine
