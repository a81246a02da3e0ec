// framework/core/CallbackCache.h - one-shot callbacks kept under string keys, fired all at once
//
// Call(key, arg) runs every callback of the key in order of addition, then forgets them, so each
// fires once. If a callback throws, the rest are not called, the error reaches the caller and the
// key keeps its callbacks. Callbacks added under the key while it is being called are not run by
// that call; they stay for the next one. Main thread only.
#pragma once

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/Delegate.h"

template <typename T>
class CallbackCache {
public:
    using Callback = runtime::Action<T>;

    // Adds the callback under key unless an equal one is already there.
    void AddCallback(const std::string& key, const Callback& callback);
    // Runs and forgets the key's callbacks; false when the key has none.
    bool Call(const std::string& key, T arg);
    // Whether the key has callbacks waiting.
    bool DoesCallersExist(const std::string& key) const { return callbacks.find(key) != callbacks.end(); }
    // Forgets the key and its callbacks.
    void RemoveAll(const std::string& key) { callbacks.erase(key); }

private:
    std::unordered_map<std::string, std::vector<Callback>> callbacks;   // by key, in order of addition
};

// ---- Template definitions ------------------------------------------------------------------------

// Appends unless an equal callback is listed.
template <typename T>
void CallbackCache<T>::AddCallback(const std::string& key, const Callback& callback) {
    std::vector<Callback>& list = callbacks[key];
    if (std::find(list.begin(), list.end(), callback) == list.end()) list.push_back(callback);
}

// Runs over a copy, so callbacks may touch the cache; afterwards only what was run is forgotten.
template <typename T>
bool CallbackCache<T>::Call(const std::string& key, T arg) {
    auto found = callbacks.find(key);
    if (found == callbacks.end()) return false;
    const std::vector<Callback> running = found->second;
    for (const Callback& callback : running) callback(arg);
    found = callbacks.find(key);
    if (found != callbacks.end()) {
        std::erase_if(found->second, [&](const Callback& callback) {
            return std::find(running.begin(), running.end(), callback) != running.end();
        });
        if (found->second.empty()) callbacks.erase(found);
    }
    return true;
}
