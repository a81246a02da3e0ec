// nativeplugin/ControllerRumble.cpp - SDL's game controller rumble

#include "nativeplugin/ControllerRumble.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/platform/Log.h"

namespace nativeplugin {

namespace {

constexpr uint32_t kLongestRumbleMs = 0xFFFF;   // SDL cuts longer ones there anyway

}  // namespace

// Gives the controller and the subsystem back.
ControllerRumble::~ControllerRumble() {
    if (controller != nullptr) SDL_GameControllerClose(controller);
    if (started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Starts the subsystem on first use.
bool ControllerRumble::Start() {
    if (started) return true;
    if (startFailed) return false;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        startFailed = true;
        engine::Log::Warning(std::string("Game controllers are not available: ") + SDL_GetError());
        return false;
    }
    started = true;
    return true;
}

// Keeps the first attached controller; a detached one is let go and another looked for.
_SDL_GameController* ControllerRumble::Controller() {
    SDL_GameControllerUpdate();   // notices controllers plugged in since the last call
    if (controller != nullptr && SDL_GameControllerGetAttached(controller)) return controller;
    if (controller != nullptr) SDL_GameControllerClose(controller);
    controller = nullptr;
    for (int i = 0; i < SDL_NumJoysticks() && controller == nullptr; ++i) {
        if (SDL_IsGameController(i)) controller = SDL_GameControllerOpen(i);
    }
    return controller;
}

// One rumble of the open controller.
bool ControllerRumble::Rumble(uint16_t low, uint16_t high, uint32_t milliseconds) {
    if (!Start()) return false;
    _SDL_GameController* pad = Controller();
    if (pad == nullptr) return false;
    return SDL_GameControllerRumble(pad, low, high, std::min(milliseconds, kLongestRumbleMs)) == 0;
}

}  // namespace nativeplugin
