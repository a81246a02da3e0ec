// engine/core/Time.h - frame timing
//
// The frame loop advances the clock once per frame (step 1) by the real time elapsed since the
// last frame, which the backend measures (a window) or fixes (headless: 1/60 s by default).
//   UnscaledDeltaTime   real seconds of this frame, uncapped
//   DeltaTime           min(real delta, MaximumDeltaTime) x TimeScale: game seconds of the frame
//   GameTime            sum of DeltaTime since start (frozen while TimeScale is 0)
//   UnscaledTime        sum of min(real delta, MaximumDeltaTime) x 1 since start
//   RealtimeSinceStartup sum of the real deltas, uncapped
//   FrameCount          frames begun since start (the first frame is 1)
// Values are constant within a frame. Main thread only.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    static float DeltaTime() { return deltaTime; }
    static float UnscaledDeltaTime() { return unscaledDeltaTime; }
    static double GameTime() { return gameTime; }
    static double UnscaledTime() { return unscaledTime; }
    static double RealtimeSinceStartup() { return realtime; }
    static uint64_t FrameCount() { return frameCount; }
    static float TimeScale() { return timeScale; }
    // Scale of game time; ArgumentOutOfRangeError for negative or non-finite values.
    static void SetTimeScale(float value);
    static float MaximumDeltaTime() { return maximumDeltaTime; }     // 0.333 s by default
    static void SetMaximumDeltaTime(float seconds);                 // must be > 0

    // Begins a frame that took realSeconds (negative counts as 0). Called by the frame loop.
    static void Advance(double realSeconds);
    // Back to the start: all zero, scale 1, cap 0.333 s.
    static void Reset();

private:
    static inline float deltaTime = 0.0f;
    static inline float unscaledDeltaTime = 0.0f;
    static inline double gameTime = 0.0;
    static inline double unscaledTime = 0.0;
    static inline double realtime = 0.0;
    static inline uint64_t frameCount = 0;
    static inline float timeScale = 1.0f;
    static inline float maximumDeltaTime = 0.333f;
};

}  // namespace engine
