// nativeplugin/ControllerRumble.h - rumbles the first connected game controller (SDL)
//
// SDL's game controller subsystem is started on the first Rumble, not before, so a program
// that never vibrates never pays for it. Each call looks for newly connected controllers,
// keeps the first one open, and asks it to rumble: low is the heavy motor, high the light one,
// each 0 to 65535, for at most 65535 ms (SDL's limit). False when there is no controller, it
// cannot rumble, or SDL cannot start its subsystem (logged once). The thread that pumps SDL's
// events (the main thread) calls it.
#pragma once

#include <cstdint>

struct _SDL_GameController;

namespace nativeplugin {

class ControllerRumble {
public:
    ControllerRumble() = default;
    ~ControllerRumble();                              // closes the controller, stops the subsystem
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

    // True when a connected controller took the rumble.
    bool Rumble(uint16_t low, uint16_t high, uint32_t milliseconds);

private:
    bool Start();                                     // the subsystem, once
    _SDL_GameController* Controller();                // the open controller, found when needed

    bool started = false;                             // the subsystem runs
    bool startFailed = false;                         // it could not start (logged)
    _SDL_GameController* controller = nullptr;        // the open controller, or null
};

}  // namespace nativeplugin
