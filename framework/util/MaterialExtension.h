// framework/util/MaterialExtension.h - the baked light map or ambient-occlusion texture of a material
//
// The game's shaders name a baked light map "_Lightmap" and an ambient-occlusion map "_AO";
// reading prefers "_Lightmap", then "_AO", and writing sets the first of them the material has.
// Main thread only.
#pragma once

#include <string>

#include "engine/graphics/Material.h"
#include "engine/graphics/Texture.h"

class MaterialExtension final {
public:
    static inline const std::string LIGHTMAP_KEY = "_Lightmap";   // baked light map
    static inline const std::string AO_KEY = "_AO";               // ambient occlusion

    static bool IsAOMaterial(const engine::Material* mat);                          // has "_AO"
    static engine::Texture* GetLightmapTexture(const engine::Material* mat);        // null if neither
    static void SetLightmapTexture(engine::Material* mat, engine::Texture* texture);

private:
    MaterialExtension() = delete;
};
