// framework/storage/AssetQueue.h - assets waiting in line, first in first out
//
// Holds shared assets in the order they were queued; IsReady tells whether the first one has
// loaded, so a caller can take assets off as they become available. Main thread only.
#pragma once

#include <deque>
#include <memory>

#include "framework/storage/Asset.h"

class AssetQueue {
public:
    void Enqueue(std::shared_ptr<Asset> asset) { assets.push_back(std::move(asset)); }  // at the back
    // The first asset, taken off the queue; nullptr when the queue is empty.
    std::shared_ptr<Asset> Dequeue() {
        if (assets.empty()) return nullptr;
        std::shared_ptr<Asset> first = std::move(assets.front());
        assets.pop_front();
        return first;
    }
    void Clear() { assets.clear(); }                                    // forgets every asset
    int Count() const { return static_cast<int>(assets.size()); }      // assets queued
    bool IsEmpty() const { return assets.empty(); }
    bool IsReady() const { return !assets.empty() && assets.front() && assets.front()->IsLoaded(); }  // first one loaded

private:
    std::deque<std::shared_ptr<Asset>> assets;                          // front: first in
};
