// engine/math/AnimationCurve.cpp - key bookkeeping and Hermite evaluation of a curve, and the
// type registrations of the curve, its keys and their weighting mode.
#include "engine/math/AnimationCurve.h"

#include <algorithm>

#include "runtime/Errors.h"
#include "runtime/TypeRegistry.h"

namespace engine {

// ---- Construction --------------------------------------------------------------------------

// Keeps the keys sorted by time; keys at equal times keep their order.
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

// ---- Keys ----------------------------------------------------------------------------------

// Replaces every key, sorting them by time.
void AnimationCurve::SetKeys(std::vector<Keyframe> newKeys) {
    std::stable_sort(newKeys.begin(), newKeys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    keys = std::move(newKeys);
}

// The key at an index.
const Keyframe& AnimationCurve::operator[](int index) const {
    if (index < 0 || index >= length()) throw runtime::ArgumentOutOfRangeError();
    return keys[static_cast<size_t>(index)];
}

// Inserts in time order; a second key at the same time is refused.
int AnimationCurve::AddKey(const Keyframe& key) {
    auto position = std::lower_bound(keys.begin(), keys.end(), key.time,
                                     [](const Keyframe& k, float time) { return k.time < time; });
    if (position != keys.end() && position->time == key.time) return -1;
    position = keys.insert(position, key);
    return static_cast<int>(position - keys.begin());
}

// Removes the key at an index.
void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) throw runtime::ArgumentOutOfRangeError();
    keys.erase(keys.begin() + index);
}

// ---- Evaluation ----------------------------------------------------------------------------

// The Hermite segment between the keys around `time`; the end values outside them.
float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    const float t = (time - a.time) / span;
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float h00 = 2 * t3 - 3 * t2 + 1;
    const float h10 = t3 - 2 * t2 + t;
    const float h01 = -2 * t3 + 3 * t2;
    const float h11 = t3 - t2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace engine

// ---- Type registrations ----------------------------------------------------------------------

RUNTIME_TYPE(engine::WeightedMode, "WeightedMode") {
    using engine::WeightedMode;
    type.Enumerator("None", WeightedMode::None)
        .Enumerator("In", WeightedMode::In)
        .Enumerator("Out", WeightedMode::Out)
        .Enumerator("Both", WeightedMode::Both);
}

// A key's members are written and read by the JSON keyframe converter, not as plain fields.
RUNTIME_TYPE(engine::Keyframe, "Keyframe") {
    type.Struct();
}

RUNTIME_TYPE(engine::AnimationCurve, "AnimationCurve") {}
