// framework/util/Vector2i.h - a two-component integer vector with a text form
//
// The text form is x, two blanks, y, in the current culture ("3  -4"). Reading text back
// (the explicit string constructor) splits at blanks, drops empty pieces and needs exactly two;
// otherwise, or for an empty text, the result is (0, 0). A piece that is not a 32-bit integer
// gives 0 for its component only. Registered with the runtime type registry as the structure
// "Vector2i" (fields x, y), so it can be boxed and stored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Vector3.h"
#include "runtime/Value.h"

struct Vector2i {
    int32_t x = 0;   // first component
    int32_t y = 0;   // second component

    constexpr Vector2i() = default;
    constexpr Vector2i(int32_t x, int32_t y) : x(x), y(y) {}
    explicit Vector2i(std::string_view text);            // see the file comment
    explicit Vector2i(const char* text);                 // null reads as (0, 0)

    static constexpr Vector2i zero() { return {0, 0}; }
    static constexpr Vector2i one() { return {1, 1}; }
    static constexpr Vector2i left() { return {-1, 0}; }
    static constexpr Vector2i right() { return {1, 0}; }
    static constexpr Vector2i up() { return {0, 1}; }
    static constexpr Vector2i down() { return {0, -1}; }

    engine::Vector3 ConvertToV3() const { return {static_cast<float>(x), static_cast<float>(y), 0.0f}; }
    static int Distance(Vector2i v1, Vector2i v2);       // city-block distance
    bool Equals(const runtime::Value& other) const;      // only a boxed Vector2i with equal components
    int GetHashCode() const { return x ^ y; }
    std::string ToString() const;                        // "x  y"

    constexpr bool operator==(const Vector2i&) const = default;
};

constexpr Vector2i operator+(Vector2i a, Vector2i b) { return {a.x + b.x, a.y + b.y}; }
