// framework/util/VectorExtension.h - small operations on the engine's float vectors
//
// Copies with one component replaced or negated, mixing two- and three-component vectors
// (a Vector3 keeps its z), translation, componentwise closeness and clamping. Pure; header only.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class VectorExtension final {
public:
    using V2 = engine::Vector2;
    using V3 = engine::Vector3;

    // ---- Conversions and mixing ---------------------------------------------------------------
    static V2 ToVector2(V3 v) { return {v.x, v.y}; }
    static V3 ToVector3(V2 v) { return {v.x, v.y, 0.0f}; }
    static V3 Add(V3 thisVector, V2 vec2) { return {thisVector.x + vec2.x, thisVector.y + vec2.y, thisVector.z}; }
    static V2 Add(V2 thisVector, V3 vec3) { return {thisVector.x + vec3.x, thisVector.y + vec3.y}; }
    static V3 Sub(V3 thisVector, V2 vec2) { return {thisVector.x - vec2.x, thisVector.y - vec2.y, thisVector.z}; }
    static V2 Sub(V2 thisVector, V3 vec3) { return {thisVector.x - vec3.x, thisVector.y - vec3.y}; }

    // ---- Translation --------------------------------------------------------------------------
    static V3 Translate(V3 v, float deltaX, float deltaY, float deltaZ) { return {v.x + deltaX, v.y + deltaY, v.z + deltaZ}; }
    static V3 Translate(V3 v, V3 offset) { return {v.x + offset.x, v.y + offset.y, v.z + offset.z}; }
    static V3 Translate(V3 v, V2 offset) { return {v.x + offset.x, v.y + offset.y, v.z}; }
    static V2 Translate(V2 v, float deltaX, float deltaY) { return {v.x + deltaX, v.y + deltaY}; }
    static V2 Translate(V2 v, V2 offset) { return {v.x + offset.x, v.y + offset.y}; }
    // A three-component result whose z is deltaZ itself.
    static V3 Translate(V2 v, float deltaX, float deltaY, float deltaZ) { return {v.x + deltaX, v.y + deltaY, deltaZ}; }

    // ---- One component ------------------------------------------------------------------------
    static V3 SetX(V3 v, float x) { return {x, v.y, v.z}; }
    static V3 SetY(V3 v, float y) { return {v.x, y, v.z}; }
    static V3 SetZ(V3 v, float z) { return {v.x, v.y, z}; }
    static V2 SetX(V2 v, float x) { return {x, v.y}; }
    static V2 SetY(V2 v, float y) { return {v.x, y}; }
    static V3 FlipX(V3 v) { return {-v.x, v.y, v.z}; }
    static V3 FlipY(V3 v) { return {v.x, -v.y, v.z}; }
    static V3 FlipZ(V3 v) { return {v.x, v.y, -v.z}; }
    static V2 FlipX(V2 v) { return {-v.x, v.y}; }
    static V2 FlipY(V2 v) { return {v.x, -v.y}; }

    // ---- Comparing and clamping ---------------------------------------------------------------
    // Every component differs by strictly less than epsilon.
    static bool CompareTo(V3 a, V3 b, float epsilon) {
        return std::fabs(a.x - b.x) < epsilon && std::fabs(a.y - b.y) < epsilon && std::fabs(a.z - b.z) < epsilon;
    }
    static bool CompareTo(V2 a, V2 b, float epsilon) {
        return std::fabs(a.x - b.x) < epsilon && std::fabs(a.y - b.y) < epsilon;
    }
    // Each component clamped to [a, b] on its own.
    static V2 Clamp(V2 v, float a, float b) { return {ClampOne(v.x, a, b), ClampOne(v.y, a, b)}; }
    static V3 Clamp(V3 v, float a, float b) { return {ClampOne(v.x, a, b), ClampOne(v.y, a, b), ClampOne(v.z, a, b)}; }

private:
    VectorExtension() = delete;
    static float ClampOne(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
};
