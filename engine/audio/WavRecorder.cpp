// engine/audio/WavRecorder.cpp - the WAV header and 16-bit samples of a recording
#include "engine/audio/WavRecorder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace engine {

namespace {

constexpr int kChannels = 2;
constexpr int kBytesPerSample = 2;
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - 64;   // what a WAV header can count

// Little-endian 16-bit field.
void Put16(unsigned char* at, uint16_t value) {
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}
// Little-endian 32-bit field.
void Put32(unsigned char* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace

// A recording left open is closed; its error has nobody to go to.
WavRecorder::~WavRecorder() {
    std::string ignored;
    if (file != nullptr) Close(ignored);
}

// Starts the partial file with a placeholder header.
bool WavRecorder::Open(const std::string& target, int rate, std::string& error) {
    if (file != nullptr) {
        error = "a recording is already open";
        return false;
    }
    path = target;
    partialPath = target + ".partial";
    sampleRate = rate;
    frames = 0;
    failed = false;
    file = std::fopen(partialPath.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write '" + partialPath + "'";
        return false;
    }
    WriteHeader(0);
    return true;
}

// The 44-byte PCM header for dataBytes of samples.
void WavRecorder::WriteHeader(uint32_t dataBytes) {
    unsigned char header[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    Put32(header + 4, 36 + dataBytes);
    Put32(header + 16, 16);
    Put16(header + 20, 1);
    Put16(header + 22, kChannels);
    Put32(header + 24, static_cast<uint32_t>(sampleRate));
    Put32(header + 28, static_cast<uint32_t>(sampleRate * kChannels * kBytesPerSample));
    Put16(header + 32, kChannels * kBytesPerSample);
    Put16(header + 34, 16);
    header[36] = 'd';
    header[37] = 'a';
    header[38] = 't';
    header[39] = 'a';
    Put32(header + 40, dataBytes);
    if (std::fwrite(header, 1, sizeof header, file) != sizeof header) failed = true;
}

// Rounds and clamps to 16 bits; stops counting once the header could not hold more.
void WavRecorder::Write(const float* interleaved, int count) {
    if (file == nullptr || count <= 0) return;
    if ((frames + static_cast<uint64_t>(count)) * kChannels * kBytesPerSample > kMaxDataBytes) return;
    unsigned char block[1024 * kChannels * kBytesPerSample];
    int done = 0;
    while (done < count) {
        const int chunk = std::min(count - done, 1024);
        for (int i = 0; i < chunk * kChannels; ++i) {
            const float value = std::clamp(interleaved[done * kChannels + i], -1.0f, 1.0f);
            Put16(block + 2 * i, static_cast<uint16_t>(static_cast<int16_t>(std::lround(value * 32767.0f))));
        }
        const std::size_t bytes = static_cast<std::size_t>(chunk) * kChannels * kBytesPerSample;
        if (std::fwrite(block, 1, bytes, file) != bytes) failed = true;
        done += chunk;
    }
    frames += static_cast<uint64_t>(count);
}

// Final sizes into the header, then the partial file takes the name asked for.
bool WavRecorder::Close(std::string& error) {
    if (file == nullptr) return true;
    if (std::fseek(file, 0, SEEK_SET) != 0) failed = true;
    WriteHeader(static_cast<uint32_t>(frames * kChannels * kBytesPerSample));
    if (std::fclose(file) != 0) failed = true;
    file = nullptr;
    std::error_code code;
    if (failed) {
        std::filesystem::remove(partialPath, code);
        error = "writing '" + partialPath + "' failed";
        return false;
    }
    std::filesystem::rename(partialPath, path, code);
    if (code) {
        error = "cannot move the recording to '" + path + "': " + code.message();
        return false;
    }
    return true;
}

}  // namespace engine
