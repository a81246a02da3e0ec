// engine/ui/ColorPicker.cpp - drawing and picking of the colour control
#include "engine/ui/ColorPicker.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/math/Scalar.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

namespace {

// The shares are fractions of the control's own rectangle, so the parts keep their proportions at
// any canvas scale.
constexpr float kHueShare = 0.15f;       // of the width, for the hue strip
constexpr float kSwatchShare = 0.15f;    // of the height, for the swatch
constexpr float kGapShare = 0.03f;       // of the width, between parts

}  // namespace

// ---- Colour ----------------------------------------------------------------------------------

void ColorPicker::SetColor(engine::Color input) {
    // The old colour has to be copied first, because SetColorWithoutNotify overwrites current and
    // Notify compares the two.
    const engine::Color before = current;
    SetColorWithoutNotify(input);
    Notify(before);
}

// Takes the colour; a grey keeps the hue it had, black keeps the saturation too.
void ColorPicker::SetColorWithoutNotify(engine::Color input) {
    current = input;
    float h = 0.0f, s = 0.0f, v = 0.0f;
    RgbToHsv(input, h, s, v);
    // The square and both markers are drawn from these stored components, so a grey input must not
    // reset the hue strip.
    if (s > 0.0f) hue = h;
    if (v > 0.0f) saturation = s;
    value = v;
}

// Stores the clamped components directly instead of deriving them back from RGB, so a hue chosen
// at saturation 0 is remembered. Such a change moves the marker but leaves the RGB equal, and then
// Notify raises nothing.
void ColorPicker::SetHsv(float h, float s, float v) {
    const engine::Color before = current;
    hue = Clamp01(h);
    saturation = Clamp01(s);
    value = Clamp01(v);
    const engine::Color rgb = HsvToRgb(hue, saturation, value);
    current = engine::Color(rgb.r, rgb.g, rgb.b, current.a);
    Notify(before);
}

// Raises onValueChanged when the colour differs from before.
void ColorPicker::Notify(engine::Color before) {
    // The comparison is exact and includes alpha.
    if (before.r == current.r && before.g == current.g && before.b == current.b && before.a == current.a) return;
    const runtime::Action<engine::Color> handlers = onValueChanged;
    handlers(current);
}

// ---- Layout ----------------------------------------------------------------------------------

Rect ColorPicker::SaturationValueRect() const {
    const Rect r = ScreenRect();
    const float gap = r.width * kGapShare;
    const float swatch = r.height * kSwatchShare;
    // The gap comes from the width in both directions. A 200 x 100 rectangle has a gap of 6 and a
    // swatch 15 high, so the square starts 21 up and measures 164 x 79.
    return Rect(r.x, r.y + swatch + gap, r.width * (1.0f - kHueShare) - gap, r.height - swatch - gap);
}

Rect ColorPicker::HueRect() const {
    const Rect r = ScreenRect();
    const float gap = r.width * kGapShare;
    const float swatch = r.height * kSwatchShare;
    // Keeps its full share, since the gap is taken from the square: at width 200 it spans 170 to
    // 200.
    return Rect(r.x + r.width * (1.0f - kHueShare), r.y + swatch + gap, r.width * kHueShare, r.height - swatch - gap);
}

Rect ColorPicker::SwatchRect() const {
    const Rect r = ScreenRect();
    return Rect(r.x, r.y, r.width, r.height * kSwatchShare);
}

// ---- Drawing ---------------------------------------------------------------------------------

// Square, strip, markers and swatch.
void ColorPicker::Draw(UiRenderer& renderer, const GraphicDrawContext& context) {
    // Fades the whole control; the picked colour's own alpha enters only through the swatch below.
    const float alpha = GetColor().a * Tint().a * context.alpha;
    const Rect square = SaturationValueRect();
    const Rect strip = HueRect();
    renderer.FillSaturationValue(square, hue, alpha);
    renderer.FillHueStrip(strip, alpha);
    // Half the length of the cross, at least 2 pixels: scale 2 gives 6, scale 0.5 would give 1.5
    // and is raised to 2.
    const float marker = std::max(2.0f, context.scale * 3.0f);
    const Vector2 at(square.x + saturation * square.width, square.y + value * square.height);
    // Dark marker on bright colours, light on dark ones, so it stays visible.
    const engine::Color ring = value > 0.5f ? engine::Color(0.0f, 0.0f, 0.0f, alpha) : engine::Color(1.0f, 1.0f, 1.0f, alpha);
    renderer.FillRect(Rect(at.x - marker, at.y - marker * 0.25f, marker * 2.0f, marker * 0.5f), ring);
    renderer.FillRect(Rect(at.x - marker * 0.25f, at.y - marker, marker * 0.5f, marker * 2.0f), ring);
    renderer.FillRect(Rect(strip.x, strip.y + hue * strip.height - marker * 0.25f, strip.width, marker * 0.5f),
                      engine::Color(1.0f, 1.0f, 1.0f, alpha));
    engine::Color swatch = current;
    swatch.a *= alpha;
    renderer.FillRect(SwatchRect(), swatch);
}

// ---- Pointer ---------------------------------------------------------------------------------

// The press decides which part the drag changes.
void ColorPicker::OnPointerDown(PointerEventData& event) {
    // Cleared before the checks, so after a refused press, or one on the swatch or gap, the drags
    // that follow change nothing.
    dragging = Part::None;
    if (!CanvasGroup::AllowsInteraction(Owner())) return;
    if (SaturationValueRect().Contains(event.position)) dragging = Part::SaturationValue;
    else if (HueRect().Contains(event.position)) dragging = Part::Hue;
    Pick(event.position);
}

void ColorPicker::OnDrag(PointerEventData& event) { Pick(event.position); }

// Sets the part being dragged from the pointer (clamped to the part).
void ColorPicker::Pick(Vector2 point) {
    if (dragging == Part::SaturationValue) {
        const Rect square = SaturationValueRect();
        // A wide, low control can have a negative height here: 400 x 12 gives 12 - 1.8 - 12 =
        // -1.8.
        if (square.width <= 0.0f || square.height <= 0.0f) return;
        // A pointer outside the square gives values beyond 0..1, which SetHsv clamps, so the drag
        // sticks to the edge.
        SetHsv(hue, (point.x - square.x) / square.width, (point.y - square.y) / square.height);
    } else if (dragging == Part::Hue) {
        const Rect strip = HueRect();
        if (strip.height <= 0.0f) return;
        SetHsv((point.y - strip.y) / strip.height, saturation, value);
    }
}

}  // namespace engine
