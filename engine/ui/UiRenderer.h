// engine/ui/UiRenderer.h - the 2D compositor that draws UI into an RGBA8 pixel buffer
//
// Everything the UI draws is an axis-aligned quad (UI is never rotated): a flat colour, a
// texture region, a 9-slice of a texture, a glyph coverage mask or a colour-picker gradient.
// The target is any buffer of Color32 rows (PixelTarget) with row 0 at the bottom, so target
// pixel (x, y) covers screen pixels [x, x+1) x [y, y+1) with y up, like textures and input.
// A pixel is drawn when its centre lies inside the quad; everything is clipped to the target
// and to the current clip rectangle. Colours blend over the target with straight alpha:
// dst = src * a + dst * (1 - a), the alpha channel accumulating a + dstA * (1 - a).
// Inner loops run over rows with integer arithmetic (SSE2 where the target has it); no
// allocation and no virtual call per pixel. A recording renderer keeps its draws and Replay
// draws them in order over row bands of the target on the graphics worker pool: every band sees
// every draw clipped to its rows, so the picture is the one drawing in place would give. Before
// the replay, pixels that a later opaque fill covers are left out of earlier draws (a dim layer
// under an opaque card is not blended where the card goes): they would be overwritten anyway.
// Images kept in an ImageCache are sampled into it by the draw that first shows them (by every
// band its rows, in the replay) and blended from it from then on.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"

namespace engine {

class RenderTexture;
class Texture;

// A writable RGBA8 pixel buffer.
struct PixelTarget {
    Color32* pixels = nullptr;   // row 0 at the bottom
    int width = 0;               // pixels per row
    int height = 0;              // rows
    int stride = 0;              // Color32 elements from one row to the next (>= width)
    RenderTexture* damaged = nullptr;  // the texture whose pixels these are: told every box drawn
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
    // The same for a mask in shared memory (maskWidth bytes per row) that its owner replaces
    // rather than changes: a recording renderer keeps a share of it instead of a copy.
    void DrawSharedCoverage(int left, int top, std::shared_ptr<const std::vector<uint8_t>> mask, int maskWidth,
                            int maskHeight, Color color);
    // The saturation (x) by value (y) square of one hue, times alpha.
    void FillSaturationValue(const Rect& rect, float hue, float alpha);
    // A vertical hue strip, hue 0 at the bottom to 1 at the top, times alpha.
    void FillHueStrip(const Rect& rect, float alpha);

    // ---- Cached images ---------------------------------------------------------------------
    // Bilinear images are drawn through cache (kept at their on-screen size); null: never.
    void SetImageCache(class ImageCache* value) { images = value; }
    // The untinted bilinear samples of texture's uv over rect at the pixels of box (box width per
    // row, bottom row first): what DrawTexture blends there before the tint.
    static void SampleImage(const Texture& texture, const Rect& rect, const Rect& uv, const PixelBox& box,
                            Color32* out);

    // ---- Recording and banded replay -------------------------------------------------------
    // From now on draws are kept (with the clip in force) instead of drawn.
    void BeginRecording();
    bool IsRecording() const { return recording; }
    // Draws what was kept, in order, over row bands on the worker pool; stops recording.
    void Replay();

private:
    enum class CommandKind { Fill, Texture, Coverage, SaturationValue, HueStrip };
    // One kept draw.
    struct Command {
        CommandKind kind = CommandKind::Fill;
        PixelBox clip;                 // the clip it was drawn with
        Rect rect;                     // fills, textures and gradients
        const Texture* texture = nullptr;
        Rect uv;
        Color color;                   // fill colour, tint or coverage colour
        int left = 0, top = 0;         // coverage placement
        int maskWidth = 0, maskHeight = 0;
        size_t maskOffset = 0;         // coverage copied into masks
        std::shared_ptr<const std::vector<uint8_t>> sharedMask;   // or coverage kept shared
        struct CachedImage* image = nullptr;   // a texture's kept samples, if any
        bool fillImage = false;        // the draw takes those samples first (rows of its band)
        PixelBox imageBox;             // where they land
        PixelBox opaqueBox;            // pixels it sets whatever was there (an opaque fill), if any
        PixelBox box;                  // pixels it may touch (set at replay)
        PixelBox hidden;               // of those, what a later opaque draw covers (set at replay)
        float hue = 0.0f, alpha = 1.0f;
    };
    // A kept coverage draw with its placement, the mask still to be attached.
    Command CoverageCommand(int left, int top, int maskWidth, int maskHeight, Color color) const;
    // Runs one kept draw with the clip narrowed to rows [y0, y1); maskBase: the recorder's masks.
    void Execute(const Command& command, const uint8_t* maskBase, int y0, int y1);
    // Each kept draw's pixels, and the part of them a later opaque draw covers.
    void FindHiddenPixels();
    // The pixels whose centres lie in rect, inside `within`.
    static PixelBox CoverIn(const Rect& rect, const PixelBox& within);
    // The pixels a glyph mask with its top-left pixel at (left, top) covers, inside `within`.
    static PixelBox CoverageBox(int left, int top, int maskWidth, int maskHeight, const PixelBox& within);
    // The pixels a kept draw may touch, inside its own clip.
    static PixelBox DrawnBox(const Command& command);

    // Kept samples of an image (landing on box) times tint, over the rows of the clip.
    void BlendCached(const CachedImage& image, const PixelBox& box, Color tint);
    // A kept image's draw: its samples taken first over the rows of the clip when `fill`.
    void DrawCached(const Command& command);
    // One colour (bytes, straight alpha) over every pixel of box.
    void FillBox(const PixelBox& box, uint32_t r, uint32_t g, uint32_t b, uint32_t a);
    // The same over box less hole.
    void FillBoxAround(const PixelBox& box, const PixelBox& hole, uint32_t r, uint32_t g, uint32_t b, uint32_t a);
    // Whether every texel a bilinear draw over box reads is one colour (then `colour`).
    static bool UniformRegion(const Texture& texture, const Color32* pixels, int64_t start, int64_t step,
                              const PixelBox& box, const Rect& rect, const Rect& uv, double dv, Color32& colour);

    // Blends one source pixel (channels 0..255, alpha 0..255) into dst.
    static void Blend(Color32& dst, uint32_t r, uint32_t g, uint32_t b, uint32_t a);

    PixelTarget target;
    PixelBox clip;
    bool recording = false;            // draws go to commands
    class ImageCache* images = nullptr;   // where bilinear images are kept, or null
    std::vector<Command> commands;     // kept draws, in order
    std::vector<uint8_t> masks;        // copies of kept coverage masks
};

// Hue (0..1), saturation and value to an opaque colour.
Color HsvToRgb(float hue, float saturation, float value);
// An RGB colour to hue, saturation and value (each 0..1).
void RgbToHsv(Color color, float& hue, float& saturation, float& value);

}  // namespace engine
