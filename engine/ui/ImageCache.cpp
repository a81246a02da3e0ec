// engine/ui/ImageCache.cpp - lookups, sampling and the frame-by-frame upkeep of kept images
#include "engine/ui/ImageCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/graphics/Texture.h"

namespace engine {

namespace {

// Folds value's bits into seed.
template <typename T>
void Mix(std::size_t& seed, const T& value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(T) < sizeof(bits) ? sizeof(T) : sizeof(bits));
    seed ^= static_cast<std::size_t>(bits + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

}  // namespace

// ---- Keys ----------------------------------------------------------------------------------------

// Every field alike (floats compared by value: the samples follow from the values).
bool ImageCache::Key::operator==(const Key& other) const {
    return texture == other.texture && version == other.version && clamp == other.clamp && uvX == other.uvX &&
           uvY == other.uvY && uvW == other.uvW && uvH == other.uvH && width == other.width && height == other.height &&
           fractionX == other.fractionX && fractionY == other.fractionY && offsetX == other.offsetX &&
           offsetY == other.offsetY && boxW == other.boxW && boxH == other.boxH;
}

// A mix of the fields that vary most between images.
std::size_t ImageCache::KeyHash::operator()(const Key& key) const {
    std::size_t seed = 0;
    Mix(seed, key.texture);
    Mix(seed, key.version);
    Mix(seed, key.uvX);
    Mix(seed, key.uvY);
    Mix(seed, key.width);
    Mix(seed, key.height);
    Mix(seed, key.fractionX);
    Mix(seed, key.fractionY);
    Mix(seed, key.boxW);
    Mix(seed, key.boxH);
    return seed;
}

// Texture and uv alike.
bool ImageCache::Region::operator==(const Region& other) const {
    return texture == other.texture && uvX == other.uvX && uvY == other.uvY && uvW == other.uvW && uvH == other.uvH;
}

// A mix of every field.
std::size_t ImageCache::RegionHash::operator()(const Region& region) const {
    std::size_t seed = 0;
    Mix(seed, region.texture);
    Mix(seed, region.uvX);
    Mix(seed, region.uvY);
    Mix(seed, region.uvW);
    Mix(seed, region.uvH);
    return seed;
}

// ---- Lookups -------------------------------------------------------------------------------------

// Sampled in an earlier frame: the samples. Else set up for the draw to fill when the image
// appears or is drawn alike a second frame in a row; else remembered only.
ImageLookup ImageCache::Find(const Texture& texture, const Rect& rect, const Rect& uv, const PixelBox& box) {
    if (box.IsEmpty() || texture.GetFilterMode() != FilterMode::Bilinear || !texture.HasPixels()) return {};
    Key key;
    key.texture = &texture;
    key.version = texture.ContentVersion();
    key.clamp = texture.WrapMode() == TextureWrapMode::Clamp;
    key.uvX = uv.x;
    key.uvY = uv.y;
    key.uvW = uv.width;
    key.uvH = uv.height;
    key.width = rect.width;
    key.height = rect.height;
    // The samples depend on the box's columns less the rectangle's corner, which splits exactly
    // into a whole part (the box offset) and a fraction.
    const double cornerX = std::floor(static_cast<double>(rect.x)), cornerY = std::floor(static_cast<double>(rect.y));
    key.fractionX = rect.x - cornerX;
    key.fractionY = rect.y - cornerY;
    key.offsetX = box.x0 - static_cast<int>(cornerX);
    key.offsetY = box.y0 - static_cast<int>(cornerY);
    key.boxW = box.x1 - box.x0;
    key.boxH = box.y1 - box.y0;

    const bool appears = !SeenLastFrame(texture, uv);
    auto [found, inserted] = entries.try_emplace(key);
    Entry& entry = found->second;
    const std::uint64_t previous = entry.lastFrame;
    entry.lastFrame = frame;
    // Samples being taken this frame may not be read by another draw of the same frame.
    if (entry.sampledFrame != 0) return entry.sampledFrame == frame ? ImageLookup{} : ImageLookup{&entry.image, false};
    const bool again = !inserted && previous + 1 == frame;
    if (!appears && !again) return {};
    const std::size_t needed = static_cast<std::size_t>(key.boxW) * static_cast<std::size_t>(key.boxH);
    if (!MakeRoom(needed)) return {};
    Prepare(entry.image, key.boxW, key.boxH);
    entry.sampledFrame = frame;
    kept += needed;
    return {&entry.image, true};
}

// Notes the region drawn this frame; true when it was drawn the frame before too.
bool ImageCache::SeenLastFrame(const Texture& texture, const Rect& uv) {
    Sighting& sighting = regions[Region{&texture, uv.x, uv.y, uv.width, uv.height}];
    if (sighting.lastFrame != frame) {
        sighting.frameBefore = sighting.lastFrame;
        sighting.lastFrame = frame;
    }
    return sighting.frameBefore + 1 == frame;
}

// Storage for the texels and the runs; both are written by Fill.
void ImageCache::Prepare(CachedImage& image, int width, int height) {
    image.width = width;
    image.height = height;
    // Left uninitialised (Fill writes every texel); the web build's library has no
    // make_unique_for_overwrite.
    image.storage = std::unique_ptr<std::byte[]>(new std::byte[image.TexelCount() * sizeof(Color32)]);
    image.texels = reinterpret_cast<Color32*>(image.storage.get());
    image.runs.assign(static_cast<std::size_t>(height), CachedImage::Run{});
}

// The samples of the rows and each row's run worth blending.
void ImageCache::Fill(CachedImage& image, const Texture& texture, const Rect& rect, const Rect& uv, const PixelBox& box,
                      int y0, int y1) {
    const PixelBox rows{box.x0, std::max(box.y0, y0), box.x1, std::min(box.y1, y1)};
    if (rows.IsEmpty() || image.texels == nullptr) return;
    const int width = image.width;
    UiRenderer::SampleImage(texture, rect, uv, rows, image.texels + static_cast<std::size_t>(rows.y0 - box.y0) * width);
    for (int y = rows.y0 - box.y0; y < rows.y1 - box.y0; ++y) {
        const Color32* row = image.texels + static_cast<std::size_t>(y) * width;
        CachedImage::Run& run = image.runs[static_cast<std::size_t>(y)];
        int first = 0, last = width;
        while (first < last && row[first].a == 0) ++first;
        while (last > first && row[last - 1].a == 0) --last;
        bool opaque = true;
        for (int x = first; x < last && opaque; ++x) opaque = row[x].a == 255;
        run.first = first;
        run.last = last;
        run.opaque = opaque;
    }
}

// ---- Upkeep --------------------------------------------------------------------------------------

// Entries idle for more than kIdleFrames go, and so do remembered ones (no samples) not drawn
// in the frame just ended: they serve only a draw alike in the very next frame. A moving image
// leaves one such entry a frame, which would otherwise be walked here for kIdleFrames frames.
void ImageCache::NextFrame() {
    ++frame;
    for (auto it = entries.begin(); it != entries.end();) {
        const Entry& entry = it->second;
        const bool useless = entry.sampledFrame == 0 && entry.lastFrame + 1 < frame;
        if (useless || entry.lastFrame + kIdleFrames < frame) {
            kept -= it->second.image.TexelCount();
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = regions.begin(); it != regions.end();) {
        if (it->second.lastFrame + kIdleFrames < frame) it = regions.erase(it);
        else ++it;
    }
}

// Idlest sampled entries first; those drawn this frame stay.
bool ImageCache::MakeRoom(std::size_t needed) {
    if (needed > budget) return false;
    while (kept + needed > budget) {
        auto idlest = entries.end();
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->second.sampledFrame == 0 || it->second.lastFrame >= frame) continue;
            if (idlest == entries.end() || it->second.lastFrame < idlest->second.lastFrame) idlest = it;
        }
        if (idlest == entries.end()) return false;
        kept -= idlest->second.image.TexelCount();
        entries.erase(idlest);
    }
    return true;
}

// Nothing kept.
void ImageCache::Clear() {
    entries.clear();
    regions.clear();
    kept = 0;
}

// A smaller budget frees the idlest entries now.
void ImageCache::SetBudget(std::size_t texels) {
    budget = texels;
    MakeRoom(0);
}

// One cache for the screen's canvases.
ImageCache& ImageCache::Screen() {
    static ImageCache cache;
    return cache;
}

}  // namespace engine
