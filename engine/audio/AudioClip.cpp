// engine/audio/AudioClip.cpp - WAV decoding through SDL into mono float samples
//
// The browser build has no SDL and plays no sound: there DecodeWav refuses every file.
#include "engine/audio/AudioClip.h"

#ifndef __EMSCRIPTEN__
#include <SDL.h>
#endif

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

constexpr std::uintmax_t kMaxFileBytes = 64u << 20;    // larger files are not even read

#ifndef __EMSCRIPTEN__
constexpr int kMaxSeconds = 60;                        // longer clips are refused: sounds here are short

// Frees SDL's buffers on every path out.
struct WavBuffer {
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    ~WavBuffer() {
        if (bytes != nullptr) SDL_FreeWAV(bytes);
    }
};
#endif

}  // namespace

// ---- Construction ------------------------------------------------------------------------------

// Takes decoded samples as they are.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name(std::move(name)), sampleRate(sampleRate), samples(std::move(samples)) {}

// Reads the whole file, then decodes it from memory.
std::unique_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, std::string& error) {
    std::error_code code;
    const std::uintmax_t size = std::filesystem::file_size(path, code);
    if (!code && size > kMaxFileBytes) {
        error = "'" + path + "' is too large for a sound (" + std::to_string(size) + " bytes)";
        return nullptr;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open '" + path + "'";
        return nullptr;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        error = "'" + path + "' is empty";
        return nullptr;
    }
    return DecodeWav(bytes.data(), bytes.size(), path, error);
}

#ifdef __EMSCRIPTEN__
// Sounds are not decoded where none is played.
std::unique_ptr<AudioClip> AudioClip::DecodeWav(const void*, std::size_t, const std::string& name,
                                                std::string& error) {
    error = "'" + name + "' is not decoded: the browser build plays no sound";
    return nullptr;
}
#else
// SDL parses the header and data; SDL_AudioCVT turns any of its formats into mono float.
std::unique_ptr<AudioClip> AudioClip::DecodeWav(const void* bytes, std::size_t size, const std::string& name,
                                                std::string& error) {
    SDL_RWops* stream = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (stream == nullptr) {
        error = "'" + name + "': " + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec fileFormat{};
    WavBuffer wav;
    if (SDL_LoadWAV_RW(stream, 1, &fileFormat, &wav.bytes, &wav.length) == nullptr) {
        error = "'" + name + "' is not a readable WAV file: " + SDL_GetError();
        return nullptr;
    }
    if (fileFormat.freq < 1000 || fileFormat.freq > 192000 || fileFormat.channels < 1) {
        error = "'" + name + "' has an unusable sample rate or channel count";
        return nullptr;
    }
    SDL_AudioCVT convert;
    const int built = SDL_BuildAudioCVT(&convert, fileFormat.format, fileFormat.channels, fileFormat.freq, AUDIO_F32SYS, 1, fileFormat.freq);
    if (built < 0) {
        error = "'" + name + "' has a sample format that cannot be converted: " + SDL_GetError();
        return nullptr;
    }
    const int frameBytes = SDL_AUDIO_BITSIZE(fileFormat.format) / 8 * fileFormat.channels;
    const Uint32 usable = wav.length - wav.length % static_cast<Uint32>(frameBytes);
    if (usable / static_cast<Uint32>(frameBytes) > static_cast<Uint32>(fileFormat.freq) * kMaxSeconds) {
        error = "'" + name + "' is longer than " + std::to_string(kMaxSeconds) + " seconds";
        return nullptr;
    }
    std::vector<Uint8> work(static_cast<std::size_t>(usable) * static_cast<std::size_t>(convert.len_mult) + 16);
    SDL_memcpy(work.data(), wav.bytes, usable);
    convert.buf = work.data();
    convert.len = static_cast<int>(usable);
    if (built > 0 && SDL_ConvertAudio(&convert) < 0) {
        error = "'" + name + "' could not be converted: " + SDL_GetError();
        return nullptr;
    }
    const int outBytes = built > 0 ? convert.len_cvt : convert.len;
    std::vector<float> samples(static_cast<std::size_t>(outBytes) / sizeof(float));
    if (samples.empty()) {
        error = "'" + name + "' holds no samples";
        return nullptr;
    }
    SDL_memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    for (float& sample : samples) sample = sample < -1.0f ? -1.0f : (sample > 1.0f ? 1.0f : sample);
    return std::make_unique<AudioClip>(name, fileFormat.freq, std::move(samples));
}
#endif

// ---- Queries -----------------------------------------------------------------------------------

// Length over rate.
double AudioClip::Seconds() const {
    return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
}

}  // namespace engine
