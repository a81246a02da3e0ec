// runtime/Array.h - the C++ type of a fixed-length array field
//
// A std::vector<T> field is a List<T> to the type registry; an Array<T> field is a T[]. The
// registry and the JSON facility tell the two apart by this type; in C++ it is a vector.
#pragma once

#include <vector>

namespace runtime {

template <typename T>
class Array : public std::vector<T> {
public:
    using std::vector<T>::vector;
    Array() = default;
    Array(std::vector<T> items) : std::vector<T>(std::move(items)) {}
    int Length() const { return static_cast<int>(this->size()); }
};

}  // namespace runtime
