// framework/util/LinkedListExtensions.h - operations on linked lists (std::list)
//
// Header only; no state.
#pragma once

#include <list>

class LinkedListExtensions final {
public:
    // True for an absent (null) or empty list.
    template <class T> static bool IsNullOrEmpty(const std::list<T>* list) { return list == nullptr || list->empty(); }
    // Appends each element of range at the end, in order.
    template <class T, class R> static void AddRangeAsLast(std::list<T>& list, const R& range) {
        for (const auto& element : range) list.push_back(element);
    }

private:
    LinkedListExtensions() = delete;
};
