// engine/audio/AudioOutput.h - the program's sound: a mixer, where its output goes, its clips
//
// One AudioOutput at a time is the current one (Current()); the game's listeners find it there
// and stay silent when there is none. With a device (the window build) the mixer plays through
// SDL on SDL's audio thread. Without one (headless runs and tests), or when the device cannot
// be opened (one warning, then silence), the output mixes on the main thread at the end of
// every frame, as many frames as the frame's real time holds, into a capture buffer tests read
// and into a WAV recording when one is asked for. Losing focus or going to the background
// pauses the mixer; coming back resumes it.
//
// Clips are loaded by path and kept until the output closes; a missing or broken file logs one
// warning and gives null, which the mixer plays as nothing. Main thread only, except what
// AudioMixer says of itself.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/audio/WavRecorder.h"

namespace engine {

struct AudioOutputOptions {
    bool useDevice = false;          // play through SDL's device (false: mix per frame, unheard)
    int sampleRate = 48000;          // output frames per second
    int maxVoices = 32;              // voices mixed at once
    int deviceBufferFrames = 1024;   // SDL's block size
};

class AudioOutput {
public:
    explicit AudioOutput(const AudioOutputOptions& options = {});
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    static AudioOutput* Current();                     // the open output, or null

    AudioMixer& Mixer() { return mixer; }
    bool HasDevice() const { return device.IsOpen(); } // true when SDL plays the sound
    int SampleRate() const { return mixer.SampleRate(); }

    // A clip by file path, decoded once; null (and one warning per path) when it cannot be read.
    const AudioClip* LoadClip(const std::string& path);

    // ---- Mixing without a device ---------------------------------------------------------------
    void Render(int frames);                           // mixes now (no-op while a device plays)
    uint64_t RenderedFrames() const { return rendered; }
    void StartCapture();                               // keep what Render mixes, from now on
    void StopCapture();
    const std::vector<float>& Captured() const { return captured; }   // interleaved stereo
    void ClearCapture() { captured.clear(); }
    bool StartRecording(const std::string& path, std::string& error); // Render's output to a WAV
    bool StopRecording(std::string& error);

private:
    void OnFrameEnd();                                 // renders the frame's share of time
    void OnFocusChanged(bool focused);
    void OnPauseChanged(bool paused);
    void UpdatePause();

    AudioMixer mixer;
    SdlAudioDevice device;
    std::map<std::string, std::unique_ptr<AudioClip>> clips;   // by path; null entries: failed
    std::vector<float> block;                          // one Render chunk
    std::vector<float> captured;
    WavRecorder recorder;
    uint64_t hook = 0;                                 // the frame-end hook (no device)
    double owedFrames = 0.0;                           // fraction carried to the next frame
    uint64_t rendered = 0;
    bool capturing = false;
    bool focusLost = false;
    bool backgrounded = false;
};

}  // namespace engine
