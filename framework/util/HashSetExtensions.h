// framework/util/HashSetExtensions.h - operations on sets (std::unordered_set, std::set)
//
// S is a set type; a set passed by pointer may be absent (null). ItemAtIndexLinear walks the set
// in its own enumeration order. Header only; no state.
#pragma once

#include <ranges>

class HashSetExtensions final {
public:
    template <class S> static bool IsNullOrEmpty(const S* set);                      // absent or empty
    template <class S, class R> static void AddRange(S& set, const R& range);        // every element
    template <class S, class R> static void AddRangeIfNotContains(S& set, const R& range);
    template <class S> static bool AddIfNotContains(S& set, const typename S::value_type& item);  // true when added
    // The element at index in enumeration order; default when absent, empty or out of range.
    template <class S> static typename S::value_type ItemAtIndexLinear(const S* set, int index);

private:
    HashSetExtensions() = delete;
};

// ---- Template definitions ------------------------------------------------------------------------

template <class S>
bool HashSetExtensions::IsNullOrEmpty(const S* set) {
    return set == nullptr || set->empty();
}

template <class S, class R>
void HashSetExtensions::AddRange(S& set, const R& range) {
    for (const auto& element : range) set.insert(element);
}

template <class S, class R>
void HashSetExtensions::AddRangeIfNotContains(S& set, const R& range) {
    for (const auto& element : range) AddIfNotContains(set, element);
}

template <class S>
bool HashSetExtensions::AddIfNotContains(S& set, const typename S::value_type& item) {
    if (set.contains(item)) return false;
    set.insert(item);
    return true;
}

template <class S>
typename S::value_type HashSetExtensions::ItemAtIndexLinear(const S* set, int index) {
    if (IsNullOrEmpty(set) || index < 0) return typename S::value_type{};
    int at = 0;
    for (const auto& element : *set)
        if (at++ == index) return element;
    return typename S::value_type{};
}
