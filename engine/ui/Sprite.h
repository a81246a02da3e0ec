// engine/ui/Sprite.h - a region of a texture with an optional 9-slice border
//
// Rect is in texels of the texture (origin bottom-left); Border gives the unstretched left,
// bottom, right and top margins in texels, used when an image draws sliced.
#pragma once

#include "engine/core/Ref.h"
#include "engine/graphics/Texture.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Sprite {
    Ref<Texture> texture;     // the pixels (absent: no sprite)
    Rect rect;                // region in texels; empty means the whole texture
    Vector4 border;           // left, bottom, right, top in texels

    // A sprite of the whole texture with a border.
    static Sprite Of(Texture* texture, Vector4 border = Vector4()) {
        Sprite sprite;
        sprite.texture = texture;
        sprite.border = border;
        return sprite;
    }
    // The region as texture coordinates 0..1.
    Rect UvRect() const {
        const Texture* t = texture.Get();
        if (t == nullptr || t->Width() <= 0 || t->Height() <= 0 || rect.width <= 0.0f || rect.height <= 0.0f)
            return {0.0f, 0.0f, 1.0f, 1.0f};
        const float w = static_cast<float>(t->Width()), h = static_cast<float>(t->Height());
        return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
    }
};

}  // namespace engine
