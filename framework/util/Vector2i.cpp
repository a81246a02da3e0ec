// framework/util/Vector2i.cpp - the integer vector's text form, distance and registration
#include "framework/util/Vector2i.h"

#include <cstdlib>
#include <vector>

#include "runtime/Format.h"
#include "runtime/Parse.h"
#include "runtime/TypeRegistry.h"

RUNTIME_TYPE(Vector2i, "Vector2i") {
    type.Struct();
    type.Field("x", &Vector2i::x);
    type.Field("y", &Vector2i::y);
}

namespace {

// The pieces of text between blanks, empty ones dropped.
std::vector<std::string_view> SplitAtBlanks(std::string_view text) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t blank = text.find(' ', start);
        const size_t end = blank == std::string_view::npos ? text.size() : blank;
        if (end > start) pieces.push_back(text.substr(start, end - start));
        if (blank == std::string_view::npos) break;
        start = blank + 1;
    }
    return pieces;
}

// A 32-bit integer in the current culture, or 0.
int32_t ParseOrZero(std::string_view piece) {
    int32_t value = 0;
    return runtime::TryParse(piece, value) ? value : 0;
}

}  // namespace

// Two blank-separated integers, else (0, 0).
Vector2i::Vector2i(std::string_view text) {
    const std::vector<std::string_view> pieces = SplitAtBlanks(text);
    if (pieces.size() != 2) return;
    x = ParseOrZero(pieces[0]);
    y = ParseOrZero(pieces[1]);
}

// A null text is (0, 0).
Vector2i::Vector2i(const char* text) : Vector2i(text != nullptr ? std::string_view(text) : std::string_view()) {}

// |dx| + |dy|, in 64 bits so extreme components do not overflow on the way.
int Vector2i::Distance(Vector2i v1, Vector2i v2) {
    const int64_t dx = std::llabs(int64_t(v1.x) - int64_t(v2.x));
    const int64_t dy = std::llabs(int64_t(v1.y) - int64_t(v2.y));
    return static_cast<int>(dx + dy);
}

// Equal only to a boxed Vector2i with the same components.
bool Vector2i::Equals(const runtime::Value& other) const {
    if (other.Type() != runtime::TypeOf<Vector2i>()) return false;
    return runtime::Unbox<Vector2i>(other) == *this;
}

// x, two blanks, y.
std::string Vector2i::ToString() const { return runtime::Format("{0}  {1}", x, y); }
