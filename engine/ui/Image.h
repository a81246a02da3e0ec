// engine/ui/Image.h - a UI rectangle filled with a colour or a sprite
//
// Without a sprite the image is a flat rectangle of its colour. With one it draws the sprite's
// region tinted by the colour: Simple stretches it, Sliced keeps the sprite border unscaled
// (border texels are canvas units, times PixelsPerUnitMultiplier) and stretches the middle,
// Filled shows the part FillAmount (0..1) of it from the fill origin, horizontally (from the
// left, or the right) or vertically (from the bottom, or the top).
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image : public CopyableComponent<Image, Graphic> {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical };

    const engine::Sprite& GetSprite() const { return sprite; }
    void SetSprite(const engine::Sprite& value) { sprite = value; }
    void SetTexture(Texture* texture) { sprite = engine::Sprite::Of(texture, sprite.border); }
    Type ImageType() const { return type; }
    void SetImageType(Type value) { type = value; }
    FillMethod GetFillMethod() const { return fillMethod; }
    void SetFillMethod(FillMethod value) { fillMethod = value; }
    bool FillFromEnd() const { return fillFromEnd; }                 // right or top origin
    void SetFillFromEnd(bool value) { fillFromEnd = value; }
    float FillAmount() const { return fillAmount; }                  // 0..1
    void SetFillAmount(float value);                                 // clamped
    float PixelsPerUnitMultiplier() const { return borderScale; }    // sliced border scale
    void SetPixelsPerUnitMultiplier(float value) { borderScale = value > 0.0f ? value : 1.0f; }

    void Draw(UiRenderer& renderer, const GraphicDrawContext& context) override;

private:
    engine::Sprite sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool fillFromEnd = false;
    float fillAmount = 1.0f;
    float borderScale = 1.0f;
};

}  // namespace engine
