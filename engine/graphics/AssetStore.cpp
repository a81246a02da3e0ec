// AssetStore: a list of owned assets, swept for dead ones once per frame.
#include "engine/graphics/AssetStore.h"

#include <algorithm>
#include <vector>

#include "engine/core/FrameLoop.h"

namespace engine {

namespace {

std::vector<std::unique_ptr<Object>>& Owned() {
    static std::vector<std::unique_ptr<Object>> assets;
    return assets;
}

// Hooks the sweep into the frame once, on first use.
void EnsureHooked() {
    static const bool hooked = [] {
        FrameLoop::AddHook(FramePhase::Destruction, [] { AssetStore::FreeDead(); }, 1000, "graphics assets");
        return true;
    }();
    (void)hooked;
}

}  // namespace

// Keeps the asset until it is destroyed.
Object* AssetStore::Adopt(std::unique_ptr<Object> asset) {
    EnsureHooked();
    Object* raw = asset.get();
    if (raw != nullptr) Owned().push_back(std::move(asset));
    return raw;
}

// Frees the memory of dead assets; live ones stay in order.
void AssetStore::FreeDead() {
    auto& assets = Owned();
    assets.erase(std::remove_if(assets.begin(), assets.end(),
                                [](const std::unique_ptr<Object>& asset) { return !asset->IsAlive(); }),
                 assets.end());
}

// Owned assets, alive or dead.
int AssetStore::OwnedCount() { return static_cast<int>(Owned().size()); }

}  // namespace engine
