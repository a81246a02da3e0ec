// game/ui/ClippedImage.cpp - drawing inside the parent's rectangle
#include "game/ui/ClippedImage.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"

namespace Snowpaint {

// A sliced image goes whole into the part of its rectangle that lies over the parent (its ends
// rounded there); anything else is clipped to the parent rectangle. Without a parent it draws
// as a plain image.
void ClippedImage::Draw(engine::UiRenderer& renderer, const engine::GraphicDrawContext& context) {
    const engine::RectTransform* own = GetRectTransform();
    const engine::RectTransform* parent = own ? own->ParentRect() : nullptr;
    if (parent == nullptr) {
        Image::Draw(renderer, context);
        return;
    }
    const engine::Rect frame = parent->WorldRect();
    const engine::Texture* texture = GetSprite().texture.Get();
    if (ImageType() == Type::Sliced && texture != nullptr && texture->HasPixels()) {
        const engine::Rect mine = ScreenRect();
        const float left = std::max(mine.XMin(), frame.XMin()), right = std::min(mine.XMax(), frame.XMax());
        const float bottom = std::max(mine.YMin(), frame.YMin()), top = std::min(mine.YMax(), frame.YMax());
        if (right <= left || top <= bottom) return;
        renderer.DrawSliced(engine::Rect::MinMaxRect(left, bottom, right, top), *texture, GetSprite().UvRect(),
                            GetSprite().border, DrawColor(context.alpha), context.scale * PixelsPerUnitMultiplier());
        return;
    }
    renderer.SetClip(frame);
    Image::Draw(renderer, context);
    renderer.ResetClip();
}

// A copy of the same kind.
std::unique_ptr<engine::Component> ClippedImage::Clone() const {
    return std::make_unique<ClippedImage>(*this);
}

}  // namespace Snowpaint
