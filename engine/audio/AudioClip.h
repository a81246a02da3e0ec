// engine/audio/AudioClip.h - a decoded sound: mono 32-bit float samples at their own rate
//
// Clips are decoded once on the main thread (WAV files through SDL's reader, any of its sample
// formats, mixed down to mono) and then only read, by the mixer's thread too. A clip must
// outlive every voice that plays it; AudioOutput keeps the clips it loads until it closes.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    // Decodes a WAV file; null with the reason in `error` when it is missing or broken.
    static std::unique_ptr<AudioClip> LoadWav(const std::string& path, std::string& error);
    // Decodes WAV bytes held in memory; null with the reason in `error` when they are broken.
    static std::unique_ptr<AudioClip> DecodeWav(const void* bytes, std::size_t size, const std::string& name,
                                                std::string& error);

    const std::string& Name() const { return name; }          // file name, for messages
    int SampleRate() const { return sampleRate; }              // samples per second
    int Length() const { return static_cast<int>(samples.size()); }  // samples
    const float* Samples() const { return samples.data(); }    // -1..1, mono
    double Seconds() const;                                    // length in seconds

private:
    std::string name;
    int sampleRate;
    std::vector<float> samples;
};

}  // namespace engine
