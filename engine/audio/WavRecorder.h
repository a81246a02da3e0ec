// engine/audio/WavRecorder.h - interleaved stereo float blocks streamed into a 16-bit WAV file
//
// Open writes a header with empty sizes, Write appends samples as they are mixed, Close puts
// the final sizes into the header. The file is written next to its name first and renamed into
// place by Close, so a run that dies leaves no half-written recording under the name asked for.
// Main thread only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {

class WavRecorder {
public:
    WavRecorder() = default;
    ~WavRecorder();
    WavRecorder(const WavRecorder&) = delete;
    WavRecorder& operator=(const WavRecorder&) = delete;

    bool Open(const std::string& path, int sampleRate, std::string& error);  // false with the reason
    void Write(const float* interleaved, int frames);                        // stereo frames
    bool Close(std::string& error);                                          // sizes, rename
    bool IsOpen() const { return file != nullptr; }
    uint64_t Frames() const { return frames; }                               // written so far

private:
    void WriteHeader(uint32_t dataBytes);

    std::FILE* file = nullptr;
    std::string path;              // the name asked for
    std::string partialPath;       // where it is written until Close
    int sampleRate = 0;
    uint64_t frames = 0;
    bool failed = false;           // a write failed; Close reports it
};

}  // namespace engine
