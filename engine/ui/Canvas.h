// engine/ui/Canvas.h - a screen-space overlay canvas: the root of a UI tree
//
// A canvas sits on a root scene object with a RectTransform (added when missing). It covers
// the screen (engine::Screen) and draws its graphics over everything the cameras drew, in the
// render step of the frame. Canvases draw in ascending SortOrder, ties in the order they were
// enabled; the event system hits them the other way round.
//
// Scaling: with ScaleWithScreenSize the canvas is laid out in units of a reference
// resolution and scaled by 2^lerp(log2(screenW / refW), log2(screenH / refH), match), match
// being MatchWidthOrHeight (0 follows the width, 1 the height, between blends); with
// ConstantPixelSize one unit is ScaleFactor pixels. The root rectangle gets anchors and pivot
// (0, 0), size screen / scale and local scale `scale`, so world positions are screen pixels.
// A canvas on an object below another canvas is treated as part of the outer one.
// A RectMask (RectMask.h) clips the graphics below it to its rectangle, for drawing and hits.
//
// Layout is refreshed (RectTransform::ApplyLayout over the tree) by RefreshLayout, which the
// event system and the renderer call every frame; a changed screen size is picked up there.
// While no rectangle changed since the canvas's last layout (RectTransform::LayoutInputs) the
// walk over the tree is left out: it would write the same positions.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Graphic;
class RectTransform;
class UiRenderer;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// One graphic of a canvas in draw order, with what the groups above it say.
struct CanvasEntry {
    Graphic* graphic = nullptr;
    float alpha = 1.0f;               // product of group alphas
    bool blocksRaycasts = true;       // every group above blocks
    int order = 0;                    // draw index within the canvas
    bool clipped = false;             // a RectMask above limits it to `clip`
    Rect clip;                        // screen pixels, when clipped
};

class Canvas : public CopyableComponent<Canvas> {
public:
    // ---- Settings --------------------------------------------------------------------------
    int SortOrder() const { return sortOrder; }
    void SetSortOrder(int value) { sortOrder = value; }
    CanvasScaleMode ScaleMode() const { return scaleMode; }
    void SetScaleMode(CanvasScaleMode value) { scaleMode = value; }
    Vector2 ReferenceResolution() const { return referenceResolution; }   // 1280 x 720 default
    void SetReferenceResolution(Vector2 value) { referenceResolution = value; }
    float MatchWidthOrHeight() const { return match; }                    // 0 width .. 1 height
    void SetMatchWidthOrHeight(float value);
    // Pixels per unit: the constant one, or the one last computed from the screen.
    float ScaleFactor() const { return scaleFactor; }
    void SetScaleFactor(float value);                                     // constant mode, > 0

    // ---- Layout and drawing ----------------------------------------------------------------
    RectTransform* GetRectTransform() const;
    bool IsRootCanvas() const;                                           // no canvas above
    // Sizes the root to the screen and lays the tree out.
    void RefreshLayout();
    // Graphics of the canvas, in draw order, active and enabled only.
    void CollectGraphics(std::vector<CanvasEntry>& out) const;
    // Refreshes the layout and draws every graphic.
    void Render(UiRenderer& renderer);

    // Enabled root canvases in draw order (ascending sort order, then enabling order).
    static std::vector<Canvas*> RootCanvases();
    uint64_t EnableSerial() const { return enableSerial; }               // enabling order

    // ---- Hooks -----------------------------------------------------------------------------
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float ComputeScale() const;                                          // from the screen

    int sortOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1280.0f, 720.0f};
    float match = 0.5f;
    float scaleFactor = 1.0f;
    float constantScale = 1.0f;
    uint64_t enableSerial = 0;                                           // tie breaker
    std::vector<CanvasEntry> drawList;                                   // Render's, reused
    uint64_t laidOutAt = 0;                                              // LayoutInputs then
};

}  // namespace engine
