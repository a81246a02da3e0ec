// The layer name table. The built-in names are set at start-up; projects may name the rest.
#include "engine/physics/Layers.h"

#include <array>
#include <utility>

#include "runtime/Errors.h"

namespace engine {

namespace {

// The table of layer names, with the built-in ones filled in.
std::array<std::string, kLayerCount>& Names() {
    static std::array<std::string, kLayerCount> names = [] {
        std::array<std::string, kLayerCount> table;
        table[kDefaultLayer] = "Default";
        table[kIgnoreRaycastLayer] = "Ignore Raycast";
        table[kUILayer] = "UI";
        return table;
    }();
    return names;
}

} // namespace

// Linear search over 32 names.
int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int layer = 0; layer < kLayerCount; ++layer)
        if (names[layer] == name) return layer;
    return -1;
}

// The stored name, or the shared empty string.
const std::string& LayerMask::LayerToName(int layer) {
    static const std::string empty;
    if (layer < 0 || layer >= kLayerCount) return empty;
    return Names()[layer];
}

// OR of the named layers' bits.
int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names) mask |= Bit(NameToLayer(name));
    return mask;
}

// Stores a name for a layer.
void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) throw runtime::ArgumentOutOfRangeError("layer");
    Names()[layer] = std::move(name);
}

} // namespace engine
