// game/ui/CoverageMeter.h - the share of the drawing covered so far, shown during play
//
// A rounded track under the level caption whose fill grows with the snow's measured coverage
// (Snow::Progress, read every frame; a value that is not a number counts as 0), a percentage
// next to it, a tick at the pass threshold and a small star at each star threshold. A mark
// lights up once the coverage lies strictly above it, as the level's pass and star rules count
// it. The marks are placed by the builder (see BuildCoverageMeter in game/ui/HudBuilder.h);
// the meter only reads the snow and changes its own objects, never the gameplay components.
//
// Configuration: the builder sets the references and thresholds below. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Snow.h"

namespace Snowpaint {

class CoverageMeter : public engine::Component {
public:
    // One threshold with the marks that show whether it has been passed.
    struct Mark {
        float threshold = 0.0f;                      // coverage share, 0..1
        engine::Ref<engine::SceneObject> lit;        // shown once the coverage is above it
        engine::Ref<engine::Graphic> tinted;         // optional: tinted lit / unlit
    };

    engine::Ref<Snow> snow;                          // the coverage source
    engine::Ref<engine::RectTransform> fill;         // stretched from the left by the share
    engine::Ref<engine::Text> percentage;            // "62%" (optional)
    std::vector<Mark> marks;                         // pass threshold and stars
    engine::Color litTint{1, 1, 1, 1};               // tint of a passed mark's graphic
    engine::Color unlitTint{1, 1, 1, 0.5f};          // and of one not yet passed

    float Shown() const { return shown; }            // the share shown now, 0..1
    void OnUpdate() override;                        // follows the snow's coverage

private:
    void Show(float share);                          // fill, text and marks for a share

    float shown = -1.0f;                             // -1: nothing shown yet
};

}  // namespace Snowpaint
