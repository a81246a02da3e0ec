// AnimationCurve: a curve through keyframes, kept sorted by time.
//
// Only the keys are stored; evaluation between keys is the cubic Hermite segment that the
// keys' tangents describe (weights are kept but not used by Evaluate). Before the first key
// and after the last one the curve holds the end values.
#pragma once

#include <vector>

#include "engine/math/Keyframe.h"

namespace engine {

class AnimationCurve {
public:
    // ---- Construction ----------------------------------------------------------------------

    AnimationCurve() = default;                                   // a curve without keys
    explicit AnimationCurve(std::vector<Keyframe> keys);          // the keys, sorted by time

    // ---- Keys ------------------------------------------------------------------------------

    const std::vector<Keyframe>& Keys() const { return keys; }    // in time order
    void SetKeys(std::vector<Keyframe> newKeys);                  // replaces all, sorted by time
    int length() const { return static_cast<int>(keys.size()); } // number of keys
    const Keyframe& operator[](int index) const;                  // ArgumentOutOfRangeError outside
    // Inserts a key in time order and returns its index; -1 when a key already sits at that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }  // flat tangents
    void RemoveKey(int index);                                    // ArgumentOutOfRangeError outside

    // ---- Evaluation ------------------------------------------------------------------------

    float Evaluate(float time) const;                             // 0 for a curve without keys

    // The same keys in the same order.
    bool operator==(const AnimationCurve& other) const { return keys == other.keys; }

private:
    std::vector<Keyframe> keys;                                   // sorted by time
};

}  // namespace engine
