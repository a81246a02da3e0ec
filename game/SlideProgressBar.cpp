// game/SlideProgressBar.cpp - the sliding fill
#include "game/SlideProgressBar.h"

#include <cmath>

#include "engine/core/CloneContext.h"

namespace Snowpaint {

// Anchored x = width * progress; a non-finite value would throw the fill to infinity, so it is
// ignored.
void SlideProgressBar::SetProgress(float progress) {
    if (!std::isfinite(progress)) return;
    engine::RectTransform* fill = progressBar.operator->();
    const engine::Vector2 anchored = fill->AnchoredPosition();
    fill->SetAnchoredPosition({fill->Size().x * progress, anchored.y});
}

// A copied bar drives the copied fill.
void SlideProgressBar::RemapReferences(const engine::CloneContext& context) {
    context.RemapInPlace(progressBar);
}

}  // namespace Snowpaint
