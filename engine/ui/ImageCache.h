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
// An image that appears (its texture and uv region were not drawn the frame before: a popup's
// card, a new picture) is kept from its first frame; one whose texture and region were drawn
// the frame before under another key (it moves or grows every frame, or its texels change) is
// kept only the second frame in a row it is drawn alike, so a moving image costs no copy. Find
// only sets the entry up: the draw that gets `fill` samples it (the rows of each band of a
// banded replay, in parallel) and blends it in the same pass; the same image drawn again that
// frame is drawn directly. Entries not drawn for kIdleFrames frames go (those without samples
// after one frame); the texels kept stay under the budget (SetBudget, in pixels): past it the
// idlest entries not drawn this frame go first, and an image that still does not fit is drawn
// directly. Entries drawn this frame are never freed before the next NextFrame, so draws
// recorded for a banded replay may point into them. Main thread only (lookups happen where
// draws are recorded); the kept texels are filled and read afterwards,
// from any thread, each row by one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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
    Color32* texels = nullptr;     // width per row, bottom row first, untinted (in storage)
    std::vector<Run> runs;         // one per row
    // Raw bytes, not cleared when made: the filling draw writes every texel before any is read.
    std::unique_ptr<std::byte[]> storage;

    std::size_t TexelCount() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }
};

// What a lookup gives a draw.
struct ImageLookup {
    CachedImage* image = nullptr;  // the kept samples, or null: draw directly
    bool fill = false;             // the samples are not taken yet: the draw takes them (Fill)
};

class ImageCache {
public:
    static constexpr int kIdleFrames = 30;                     // frames an unused entry stays
    static constexpr std::size_t kDefaultBudget = 4u << 20;    // texels kept (16 MiB)

    // The samples of texture's uv over rect in box (bilinear), to take now when `fill`, or none:
    // draw it directly. box is the rectangle's pixels under the clip in force.
    ImageLookup Find(const Texture& texture, const Rect& rect, const Rect& uv, const PixelBox& box);
    // Takes the samples of the target rows [y0, y1) of box (the box of the lookup) and their runs.
    static void Fill(CachedImage& image, const Texture& texture, const Rect& rect, const Rect& uv, const PixelBox& box,
                     int y0, int y1);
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
        CachedImage image;                // no texels until sampled
        std::uint64_t lastFrame = 0;      // the frame it was last drawn in
        std::uint64_t sampledFrame = 0;   // the frame its samples were taken in (0: none yet)
    };
    // A texture region drawn anywhere, at any size and in any content version: whether it is
    // new on screen (a texture redrawn every frame is not).
    struct Region {
        const Texture* texture = nullptr;
        float uvX = 0, uvY = 0, uvW = 0, uvH = 0;
        bool operator==(const Region& other) const;
    };
    struct RegionHash {
        std::size_t operator()(const Region& region) const;
    };
    struct Sighting {
        std::uint64_t lastFrame = 0;      // the frame it was last drawn in
        std::uint64_t frameBefore = 0;    // the frame it was drawn in before that one
    };

    // Whether texture's uv region was drawn the frame before this one (notes it drawn now).
    bool SeenLastFrame(const Texture& texture, const Rect& uv);
    // Frees idle entries not drawn this frame until `needed` more texels fit; false if not.
    bool MakeRoom(std::size_t needed);
    // Room for the samples of a box of width x height, not taken yet.
    static void Prepare(CachedImage& image, int width, int height);

    std::unordered_map<Key, Entry, KeyHash> entries;
    std::unordered_map<Region, Sighting, RegionHash> regions;   // regions drawn lately
    std::uint64_t frame = 1;              // the current frame
    std::size_t budget = kDefaultBudget;  // most texels kept
    std::size_t kept = 0;                 // texels kept now
};

}  // namespace engine
