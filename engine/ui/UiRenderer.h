// engine/ui/UiRenderer.h - the 2D compositor that draws UI into an RGBA8 pixel buffer
//
// Everything the UI draws is an axis-aligned quad (UI is never rotated): a flat colour, a
// texture region, a 9-slice of a texture, a glyph coverage mask or a colour-picker gradient.
// The target is any buffer of Color32 rows (PixelTarget) with row 0 at the bottom, so target
// pixel (x, y) covers screen pixels [x, x+1) x [y, y+1) with y up, like textures and input.
// A pixel is drawn when its centre lies inside the quad; everything is clipped to the target
// and to the current clip rectangle. Colours blend over the target with straight alpha:
// dst = src * a + dst * (1 - a), the alpha channel accumulating a + dstA * (1 - a).
// Inner loops run over rows with integer arithmetic; no allocation and no virtual call.
#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"

namespace engine {

class Texture;

// A writable RGBA8 pixel buffer.
struct PixelTarget {
    Color32* pixels = nullptr;   // row 0 at the bottom
    int width = 0;               // pixels per row
    int height = 0;              // rows
    int stride = 0;              // Color32 elements from one row to the next (>= width)
    bool IsValid() const { return pixels != nullptr && width > 0 && height > 0 && stride >= width; }
};

// A rectangle of whole pixels: [x0, x1) x [y0, y1).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool IsEmpty() const { return x1 <= x0 || y1 <= y0; }
};

class UiRenderer {
public:
    UiRenderer() = default;
    explicit UiRenderer(PixelTarget target);

    // ---- Target and clipping ---------------------------------------------------------------
    const PixelTarget& Target() const { return target; }
    void SetTarget(PixelTarget value);                    // also resets the clip
    // Limits drawing to rect (intersected with the target); ResetClip draws everywhere.
    void SetClip(const Rect& rect);
    void ResetClip();
    PixelBox Clip() const { return clip; }
    // The pixels whose centres lie inside rect, clipped.
    PixelBox Cover(const Rect& rect) const;

    // ---- Drawing ---------------------------------------------------------------------------
    // A flat colour.
    void FillRect(const Rect& rect, Color color);
    // The uv region of texture stretched over rect, multiplied by tint.
    void DrawTexture(const Rect& rect, const Texture& texture, const Rect& uv, Color tint);
    // A 9-slice: border (left, bottom, right, top) in texels stays unscaled (times
    // borderScale), the middle stretches. Borders wider than rect shrink in proportion.
    // uv is the texture region the slices are cut from (the whole texture: 0, 0, 1, 1).
    void DrawSliced(const Rect& rect, const Texture& texture, const Rect& uv, Vector4 border,
                    Color tint, float borderScale = 1.0f);
    // A coverage mask (0..255 per pixel, row 0 at the top, `pitch` bytes per row) whose
    // top-left pixel lands on target pixel (left, top); y goes down the mask, up the target.
    void DrawCoverage(int left, int top, const uint8_t* mask, int maskWidth, int maskHeight,
                      int pitch, Color color);
    // The saturation (x) by value (y) square of one hue, times alpha.
    void FillSaturationValue(const Rect& rect, float hue, float alpha);
    // A vertical hue strip, hue 0 at the bottom to 1 at the top, times alpha.
    void FillHueStrip(const Rect& rect, float alpha);

private:
    // Blends one source pixel (channels 0..255, alpha 0..255) into dst.
    static void Blend(Color32& dst, uint32_t r, uint32_t g, uint32_t b, uint32_t a);

    PixelTarget target;
    PixelBox clip;
};

// Hue (0..1), saturation and value to an opaque colour.
Color HsvToRgb(float hue, float saturation, float value);
// An RGB colour to hue, saturation and value (each 0..1).
void RgbToHsv(Color color, float& hue, float& saturation, float& value);

}  // namespace engine
