// framework/util/ListExtensions.h - a list (std::vector, std::deque, std::list) used as a queue and more
//
// Enqueue appends, Dequeue and Peek read the front; both throw runtime::ArgumentOutOfRangeError
// on an empty list, as indexing one would. First and Last take the list by pointer, which may
// be absent, and give the element type's default for an absent or empty list. Header only.
#pragma once

#include <iterator>
#include <utility>

#include "runtime/Errors.h"

class ListExtensions final {
public:
    template <class L> static void Enqueue(L& list, const typename L::value_type& obj);  // appends
    template <class L> static typename L::value_type Dequeue(L& list);                   // takes element 0
    template <class L> static const typename L::value_type& Peek(const L& list);         // element 0
    template <class L> static bool IsNullOrEmpty(const L* list);                         // absent or empty
    template <class L> static typename L::value_type First(const L* list);               // default if none
    template <class L> static typename L::value_type Last(const L* list);                // default if none

private:
    ListExtensions() = delete;

    // The error of reading element 0 of an empty list.
    static runtime::ArgumentOutOfRangeError EmptyListError() {
        return runtime::ArgumentOutOfRangeError(
            "Index was out of range. Must be non-negative and less than the size of the collection.");
    }
};

// ---- Template definitions ------------------------------------------------------------------------

template <class L>
void ListExtensions::Enqueue(L& list, const typename L::value_type& obj) {
    list.push_back(obj);
}

template <class L>
typename L::value_type ListExtensions::Dequeue(L& list) {
    if (list.empty()) throw EmptyListError();
    typename L::value_type front = std::move(list.front());
    list.erase(list.begin());
    return front;
}

template <class L>
const typename L::value_type& ListExtensions::Peek(const L& list) {
    if (list.empty()) throw EmptyListError();
    return list.front();
}

template <class L>
bool ListExtensions::IsNullOrEmpty(const L* list) {
    return list == nullptr || list->empty();
}

template <class L>
typename L::value_type ListExtensions::First(const L* list) {
    return IsNullOrEmpty(list) ? typename L::value_type{} : list->front();
}

template <class L>
typename L::value_type ListExtensions::Last(const L* list) {
    return IsNullOrEmpty(list) ? typename L::value_type{} : list->back();
}
