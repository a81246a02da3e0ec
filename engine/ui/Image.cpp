// engine/ui/Image.cpp - flat, stretched, sliced and filled images
#include "engine/ui/Image.h"

#include "engine/math/Scalar.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

// Keeps the fill in 0..1.
void Image::SetFillAmount(float value) { fillAmount = Clamp01(value); }

// Draws the image for its type.
void Image::Draw(UiRenderer& renderer, const GraphicDrawContext& context) {
    Rect rect = ScreenRect();
    Rect uv = sprite.UvRect();
    const engine::Color color = DrawColor(context.alpha);
    if (type == Type::Filled) {
        if (fillAmount <= 0.0f) return;
        if (fillMethod == FillMethod::Horizontal) {
            // Rectangle and uv shrink by the same fraction, so the sprite is cropped, not
            // squeezed: 200 pixels at 0.25 draw 50, showing a quarter of the uv width.
            const float w = rect.width * fillAmount, uw = uv.width * fillAmount;
            if (fillFromEnd) {
                // The shift needs the full width, so it precedes the assignment below: x 100,
                // width 200 and w 50 give x 250, keeping the right edge at 300.
                rect.x += rect.width - w;
                uv.x += uv.width - uw;
            }
            rect.width = w;
            uv.width = uw;
        } else {
            const float h = rect.height * fillAmount, vh = uv.height * fillAmount;
            if (fillFromEnd) {
                rect.y += rect.height - h;
                uv.y += uv.height - vh;
            }
            rect.height = h;
            uv.height = vh;
        }
    }
    const Texture* texture = sprite.texture.Get();
    // Tested after the cropping, so a Filled image without pixels still draws as a partial flat
    // bar.
    if (texture == nullptr || !texture->HasPixels()) {
        renderer.FillRect(rect, color);
        return;
    }
    // Filled images ignore the sprite border.
    if (type == Type::Sliced)
        renderer.DrawSliced(rect, *texture, uv, sprite.border, color, context.scale * borderScale);
    else
        renderer.DrawTexture(rect, *texture, uv, color);
}

}  // namespace engine
