// Layers: the 32 layers a scene object can be on, their names, and bit masks of layers for
// ray casts. Layer 2, "Ignore Raycast", is left out of the default ray-cast mask. Layer names
// are a process-wide table (main thread); unnamed layers have the name "".
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int kLayerCount = 32;          // layers 0..31
inline constexpr int kDefaultLayer = 0;         // "Default"
inline constexpr int kIgnoreRaycastLayer = 2;   // "Ignore Raycast"
inline constexpr int kUILayer = 5;              // "UI"

class LayerMask {
public:
    // The bit of one layer; 0 outside 0..31.
    static constexpr int Bit(int layer) {
        return layer >= 0 && layer < kLayerCount ? static_cast<int>(1u << layer) : 0;
    }
    // Whether mask includes layer.
    static constexpr bool Contains(int mask, int layer) { return (mask & Bit(layer)) != 0; }
    // The layer with this name, or -1.
    static int NameToLayer(std::string_view name);
    // The name of the layer, or "" for an unnamed layer or one outside 0..31.
    static const std::string& LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    // Names a layer (project setting); ArgumentOutOfRangeError outside 0..31.
    static void SetLayerName(int layer, std::string name);
};

} // namespace engine
