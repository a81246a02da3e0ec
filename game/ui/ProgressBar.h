// game/ui/ProgressBar.h - a general progress bar of the UI kit: a fill, a label, an image
//
// The fill's right edge (its maximum anchor's x) moves from minAnchor at progress 0 to
// maxAnchor at progress 1. An optional label shows the progress mapped onto
// minProgressValue..maxProgressValue: as a whole number (truncated), in the general form
// (seven significant digits, "." whatever the language) when no pattern is set, or with the
// number pattern ("0" digit, "#" optional digit, "." separator) in the device's language. An
// optional fill image can be switched off while the progress is 0. The bar rebuilds only when a
// property is set; the settings are given when the component is added. The range properties
// fail with runtime::InvalidOperationError on a bar without a label. Main thread only.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace HcUiSystem {

class ProgressBar : public engine::CopyableComponent<ProgressBar> {
public:
    // What the content sets, in declaration order.
    struct Settings {
        engine::RectTransform* fillTransform = nullptr;   // the fill
        float minAnchor = 0.0f;                           // right anchor at progress 0 (0..1)
        float maxAnchor = 1.0f;                           // right anchor at progress 1 (0..1)
        engine::Text* progressValueLabel = nullptr;       // optional label
        float minProgressValue = 0.0f;                    // shown at progress 0
        float maxProgressValue = 100.0f;                  // shown at progress 1
        bool isWholeProgressValue = false;                // whole numbers on the label
        std::string progressValueFloatFormat;             // pattern; "" the general form
        bool shouldDisableFillOnZeroProgress = false;     // no fill image at 0
        engine::Image* fillImage = nullptr;               // optional fill image
        float progress = 0.0f;                            // 0..1
    };

    ProgressBar() = default;
    explicit ProgressBar(const Settings& settings);

    float Progress() const { return progress; }
    void SetProgress(float value);                        // clamped to 0..1, then rebuilt
    float MinProgressValue() const;                       // InvalidOperationError without a label
    void SetMinProgressValue(float value);
    float MaxProgressValue() const;
    void SetMaxProgressValue(float value);

    void RemapReferences(const engine::CloneContext& context) override;

private:
    void Rebuild();                                       // fill, label, image
    std::string LabelText(float value) const;             // the mapped value as text

    engine::Ref<engine::RectTransform> fillTransform;
    float minAnchor = 0.0f;
    float maxAnchor = 1.0f;
    engine::Ref<engine::Text> progressValueLabel;
    float minProgressValue = 0.0f;
    float maxProgressValue = 100.0f;
    bool isWholeProgressValue = false;
    std::string progressValueFloatFormat;
    bool shouldDisableFillOnZeroProgress = false;
    engine::Ref<engine::Image> fillImage;
    float progress = 0.0f;
};

}  // namespace HcUiSystem
