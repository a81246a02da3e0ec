// runtime/OrderedDictionary.h - a dictionary that enumerates in insertion order
//
// Entries live in a vector in the order they were first added. Small dictionaries (up to
// LINEAR_LIMIT entries, the common case for records read from JSON) find keys by a linear
// scan; past that an open-addressed table of positions (hashed by key, keys not copied) finds
// them, built once the dictionary grows beyond the limit and rebuilt when it fills up. Overwriting a key keeps its position; removing a key keeps the order of
// the others (the positions after it move down by one, so removal costs O(n)).
#pragma once

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/Errors.h"

namespace runtime {

template <typename K, typename V, typename Hash = std::hash<K>, typename Equal = std::equal_to<K>>
class OrderedDictionary {
public:
    using Entry = std::pair<K, V>;
    using const_iterator = typename std::vector<Entry>::const_iterator;
    using iterator = typename std::vector<Entry>::iterator;

    static constexpr size_t LINEAR_LIMIT = 8;                          // largest size without an index

    OrderedDictionary() = default;

    int Count() const { return static_cast<int>(entries.size()); }   // number of entries
    bool Empty() const { return entries.empty(); }

    // Adds a new entry at the end; an existing key throws DuplicateKeyError.
    void Add(const K& key, V value) {
        if (PositionOf(key) != NOT_FOUND) throw DuplicateKeyError();
        Append(K(key), std::move(value));
    }

    // Sets the value of a key: overwrites in place, or adds at the end.
    void Set(const K& key, V value) {
        const size_t position = PositionOf(key);
        if (position != NOT_FOUND) {
            entries[position].second = std::move(value);
            return;
        }
        Append(K(key), std::move(value));
    }
    void Set(K&& key, V value) {
        const size_t position = PositionOf(key);
        if (position != NOT_FOUND) {
            entries[position].second = std::move(value);
            return;
        }
        Append(std::move(key), std::move(value));
    }

    // The value of a key, added as a default value at the end when missing.
    V& operator[](const K& key) {
        const size_t position = PositionOf(key);
        if (position != NOT_FOUND) return entries[position].second;
        Append(K(key), V{});
        return entries.back().second;
    }

    // The value of a key; a missing key throws KeyNotFoundError.
    const V& Get(const K& key) const {
        const V* value = Find(key);
        if (value == nullptr) throw KeyNotFoundError();
        return *value;
    }
    V& Get(const K& key) { return const_cast<V&>(std::as_const(*this).Get(key)); }

    // The value of a key, or nullptr.
    const V* Find(const K& key) const {
        const size_t position = PositionOf(key);
        return position == NOT_FOUND ? nullptr : &entries[position].second;
    }
    V* Find(const K& key) { return const_cast<V*>(std::as_const(*this).Find(key)); }

    // Copies the value of a key into `value` and returns true, or returns false.
    bool TryGetValue(const K& key, V& value) const {
        const V* found = Find(key);
        if (found == nullptr) return false;
        value = *found;
        return true;
    }

    bool ContainsKey(const K& key) const { return PositionOf(key) != NOT_FOUND; }

    // Removes a key; returns false when it was missing. The others keep their order.
    bool Remove(const K& key) {
        const size_t position = PositionOf(key);
        if (position == NOT_FOUND) return false;
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(position));
        Reindex();
        return true;
    }

    void Clear() {
        entries.clear();
        slots.clear();
    }

    // The entry at a position in insertion order.
    const Entry& At(int position) const {
        if (position < 0 || position >= Count()) throw ArgumentOutOfRangeError();
        return entries[static_cast<size_t>(position)];
    }

    // The keys, in order.
    std::vector<K> Keys() const {
        std::vector<K> keys;
        keys.reserve(entries.size());
        for (const Entry& entry : entries) keys.push_back(entry.first);
        return keys;
    }

    // The values, in order.
    std::vector<V> Values() const {
        std::vector<V> values;
        values.reserve(entries.size());
        for (const Entry& entry : entries) values.push_back(entry.second);
        return values;
    }

    // Iteration over (key, value) pairs in order. Keys must not be changed through it.
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }
    iterator begin() { return entries.begin(); }
    iterator end() { return entries.end(); }

    // Same entries in the same order.
    bool operator==(const OrderedDictionary& other) const { return entries == other.entries; }

private:
    static constexpr size_t NOT_FOUND = static_cast<size_t>(-1);

    // The position of a key in entries, or NOT_FOUND.
    size_t PositionOf(const K& key) const {
        const Equal equal;
        if (slots.empty()) {
            for (size_t i = 0; i < entries.size(); ++i)
                if (equal(entries[i].first, key)) return i;
            return NOT_FOUND;
        }
        const size_t mask = slots.size() - 1;
        for (size_t i = Hash{}(key) & mask;; i = (i + 1) & mask) {
            const size_t slot = slots[i];
            if (slot == 0) return NOT_FOUND;
            if (equal(entries[slot - 1].first, key)) return slot - 1;
        }
    }

    // Adds a new entry at the end and keeps the table, when there is one, at most half full.
    void Append(K&& key, V&& value) {
        entries.emplace_back(std::move(key), std::move(value));
        if (slots.empty() ? entries.size() > LINEAR_LIMIT : entries.size() * 2 > slots.size()) Reindex();
        else if (!slots.empty()) Slot(entries.size() - 1);
    }

    // Puts one entry's position into the table.
    void Slot(size_t position) {
        const size_t mask = slots.size() - 1;
        size_t i = Hash{}(entries[position].first) & mask;
        while (slots[i] != 0) i = (i + 1) & mask;
        slots[i] = position + 1;
    }

    // Builds the table afresh (none for a dictionary small enough to scan).
    void Reindex() {
        slots.clear();
        if (entries.size() <= LINEAR_LIMIT) return;
        size_t capacity = 32;
        while (capacity < entries.size() * 2) capacity *= 2;
        slots.assign(capacity, 0);
        for (size_t i = 0; i < entries.size(); ++i) Slot(i);
    }

    std::vector<Entry> entries;   // in insertion order
    std::vector<size_t> slots;    // position + 1 by hash, 0 for free; empty up to LINEAR_LIMIT
};

}  // namespace runtime
