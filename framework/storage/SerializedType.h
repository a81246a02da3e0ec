// framework/storage/SerializedType.h - the kinds of value a SerializedValue cell can hold
//
// Only Boolean to Vector3 (1..7) carry behaviour; the others are declared for content that
// names them. There is no value 0.
#pragma once

#include <cstdint>

namespace Serialization {

enum class SerializedType : int32_t {
    Boolean = 1,
    Integer = 2,
    Float = 3,
    String = 4,
    ObjectReference = 5,
    Vector2 = 6,
    Vector3 = 7,
    Vector4 = 8,
    Rect = 9,
    AnimationCurve = 10,
    Bounds = 11,
    Gradient = 12,
    Quaternion = 13,
    Generic = 14,
};

}  // namespace Serialization
