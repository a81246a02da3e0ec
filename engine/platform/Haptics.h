// engine/platform/Haptics.h - requests for a short shake of the game view
//
// A device without a vibration motor or a controller that rumbles shows a haptic effect as a
// brief shake of the view instead: the platform's vibration answer asks for one here (any
// thread), and the view's shake component takes it on the main thread at its next frame. Only
// the newest request waits; a request nobody takes (no shake component in the scene) is simply
// replaced by the next one.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>

namespace engine {

// One shake: how long and how strong (0 to 1).
struct HapticPulse {
    int64_t milliseconds = 0;
    float strength = 0.0f;
};

class Haptics {
public:
    // Asks for a shake; replaces one not taken yet. Any thread.
    static void RequestShake(const HapticPulse& pulse);
    // The shake asked for since the last call, if any. Main thread.
    static std::optional<HapticPulse> TakeShake();
    // How many shakes were asked for since the process started (tests, diagnostics).
    static uint64_t RequestCount();

private:
    static inline std::mutex mutex;                      // guards the two below
    static inline std::optional<HapticPulse> waiting;    // not taken yet
    static inline uint64_t requests = 0;                 // asked for so far
};

}  // namespace engine
