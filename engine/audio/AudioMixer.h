// engine/audio/AudioMixer.h - voices mixed into interleaved stereo float
//
// The main thread starts, changes and stops voices through Play, Change and Stop: each is one
// command pushed into a lock-free ring, returning at once. The mixing thread (SDL's audio
// callback, or the main thread itself for the headless device) calls Mix, which first applies
// the pending commands and then adds every voice into the output block: linear interpolation
// for pitch, gains ramped over a few milliseconds so changes never click, stops faded out.
// Mix allocates nothing and takes no lock. Master volume, mute and pause are atomics read at
// every block; paused voices keep their place, muted voices go on playing unheard.
//
// Configured by the output sample rate and the number of voices (when all are busy a new voice
// takes the place of the quietest one that does not loop).
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioCommandQueue.h"

namespace engine {

// A playing sound as the main thread knows it; 0 is no voice.
using VoiceId = uint32_t;

class AudioMixer {
public:
    static constexpr int kChannels = 2;   // interleaved left, right

    explicit AudioMixer(int sampleRate, int maxVoices = 32);

    // ---- Main thread ---------------------------------------------------------------------------
    VoiceId Play(const AudioClip* clip, const VoiceParams& params = {});   // 0 when clip is null
    void Change(VoiceId voice, float volume, float pitch);                 // new targets, ramped
    void Stop(VoiceId voice, float fadeSeconds = 0.01f);                   // fades out, then frees
    void StopAll();                                                        // every voice, short fade
    void SetMasterVolume(float volume);                                    // 0..1
    void SetMuted(bool muted);                                             // silence, time goes on
    void SetPaused(bool paused);                                           // silence, time stands
    bool IsMuted() const { return muted.load(std::memory_order_relaxed); }
    bool IsPaused() const { return paused.load(std::memory_order_relaxed); }

    // ---- Mixing thread -------------------------------------------------------------------------
    void Mix(float* out, int frames);                                      // frames x kChannels floats

    // ---- Any thread ----------------------------------------------------------------------------
    int SampleRate() const { return sampleRate; }
    int ActiveVoices() const { return activeVoices.load(std::memory_order_relaxed); }   // after the last Mix
    uint64_t DroppedCommands() const { return dropped.load(std::memory_order_relaxed); } // full ring
    uint64_t MixedFrames() const { return mixedFrames.load(std::memory_order_relaxed); } // since creation

private:
    struct Voice {
        VoiceId id = 0;                 // 0: free
        const AudioClip* clip = nullptr;
        double position = 0.0;          // in clip samples
        double step = 1.0;              // clip samples per output frame
        float gain = 0.0f;              // current gain, ramped towards target
        float target = 0.0f;
        float gainStep = 0.0f;          // per frame while ramping
        int rampLeft = 0;               // frames of ramp left
        float left = 0.7071f, right = 0.7071f;   // pan weights
        int delay = 0;                  // frames before the voice starts
        bool loop = false;
        bool stopping = false;          // freed when the fade reaches zero
    };

    void Send(const AudioCommand& command);
    void Apply(const AudioCommand& command);
    void Start(const AudioCommand& command);
    Voice* Find(VoiceId voice);
    Voice* FreeSlot();
    void RampTo(Voice& voice, float target, int frames);
    void MixVoice(Voice& voice, float* out, int frames);

    int sampleRate;
    int rampFrames;                     // ~5 ms of frames
    std::vector<Voice> voices;          // fixed size after construction
    AudioCommandQueue commands;
    VoiceId nextId = 1;                 // main thread only
    float masterGain = 1.0f;            // mixing thread: current master gain (ramped)
    std::atomic<float> masterVolume{1.0f};
    std::atomic<bool> muted{false};
    std::atomic<bool> paused{false};
    std::atomic<int> activeVoices{0};
    std::atomic<uint64_t> dropped{0};
    std::atomic<uint64_t> mixedFrames{0};
};

}  // namespace engine
