// engine/audio/SdlAudioDevice.cpp - opening SDL's default audio device and its callback
//
// The browser build has no SDL: there the device never opens and the output stays silent.
#include "engine/audio/SdlAudioDevice.h"

#ifdef __EMSCRIPTEN__

namespace engine {

SdlAudioDevice::~SdlAudioDevice() = default;

// No sound device in the browser build.
bool SdlAudioDevice::Open(AudioMixer&, int, std::string& error) {
    error = "the browser build plays no sound";
    return false;
}

void SdlAudioDevice::Close() { subsystemStarted = false; }

void SdlAudioDevice::Callback(void*, uint8_t*, int) {}

}  // namespace engine

#else

#include <SDL.h>

namespace engine {

// Closed with its owner.
SdlAudioDevice::~SdlAudioDevice() { Close(); }

// Stereo float at the mixer's rate; SDL converts to whatever the device takes.
bool SdlAudioDevice::Open(AudioMixer& mixer, int bufferFrames, std::string& error) {
    if (device != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    subsystemStarted = true;
    SDL_AudioSpec wanted{};
    wanted.freq = mixer.SampleRate();
    wanted.format = AUDIO_F32SYS;
    wanted.channels = AudioMixer::kChannels;
    wanted.samples = static_cast<Uint16>(bufferFrames);
    wanted.callback = &SdlAudioDevice::Callback;
    wanted.userdata = &mixer;
    SDL_AudioSpec obtained{};
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        error = SDL_GetError();
        Close();
        return false;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
}

// Closing waits for the callback to return, so nothing mixes after this.
void SdlAudioDevice::Close() {
    if (device != 0) SDL_CloseAudioDevice(device);
    device = 0;
    if (subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemStarted = false;
}

// One block for the device: bytes of stereo float.
void SdlAudioDevice::Callback(void* mixer, uint8_t* stream, int bytes) {
    const int frames = bytes / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
    static_cast<AudioMixer*>(mixer)->Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
