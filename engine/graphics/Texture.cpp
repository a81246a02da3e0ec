// Texture: storage management shared by CPU textures and render textures.
#include "engine/graphics/Texture.h"

namespace engine {

// A texture of the given size; storage is allocated by the subclass.
Texture::Texture(const std::string& name, int widthValue, int heightValue)
    : Object(name), width(widthValue), height(heightValue) {}

Texture::~Texture() = default;

// Replaces the storage; the previous contents are gone.
void Texture::Allocate(int newWidth, int newHeight, Color32 fill) {
    width = newWidth > 0 ? newWidth : 0;
    height = newHeight > 0 ? newHeight : 0;
    pixels.assign(static_cast<std::size_t>(width) * height, fill);
}

// Gives the memory back.
void Texture::FreePixels() {
    pixels.clear();
    pixels.shrink_to_fit();
}

// A destroyed texture keeps no pixels.
void Texture::DestroyNow() {
    MarkDead();
    FreePixels();
}

}  // namespace engine
