// engine/ui/RawImage.cpp - drawing of raw texture images
#include "engine/ui/RawImage.h"

#include "engine/ui/UiRenderer.h"

namespace engine {

// The texture region over the rectangle, or a flat colour.
void RawImage::Draw(UiRenderer& renderer, const GraphicDrawContext& context) {
    const Rect rect = ScreenRect();
    const engine::Color color = DrawColor(context.alpha);
    const engine::Texture* shown = texture.Get();
    if (shown == nullptr || !shown->HasPixels()) renderer.FillRect(rect, color);
    else renderer.DrawTexture(rect, *shown, uvRect, color);
}

}  // namespace engine
