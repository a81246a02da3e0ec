// Keyframe: one key of an animation curve - a time, the value there, the slopes going in and
// out of it and, for weighted tangents, how far each tangent reaches.
// A plain value type; the curve that holds it keeps its keys sorted by time.
#pragma once

#include <cstdint>

namespace engine {

// Which tangents of a key use their weights.
enum class WeightedMode : int32_t {
    None = 0,   // neither tangent is weighted
    In = 1,     // the incoming tangent is weighted
    Out = 2,    // the outgoing tangent is weighted
    Both = 3,   // both are weighted
};

struct Keyframe {
    float time = 0.0f;                              // where the key sits on the curve
    float value = 0.0f;                             // the curve's value at that time
    float inTangent = 0.0f;                         // slope arriving at the key
    float outTangent = 0.0f;                        // slope leaving the key
    float inWeight = 0.0f;                          // reach of the incoming tangent (0..1)
    float outWeight = 0.0f;                         // reach of the outgoing tangent (0..1)
    WeightedMode weightedMode = WeightedMode::None; // which weights are used

    // ---- Construction ----------------------------------------------------------------------

    // A key at time 0 with value 0 and flat tangents.
    constexpr Keyframe() = default;
    // A key with flat tangents.
    constexpr Keyframe(float time, float value) : time(time), value(value) {}
    // A key with the given tangents.
    constexpr Keyframe(float time, float value, float inTangent, float outTangent)
        : time(time), value(value), inTangent(inTangent), outTangent(outTangent) {}
    // A key with tangents and their weights (the mode still says which weights count).
    constexpr Keyframe(float time, float value, float inTangent, float outTangent, float inWeight, float outWeight)
        : time(time), value(value), inTangent(inTangent), outTangent(outTangent), inWeight(inWeight),
          outWeight(outWeight) {}

    // Every member equal.
    bool operator==(const Keyframe& other) const = default;
};

}  // namespace engine
