// engine/core/Time.cpp - the frame clock
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

#include "runtime/Errors.h"

namespace engine {

// Sets the scale of game time (0 freezes it).
void Time::SetTimeScale(float value) {
    if (!std::isfinite(value) || value < 0.0f)
        throw runtime::ArgumentOutOfRangeError("Time scale must be a finite value of 0 or more.");
    timeScale = value;
}

// Sets the cap of one frame's game delta.
void Time::SetMaximumDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f)
        throw runtime::ArgumentOutOfRangeError("Maximum delta time must be a finite value above 0.");
    maximumDeltaTime = seconds;
}

// Begins a frame: the game clock gets the capped, scaled delta; the real clock all of it.
void Time::Advance(double realSeconds) {
    if (!std::isfinite(realSeconds) || realSeconds < 0.0) realSeconds = 0.0;
    const double capped = std::min(realSeconds, static_cast<double>(maximumDeltaTime));
    const double scaled = capped * static_cast<double>(timeScale);
    unscaledDeltaTime = static_cast<float>(realSeconds);
    deltaTime = static_cast<float>(scaled);
    gameTime += scaled;
    unscaledTime += capped;
    realtime += realSeconds;
    ++frameCount;
}

// Back to the clock of a fresh start.
void Time::Reset() {
    deltaTime = 0.0f;
    unscaledDeltaTime = 0.0f;
    gameTime = 0.0;
    unscaledTime = 0.0;
    realtime = 0.0;
    frameCount = 0;
    timeScale = 1.0f;
    maximumDeltaTime = 0.333f;
}

}  // namespace engine
