// engine/platform/Haptics.cpp - the one waiting shake request

#include "engine/platform/Haptics.h"

namespace engine {

// The newest request wins.
void Haptics::RequestShake(const HapticPulse& pulse) {
    std::lock_guard<std::mutex> lock(mutex);
    waiting = pulse;
    ++requests;
}

// Takes and clears the waiting request.
std::optional<HapticPulse> Haptics::TakeShake() {
    std::lock_guard<std::mutex> lock(mutex);
    std::optional<HapticPulse> taken = waiting;
    waiting.reset();
    return taken;
}

// Requests so far.
uint64_t Haptics::RequestCount() {
    std::lock_guard<std::mutex> lock(mutex);
    return requests;
}

}  // namespace engine
