// engine/audio/SdlAudioDevice.h - the system's sound card through SDL, fed by a mixer
//
// Open starts SDL's audio subsystem and opens the default device for stereo float at the
// mixer's rate (SDL converts when the hardware wants something else); SDL's audio thread then
// calls the mixer's Mix for every block. Close stops that thread before returning, so the mixer
// and its clips may go away afterwards.
#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/AudioMixer.h"

namespace engine {

class SdlAudioDevice {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool Open(AudioMixer& mixer, int bufferFrames, std::string& error);   // false with SDL's reason
    void Close();
    bool IsOpen() const { return device != 0; }

private:
    static void Callback(void* mixer, uint8_t* stream, int bytes);       // SDL's audio thread

    uint32_t device = 0;             // SDL_AudioDeviceID, 0 when closed
    bool subsystemStarted = false;
};

}  // namespace engine
