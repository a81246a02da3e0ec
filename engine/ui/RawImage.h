// engine/ui/RawImage.h - a UI rectangle showing a texture region as it is
//
// Draws UvRect of the texture stretched over the rectangle, tinted by the colour; without a
// texture it is a flat rectangle of its colour. The raw image does not own its texture: a
// component that creates textures for it releases the one it replaces.
#pragma once

#include "engine/core/Ref.h"
#include "engine/graphics/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public CopyableComponent<RawImage, Graphic> {
public:
    engine::Texture* GetTexture() const { return texture.Get(); }   // null when none or destroyed
    void SetTexture(engine::Texture* value) { texture = value; }
    Rect UvRect() const { return uvRect; }                          // 0, 0, 1, 1 by default
    void SetUvRect(const Rect& value) { uvRect = value; }

    void Draw(UiRenderer& renderer, const GraphicDrawContext& context) override;

private:
    Ref<engine::Texture> texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
