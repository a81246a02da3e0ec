// game/ui/ProgressBar.cpp - the fill, the label's number and the fill image
#include "game/ui/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CloneContext.h"
#include "runtime/Culture.h"
#include "runtime/Errors.h"
#include "runtime/NumberFormat.h"

namespace HcUiSystem {

namespace {

// a + (b - a) t with t clamped to 0..1.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

// ---- Construction ----------------------------------------------------------------------------

// Takes the content's settings as they are (the progress too, unclamped, as the editor's range
// already keeps it inside 0..1).
ProgressBar::ProgressBar(const Settings& settings)
    : fillTransform(settings.fillTransform),
      minAnchor(settings.minAnchor),
      maxAnchor(settings.maxAnchor),
      progressValueLabel(settings.progressValueLabel),
      minProgressValue(settings.minProgressValue),
      maxProgressValue(settings.maxProgressValue),
      isWholeProgressValue(settings.isWholeProgressValue),
      progressValueFloatFormat(settings.progressValueFloatFormat),
      shouldDisableFillOnZeroProgress(settings.shouldDisableFillOnZeroProgress),
      fillImage(settings.fillImage),
      progress(settings.progress) {}

// ---- Properties ------------------------------------------------------------------------------

// Stores the clamped value and shows it.
void ProgressBar::SetProgress(float value) {
    progress = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    Rebuild();
}

// The value shown at progress 0.
float ProgressBar::MinProgressValue() const {
    if (!progressValueLabel) throw runtime::InvalidOperationError("Can't get min progress value without value label");
    return minProgressValue;
}

// Stores the value shown at progress 0.
void ProgressBar::SetMinProgressValue(float value) {
    if (!progressValueLabel) throw runtime::InvalidOperationError("Can't set min progress value without value label");
    minProgressValue = value;
    Rebuild();
}

// The value shown at progress 1.
float ProgressBar::MaxProgressValue() const {
    if (!progressValueLabel) throw runtime::InvalidOperationError("Can't get max progress value without value label");
    return maxProgressValue;
}

// Stores the value shown at progress 1.
void ProgressBar::SetMaxProgressValue(float value) {
    if (!progressValueLabel) throw runtime::InvalidOperationError("Can't set max progress value without value label");
    maxProgressValue = value;
    Rebuild();
}

// ---- Drawing ---------------------------------------------------------------------------------

// The fill's right edge, the label and the image.
void ProgressBar::Rebuild() {
    if (fillTransform) {
        const engine::Vector2 anchor = fillTransform->AnchorMax();
        fillTransform->SetAnchorMax(engine::Vector2(Lerp(minAnchor, maxAnchor, progress), anchor.y));
    }
    if (progressValueLabel) progressValueLabel->SetText(LabelText(Lerp(minProgressValue, maxProgressValue, progress)));
    if (fillImage) fillImage->SetEnabled(!(shouldDisableFillOnZeroProgress && !(progress > 0.0f)));
}

// Whole, general or patterned.
std::string ProgressBar::LabelText(float value) const {
    if (isWholeProgressValue) return std::to_string(static_cast<long long>(std::trunc(static_cast<double>(value))));
    if (progressValueFloatFormat.empty()) return runtime::ToString(value, "G7", runtime::Culture::Invariant());
    return runtime::ToString(value, progressValueFloatFormat, runtime::Culture::Current());
}

// A copied bar drives its own parts.
void ProgressBar::RemapReferences(const engine::CloneContext& context) {
    context.RemapInPlace(fillTransform);
    context.RemapInPlace(progressValueLabel);
    context.RemapInPlace(fillImage);
}

}  // namespace HcUiSystem
