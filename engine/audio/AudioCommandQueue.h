// engine/audio/AudioCommandQueue.h - the main thread's orders to the mixing thread
//
// A fixed ring of commands with one producer (the main thread) and one consumer (the mixing
// thread): pushing and popping never block, never allocate and never take a lock, so the main
// thread can start, change and stop voices in the middle of a frame while the device mixes.
// A push into a full ring fails and the caller counts it; nothing waits.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace engine {

class AudioClip;

// How a voice starts: loudness, playback speed, stereo position and looping.
struct VoiceParams {
    float volume = 1.0f;       // linear gain, 0..4
    float pitch = 1.0f;        // playback speed, 0.05..8 (2 = an octave up)
    float pan = 0.0f;          // -1 left .. 1 right
    bool loop = false;         // start again at the end
    float delaySeconds = 0.0f; // silence before the voice starts (sample-exact)
};

// One order to the mixer.
struct AudioCommand {
    enum class Kind : uint8_t { Play, Change, Stop, StopAll };
    Kind kind = Kind::Play;
    uint32_t voice = 0;             // the voice's id (0 with StopAll)
    const AudioClip* clip = nullptr;  // Play: what to play
    VoiceParams params;             // Play: all of it; Change: volume and pitch
    float fadeSeconds = 0.0f;       // Stop: fade-out length
};

class AudioCommandQueue {
public:
    static constexpr uint32_t kCapacity = 1024;   // a power of two

    // Main thread: adds a command; false when the ring is full.
    bool Push(const AudioCommand& command) {
        const uint32_t tail = write.load(std::memory_order_relaxed);
        if (tail - read.load(std::memory_order_acquire) >= kCapacity) return false;
        ring[tail & (kCapacity - 1)] = command;
        write.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Mixing thread: takes the oldest command; false when there is none.
    bool Pop(AudioCommand& command) {
        const uint32_t head = read.load(std::memory_order_relaxed);
        if (head == write.load(std::memory_order_acquire)) return false;
        command = ring[head & (kCapacity - 1)];
        read.store(head + 1, std::memory_order_release);
        return true;
    }

private:
    std::array<AudioCommand, kCapacity> ring{};
    alignas(64) std::atomic<uint32_t> write{0};   // next slot the producer fills
    alignas(64) std::atomic<uint32_t> read{0};    // next slot the consumer takes
};

}  // namespace engine
