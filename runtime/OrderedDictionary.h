// runtime/OrderedDictionary.h - a dictionary that enumerates in insertion order
//
// Entries live in a vector in the order they were first added; a hash index maps each key to
// its position. Overwriting a key keeps its position; removing a key keeps the order of the
// others (the positions after it move down by one, so removal costs O(n)).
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

    OrderedDictionary() = default;

    int Count() const { return static_cast<int>(entries.size()); }   // number of entries
    bool Empty() const { return entries.empty(); }

    // Adds a new entry at the end; an existing key throws DuplicateKeyError.
    void Add(const K& key, V value) {
        if (index.count(key) != 0) throw DuplicateKeyError();
        index.emplace(key, entries.size());
        entries.emplace_back(key, std::move(value));
    }

    // Sets the value of a key: overwrites in place, or adds at the end.
    void Set(const K& key, V value) {
        auto found = index.find(key);
        if (found != index.end()) {
            entries[found->second].second = std::move(value);
            return;
        }
        index.emplace(key, entries.size());
        entries.emplace_back(key, std::move(value));
    }

    // The value of a key, added as a default value at the end when missing.
    V& operator[](const K& key) {
        auto found = index.find(key);
        if (found != index.end()) return entries[found->second].second;
        index.emplace(key, entries.size());
        entries.emplace_back(key, V{});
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
        auto found = index.find(key);
        return found == index.end() ? nullptr : &entries[found->second].second;
    }
    V* Find(const K& key) { return const_cast<V*>(std::as_const(*this).Find(key)); }

    // Copies the value of a key into `value` and returns true, or returns false.
    bool TryGetValue(const K& key, V& value) const {
        const V* found = Find(key);
        if (found == nullptr) return false;
        value = *found;
        return true;
    }

    bool ContainsKey(const K& key) const { return index.count(key) != 0; }

    // Removes a key; returns false when it was missing. The others keep their order.
    bool Remove(const K& key) {
        auto found = index.find(key);
        if (found == index.end()) return false;
        const size_t position = found->second;
        index.erase(found);
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(position));
        for (auto& [k, p] : index)
            if (p > position) --p;
        return true;
    }

    void Clear() {
        entries.clear();
        index.clear();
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
    std::vector<Entry> entries;                        // in insertion order
    std::unordered_map<K, size_t, Hash, Equal> index;  // key -> position in entries
};

}  // namespace runtime
