// game/ui/FitCanvasScaler.cpp - width or height match from the screen's shape
#include "game/ui/FitCanvasScaler.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"

namespace Snowpaint {

// Wider than the reference: follow the height; else the width.
void FitCanvasScaler::Apply() {
    engine::Canvas* canvas = GetComponent<engine::Canvas>();
    if (canvas == nullptr) return;
    const engine::Vector2 reference = canvas->ReferenceResolution();
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    if (width <= 0.0f || height <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) return;
    const bool wider = width / height > reference.x / reference.y;
    canvas->SetScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
    canvas->SetMatchWidthOrHeight(wider ? 1.0f : 0.0f);
}

}  // namespace Snowpaint
