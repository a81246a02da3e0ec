// engine/ui/ImageCache.h - images kept at their on-screen size, ready to blend
//
// A UI image that stays put (a card, a star, a picture on a result screen) samples the same
// texels into the same pixels every frame. The cache keeps those samples: the untinted bilinear
// colour of every pixel of the image's box, so a later frame blends rows of them instead of
// resampling. An entry is keyed by what decides the samples: the texture and its content
// version, its wrap mode, the uv region, the rectangle's size and where it sits inside a pixel,
// and the box drawn relative to the rectangle's whole-pixel position (so an image moved by whole
// pixels still hits). The tint is applied while blending, so fades reuse the samples too.
//
// An image is sampled into the cache the second frame in a row it is drawn (a one-frame image,
// or one that moves every frame, is drawn directly and costs no copy). Entries not drawn for
// kIdleFrames frames go; the texels kept stay under the budget (SetBudget, in pixels): past it
// the idlest entries not drawn this frame go first, and an image that still does not fit is
// drawn directly. Entries drawn this frame are never freed before the next NextFrame, so draws
// recorded for a banded replay may point into them. Main thread only (lookups happen where
// draws are recorded); the kept texels are only read afterwards, from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

class Texture;

// One image's samples over a box of pixels, and per row the part that is not transparent.
struct CachedImage {
    // The run of a row worth blending: [first, last) of the box's columns, all opaque or not.
    struct Run {
        int first = 0, last = 0;   // columns relative to the box
        bool opaque = false;       // every pixel in the run has alpha 255
    };
    int width = 0, height = 0;     // the box's size
    std::vector<Color32> texels;   // width per row, bottom row first, untinted
    std::vector<Run> runs;         // one per row
};

class ImageCache {
public:
    static constexpr int kIdleFrames = 30;                     // frames an unused entry stays
    static constexpr std::size_t kDefaultBudget = 4u << 20;    // texels kept (16 MiB)

    // The samples of texture's uv over rect in box (bilinear), or null: draw it directly.
    // box is the rectangle's pixels under the clip in force; it must not be empty.
    const CachedImage* Find(const Texture& texture, const Rect& rect, const Rect& uv, const PixelBox& box);
    // Starts a frame: entries idle too long go.
    void NextFrame();
    // Forgets every entry.
    void Clear();

    void SetBudget(std::size_t texels);                       // most texels kept
    std::size_t Budget() const { return budget; }
    std::size_t KeptTexels() const { return kept; }           // texels held now
    std::size_t EntryCount() const { return entries.size(); } // images known, sampled or not

    // The cache the UI's canvases draw through.
    static ImageCache& Screen();

private:
    // What decides an image's samples.
    struct Key {
        const Texture* texture = nullptr;
        std::uint64_t version = 0;       // the texture's content version
        bool clamp = false;              // wrap mode
        float uvX = 0, uvY = 0, uvW = 0, uvH = 0;
        float width = 0, height = 0;     // the rectangle's size
        double fractionX = 0, fractionY = 0;   // its corner inside a pixel
        int offsetX = 0, offsetY = 0;    // box corner from the corner's whole pixel
        int boxW = 0, boxH = 0;          // box size
        bool operator==(const Key& other) const;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Entry {
        CachedImage image;                // texels empty until sampled
        std::uint64_t lastFrame = 0;      // the frame it was last drawn in
        bool sampled = false;
    };

    // Frees idle entries not drawn this frame until `needed` more texels fit; false if not.
    bool MakeRoom(std::size_t needed);
    // Samples the image over box into image.
    static void Sample(CachedImage& image, const Texture& texture, const Rect& rect, const Rect& uv, const PixelBox& box);

    std::unordered_map<Key, Entry, KeyHash> entries;
    std::uint64_t frame = 1;              // the current frame
    std::size_t budget = kDefaultBudget;  // most texels kept
    std::size_t kept = 0;                 // texels kept now
};

}  // namespace engine
