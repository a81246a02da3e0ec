// game/ui/ClippedImage.cpp - drawing under the parent's clip rectangle
#include "game/ui/ClippedImage.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"

namespace Snowpaint {

// Clips to the parent rectangle (when there is one), draws, and lifts the clip again.
void ClippedImage::Draw(engine::UiRenderer& renderer, const engine::GraphicDrawContext& context) {
    const engine::RectTransform* own = GetRectTransform();
    const engine::RectTransform* parent = own ? own->ParentRect() : nullptr;
    if (parent != nullptr) renderer.SetClip(parent->WorldRect());
    Image::Draw(renderer, context);
    renderer.ResetClip();
}

// A copy of the same kind.
std::unique_ptr<engine::Component> ClippedImage::Clone() const {
    return std::make_unique<ClippedImage>(*this);
}

}  // namespace Snowpaint
