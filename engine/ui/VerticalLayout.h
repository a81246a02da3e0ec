// engine/ui/VerticalLayout.h - stacks the children of a rectangle from the top down
//
// Each active child gets anchors (0, 1)-(1, 1) and pivot (0.5, 1): it spans the width less the
// side padding and keeps its own height (its SizeDelta.y), placed below the previous child with
// Spacing between them (canvas units). The rectangle itself grows or shrinks to fit: its height
// becomes the children's heights, the spacing and the top and bottom padding. Rebuild runs on
// every enable and every frame, and may be called after children were added.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class VerticalLayout : public CopyableComponent<VerticalLayout> {
public:
    float Spacing() const { return spacing; }                    // between children
    void SetSpacing(float value) { spacing = value; }
    float Padding() const { return padding; }                    // on every side
    void SetPadding(float value) { padding = value; }

    // Places the children and fits the own height now.
    void Rebuild();
    float ContentHeight() const { return contentHeight; }        // the height last fitted

    void OnEnable() override { Rebuild(); }
    void OnUpdate() override { Rebuild(); }

private:
    float spacing = 8.0f;
    float padding = 8.0f;
    float contentHeight = 0.0f;
};

}  // namespace engine
