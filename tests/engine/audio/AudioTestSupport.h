// tests/engine/audio/AudioTestSupport.h - small WAV files and loudness measures for audio tests
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace audiotest {

// The bytes of a PCM WAV file: bits 8 or 16, channels interleaved in `values` (-1..1).
inline std::vector<uint8_t> WavBytes(const std::vector<float>& values, int channels, int bits, int rate) {
    std::vector<uint8_t> out;
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
    };
    const uint32_t data = static_cast<uint32_t>(values.size() * (bits / 8));
    tag("RIFF");
    put(36 + data, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(static_cast<uint32_t>(channels), 2);
    put(static_cast<uint32_t>(rate), 4);
    put(static_cast<uint32_t>(rate * channels * bits / 8), 4);
    put(static_cast<uint32_t>(channels * bits / 8), 2);
    put(static_cast<uint32_t>(bits), 2);
    tag("data");
    put(data, 4);
    for (float v : values) {
        if (bits == 8) put(static_cast<uint32_t>(std::lround(v * 127.0f) + 128), 1);
        else put(static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0f)))), 2);
    }
    return out;
}

// A clip of one constant value (the mixer's output is then easy to predict).
inline engine::AudioClip ConstantClip(float value, int length, int rate = 48000) {
    return engine::AudioClip("constant", rate, std::vector<float>(static_cast<std::size_t>(length), value));
}

// RMS of interleaved stereo frames [begin, end).
inline double Rms(const std::vector<float>& stereo, std::size_t beginFrame, std::size_t endFrame) {
    endFrame = std::min(endFrame, stereo.size() / 2);
    if (endFrame <= beginFrame) return 0.0;
    double sum = 0.0;
    for (std::size_t i = 2 * beginFrame; i < 2 * endFrame; ++i) sum += static_cast<double>(stereo[i]) * stereo[i];
    return std::sqrt(sum / static_cast<double>(2 * (endFrame - beginFrame)));
}

}  // namespace audiotest
