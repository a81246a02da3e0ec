// game/ui/CoverageMeter.cpp - the fill, percentage and marks of the coverage meter
#include "game/ui/CoverageMeter.h"

#include <algorithm>
#include <cmath>

#include "runtime/Format.h"

namespace Snowpaint {

// Reads the coverage; the objects change only when the share does.
void CoverageMeter::OnUpdate() {
    const Snow* source = snow.Get();
    float share = source != nullptr ? source->Progress() : 0.0f;
    if (!std::isfinite(share)) share = 0.0f;
    share = std::clamp(share, 0.0f, 1.0f);
    if (share != shown) Show(share);
}

// The fill spans the share of the track; marks strictly below the share are lit.
void CoverageMeter::Show(float share) {
    shown = share;
    if (engine::RectTransform* bar = fill.Get()) bar->SetAnchorMax(engine::Vector2(share, 1.0f));
    if (engine::Text* label = percentage.Get()) label->SetText(runtime::Format("{0:0}%", share * 100.0f));
    for (const Mark& mark : marks) {
        const bool passed = mark.threshold < share;
        if (engine::SceneObject* lit = mark.lit.Get()) lit->SetActive(passed);
        if (engine::Graphic* graphic = mark.tinted.Get()) graphic->SetColor(passed ? litTint : unlitTint);
    }
}

}  // namespace Snowpaint
