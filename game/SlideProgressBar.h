// game/SlideProgressBar.h - a bar whose fill slides sideways by its own width times a value
//
// The fill is a rectangle set by the scene builder (progressBar); a frame or a clipping image
// of the scene hides the part that has slid out. SetProgress(v) puts the fill's anchored x at
// width * v and keeps its anchored y: 0 is the rest position, 1 moves it by its full width.
// Values are not clamped, so the caller decides what the bar shows outside 0..1; a value that
// is not a finite number leaves the fill where it is. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace Snowpaint {

class SlideProgressBar : public engine::CopyableComponent<SlideProgressBar> {
public:
    engine::Ref<engine::RectTransform> progressBar;   // the sliding fill (set by the scene)

    // Moves the fill to width * progress along x.
    void SetProgress(float progress);

    void RemapReferences(const engine::CloneContext& context) override;
};

}  // namespace Snowpaint
