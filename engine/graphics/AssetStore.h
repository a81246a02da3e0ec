// AssetStore: ownership of run-time assets (textures, materials, meshes) made by game code.
//
// An asset made with NewAsset<T>(...) belongs to the store. Object::Destroy on it marks it dead
// (and frees its pixel storage) when the frame's deferred destruction runs; the store frees
// the object itself in the frame loop's Destruction phase, after every hook has seen it dead,
// so a raw pointer taken during a frame stays safe until the end of that frame. Assets owned
// elsewhere (a std::unique_ptr in a test, a member) are never touched by the store.
#pragma once

#include <memory>
#include <utility>

#include "engine/core/Object.h"

namespace engine {

class AssetStore {
public:
    // Takes ownership of an asset; returns it.
    static Object* Adopt(std::unique_ptr<Object> asset);
    // Frees every owned asset that is dead; called from the Destruction phase.
    static void FreeDead();
    // Number of assets the store owns (alive or waiting to be freed).
    static int OwnedCount();
};

// Makes an asset owned by the store: NewAsset<Material>(shader), NewAsset<Texture2D>(w, h).
template <class T, class... Args>
T* NewAsset(Args&&... args) {
    auto asset = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = asset.get();
    AssetStore::Adopt(std::move(asset));
    return raw;
}

}  // namespace engine
