// framework/util/ArrayExtension.h - operations on indexable collections (vectors, arrays, deques)
//
// "List" below is any collection with size() and operator[] (std::vector, runtime::Array,
// std::deque, std::array); "range" is anything a range-for walks. Operations that make a new
// collection return a std::vector. A C++ reference is never absent, so the absent-collection
// cases apply where a pointer is taken (ArrayEqual, ArrayContains). Presence of an element is
// ObjectExtension::IsNull: destroyed engine objects are absent. Random choices draw from the
// runtime's random source (runtime::Random), so a seeded test is repeatable.
// Header only; no state; as thread-safe as the collections passed in.
#pragma once

#include <algorithm>
#include <concepts>
#include <functional>
#include <iterator>
#include <ranges>
#include <utility>
#include <vector>

#include "framework/util/ObjectExtension.h"
#include "runtime/Random.h"

class ArrayExtension final {
public:
    template <class L> using Element = std::ranges::range_value_t<L>;

    // ---- Picking ------------------------------------------------------------------------------
    template <class L> static Element<L> RandomObject(const L& list);        // default when empty
    // elementsCount (clamped to 1..count) distinct positions in random order; empty gives empty.
    template <class R> static std::vector<Element<R>> RandomObjects(const R& list, int elementsCount);
    template <class L> static Element<L> FirstObject(const L& list);         // default when empty
    template <class L> static Element<L> LastObject(const L& list);          // default when empty

    // ---- New collections ----------------------------------------------------------------------
    // A copy without the element at index; out of range: an unchanged copy of source.
    template <class T> static std::vector<T> RemoveAt(const std::vector<T>& source, int index);
    // array1's elements not in array2 (order and repeats kept), then array2's not in array1.
    template <class L> static std::vector<Element<L>> Diff(const L& array1, const L& array2);

    // ---- Comparing and searching --------------------------------------------------------------
    // False if either is absent or the counts differ; an absent element of array1 matches anything.
    template <class L> static bool ArrayEqual(const L* array1, const L* array2);
    // False if the array or the value is absent; else whether an element equals the value.
    template <class L> static bool ArrayContains(const L* array, const Element<L>& value);

    // ---- Filling ------------------------------------------------------------------------------
    // Leaves array alone when its size is at least (or exactly) desiredLength; otherwise
    // replaces it with desiredLength default elements (nothing is copied over). Returns array.
    template <class T>
    static std::vector<T>& EnsureLength(std::vector<T>& array, int desiredLength, bool ensureAtLeast);
    // Clears the collection, then appends count values, generated values or values for 0..count-1.
    template <class C> static C& InitWith(C& list, const Element<C>& with, int count);
    template <class C, class G> requires std::invocable<const G&> && (!std::convertible_to<G, Element<C>>)
    static C& InitWith(C& list, const G& with, int count);
    template <class C, class G> requires std::invocable<const G&, int>
    static C& InitWith(C& list, const G& with, int count);
    // Sets every element in index order: a value, a generated value, or a value for the index.
    template <class L> static L& FillWith(L& array, const Element<L>& with);
    template <class L, class G> requires std::invocable<const G&> && (!std::convertible_to<G, Element<L>>)
    static L& FillWith(L& array, const G& with);
    template <class L, class G> requires std::invocable<const G&, int>
    static L& FillWith(L& array, const G& with);
    // The same for a grid array[first][second]: the second index in the outer loop, the first in
    // the inner one; the two-index generator gets (first, second). Rows may differ in length.
    template <class T> static std::vector<std::vector<T>>& FillWith(std::vector<std::vector<T>>& array, const T& with);
    template <class T, class G> requires std::invocable<const G&> && (!std::convertible_to<G, T>)
    static std::vector<std::vector<T>>& FillWith(std::vector<std::vector<T>>& array, const G& with);
    template <class T, class G> requires std::invocable<const G&, int, int>
    static std::vector<std::vector<T>>& FillWith(std::vector<std::vector<T>>& array, const G& with);

    // ---- Reordering and adding ----------------------------------------------------------------
    // In place: for n from the count down to 2, swaps element n-1 with a random one of 0..n-1.
    template <class L> static void Shuffle(L& list);
    // Appends unless already contained; true when added.
    template <class L> static bool AddExclusive(L& list, const Element<L>& element);
    // AddExclusive for each element, in index order.
    template <class L, class E> static void AddRangeExclusive(L& list, const E& elements);
    // False if contained; else inserts at index clamped to 0..count (appends at count); true.
    template <class L> static bool InsertExclusive(L& list, int index, const Element<L>& element);
    // Calls breakFunc on each element until it returns true; an empty breakFunc does nothing.
    template <class R>
    static void ForEach(const R& list, const std::function<bool(const Element<R>&)>& breakFunc);

private:
    ArrayExtension() = delete;

    template <class L> static int Count(const L& list) { return static_cast<int>(std::size(list)); }
    template <class L> static bool Contains(const L& list, const Element<L>& value) {
        return std::find(std::begin(list), std::end(list), value) != std::end(list);
    }
    // The number of columns of a grid: its longest row.
    template <class T> static size_t Columns(const std::vector<std::vector<T>>& array) {
        size_t columns = 0;
        for (const auto& row : array) columns = std::max(columns, row.size());
        return columns;
    }
};

// ---- Template definitions ------------------------------------------------------------------------

// A uniform index in 0..count-1.
template <class L>
ArrayExtension::Element<L> ArrayExtension::RandomObject(const L& list) {
    if (Count(list) == 0) return Element<L>{};
    return list[static_cast<size_t>(runtime::Random::Range(0, Count(list)))];
}

// A random permutation of the positions, of which the first n are kept.
template <class R>
std::vector<ArrayExtension::Element<R>> ArrayExtension::RandomObjects(const R& list, int elementsCount) {
    std::vector<Element<R>> all(std::begin(list), std::end(list));
    if (all.empty()) return all;
    const int count = std::clamp(elementsCount, 1, static_cast<int>(all.size()));
    // Partial Fisher-Yates from the front: position i gets a uniform pick of the rest.
    for (int i = 0; i < count; ++i) {
        const int pick = runtime::Random::Range(i, static_cast<int>(all.size()));
        std::swap(all[static_cast<size_t>(i)], all[static_cast<size_t>(pick)]);
    }
    all.resize(static_cast<size_t>(count));
    return all;
}

template <class L>
ArrayExtension::Element<L> ArrayExtension::FirstObject(const L& list) {
    return Count(list) == 0 ? Element<L>{} : list[0];
}

template <class L>
ArrayExtension::Element<L> ArrayExtension::LastObject(const L& list) {
    return Count(list) == 0 ? Element<L>{} : list[static_cast<size_t>(Count(list) - 1)];
}

template <class T>
std::vector<T> ArrayExtension::RemoveAt(const std::vector<T>& source, int index) {
    if (index < 0 || index >= Count(source)) return source;
    std::vector<T> result;
    result.reserve(source.size() - 1);
    for (int i = 0; i < Count(source); ++i)
        if (i != index) result.push_back(source[static_cast<size_t>(i)]);
    return result;
}

template <class L>
std::vector<ArrayExtension::Element<L>> ArrayExtension::Diff(const L& array1, const L& array2) {
    std::vector<Element<L>> result;
    for (const auto& element : array1)
        if (!Contains(array2, element)) result.push_back(element);
    for (const auto& element : array2)
        if (!Contains(array1, element)) result.push_back(element);
    return result;
}

template <class L>
bool ArrayExtension::ArrayEqual(const L* array1, const L* array2) {
    if (array1 == nullptr || array2 == nullptr || Count(*array1) != Count(*array2)) return false;
    for (int i = 0; i < Count(*array1); ++i) {
        const auto& element = (*array1)[static_cast<size_t>(i)];
        if (!ObjectExtension::IsNull(element) && !(element == (*array2)[static_cast<size_t>(i)])) return false;
    }
    return true;
}

template <class L>
bool ArrayExtension::ArrayContains(const L* array, const Element<L>& value) {
    if (array == nullptr || ObjectExtension::IsNull(value)) return false;
    return Contains(*array, value);
}

template <class T>
std::vector<T>& ArrayExtension::EnsureLength(std::vector<T>& array, int desiredLength, bool ensureAtLeast) {
    const bool fits = ensureAtLeast ? Count(array) >= desiredLength : Count(array) == desiredLength;
    if (!fits) array.assign(static_cast<size_t>(std::max(desiredLength, 0)), T{});
    return array;
}

template <class C>
C& ArrayExtension::InitWith(C& list, const Element<C>& with, int count) {
    list.clear();
    for (int i = 0; i < count; ++i) list.push_back(with);
    return list;
}

template <class C, class G> requires std::invocable<const G&> && (!std::convertible_to<G, ArrayExtension::Element<C>>)
C& ArrayExtension::InitWith(C& list, const G& with, int count) {
    list.clear();
    for (int i = 0; i < count; ++i) list.push_back(with());
    return list;
}

template <class C, class G> requires std::invocable<const G&, int>
C& ArrayExtension::InitWith(C& list, const G& with, int count) {
    list.clear();
    for (int i = 0; i < count; ++i) list.push_back(with(i));
    return list;
}

template <class L>
L& ArrayExtension::FillWith(L& array, const Element<L>& with) {
    for (int i = 0; i < Count(array); ++i) array[static_cast<size_t>(i)] = with;
    return array;
}

template <class L, class G> requires std::invocable<const G&> && (!std::convertible_to<G, ArrayExtension::Element<L>>)
L& ArrayExtension::FillWith(L& array, const G& with) {
    for (int i = 0; i < Count(array); ++i) array[static_cast<size_t>(i)] = with();
    return array;
}

template <class L, class G> requires std::invocable<const G&, int>
L& ArrayExtension::FillWith(L& array, const G& with) {
    for (int i = 0; i < Count(array); ++i) array[static_cast<size_t>(i)] = with(i);
    return array;
}

template <class T>
std::vector<std::vector<T>>& ArrayExtension::FillWith(std::vector<std::vector<T>>& array, const T& with) {
    return FillWith(array, [&with](int, int) { return with; });
}

template <class T, class G> requires std::invocable<const G&> && (!std::convertible_to<G, T>)
std::vector<std::vector<T>>& ArrayExtension::FillWith(std::vector<std::vector<T>>& array, const G& with) {
    return FillWith(array, [&with](int, int) { return with(); });
}

template <class T, class G> requires std::invocable<const G&, int, int>
std::vector<std::vector<T>>& ArrayExtension::FillWith(std::vector<std::vector<T>>& array, const G& with) {
    const size_t columns = Columns(array);
    for (size_t second = 0; second < columns; ++second)
        for (size_t first = 0; first < array.size(); ++first)
            if (second < array[first].size())
                array[first][second] = with(static_cast<int>(first), static_cast<int>(second));
    return array;
}

template <class L>
void ArrayExtension::Shuffle(L& list) {
    using std::swap;
    for (int n = Count(list); n > 1; --n) {
        const int k = runtime::Random::Range(0, n);
        swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n - 1)]);
    }
}

template <class L>
bool ArrayExtension::AddExclusive(L& list, const Element<L>& element) {
    if (Contains(list, element)) return false;
    list.push_back(element);
    return true;
}

template <class L, class E>
void ArrayExtension::AddRangeExclusive(L& list, const E& elements) {
    for (int i = 0; i < Count(elements); ++i) AddExclusive(list, elements[static_cast<size_t>(i)]);
}

template <class L>
bool ArrayExtension::InsertExclusive(L& list, int index, const Element<L>& element) {
    if (Contains(list, element)) return false;
    const int at = std::clamp(index, 0, Count(list));
    if (at == Count(list)) list.push_back(element);
    else list.insert(std::begin(list) + at, element);
    return true;
}

template <class R>
void ArrayExtension::ForEach(const R& list, const std::function<bool(const Element<R>&)>& breakFunc) {
    if (!breakFunc) return;
    for (const auto& element : list)
        if (breakFunc(element)) return;
}
