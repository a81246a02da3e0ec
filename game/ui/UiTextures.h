// game/ui/UiTextures.h - the interface textures shipped with the game, as sprites
//
// Textures are looked up by file name without extension ("crosshair_ring") in the shipped
// texture folder <read-only data folder>/textures, where the scene's textures live too. Their
// 9-slice borders come from
// nine_slice.txt next to the file found (lines "file left top right bottom", in pixels; '#'
// starts a comment). Each texture is read once and kept for the rest of the program. A
// missing or unreadable texture is logged once and gives an empty sprite, which an image draws
// as a flat rectangle of its colour, so a build without the art still lays out and plays.
// Names other than letters, digits, '_' and '-' are refused. Main thread only.
#pragma once

#include <string>

#include "engine/graphics/Texture2D.h"
#include "engine/ui/Sprite.h"

namespace Snowpaint {

class UiTextures {
public:
    // The texture of an interface image, or null when it cannot be found or read.
    static engine::Texture2D* Texture(const std::string& name);
    // The texture as a sprite with its 9-slice border (empty sprite when missing).
    static engine::Sprite Sprite(const std::string& name);
    // Forgets every cached texture (tests that switch data folders).
    static void Clear();
};

}  // namespace Snowpaint
