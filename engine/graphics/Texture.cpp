// Texture: copy-on-write storage shared by CPU textures and render textures.
//
// Shares, patches and deferrals are set up on the main thread. Settling (folding a patch in,
// making deferred memory) may be triggered by a read on any thread, so it runs under one lock
// and publishes through the `unsettled` flag.
#include "engine/graphics/Texture.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace engine {

namespace {

// Guards settling; contention is rare (a texture is settled once after each region Blit).
std::mutex& SettleLock() {
    static std::mutex lock;
    return lock;
}

// Buffers whose last texture let go, kept for the next texture of that size: the stroke and
// copy sequences would otherwise give back and ask for the same few megabytes every frame.
class BufferPool {
public:
    static BufferPool& Instance() {
        static BufferPool* pool = new BufferPool;  // never destroyed: buffers may outlive statics
        return *pool;
    }
    // A buffer of count texels, contents undefined.
    std::shared_ptr<PixelBuffer> Take(std::size_t count) {
        PixelBuffer* buffer = nullptr;
        {
            std::lock_guard<std::mutex> guard(lock);
            for (std::size_t i = 0; i < free.size(); ++i) {
                if (free[i]->texels.size() == count) {
                    buffer = free[i];
                    free[i] = free.back();
                    free.pop_back();
                    freeBytes -= count * sizeof(Color32);
                    break;
                }
            }
        }
        if (buffer == nullptr) {
            buffer = new PixelBuffer;
            buffer->texels.resize(count);
        }
        return std::shared_ptr<PixelBuffer>(buffer, [](PixelBuffer* done) { Instance().Give(done); });
    }

private:
    static constexpr std::size_t kMaxFreeBytes = 64u << 20;  // at most this much kept
    static constexpr std::size_t kMaxFree = 8;               // and this many buffers

    // Keeps a buffer for reuse, or frees it.
    void Give(PixelBuffer* buffer) {
        const std::size_t bytes = buffer->texels.size() * sizeof(Color32);
        {
            std::lock_guard<std::mutex> guard(lock);
            if (free.size() < kMaxFree && freeBytes + bytes <= kMaxFreeBytes) {
                free.push_back(buffer);
                freeBytes += bytes;
                return;
            }
        }
        delete buffer;
    }

    std::mutex lock;                  // textures may let go on any thread
    std::vector<PixelBuffer*> free;   // kept buffers
    std::size_t freeBytes = 0;        // their size
};

// A buffer of count texels from the pool, contents undefined.
std::shared_ptr<PixelBuffer> NewBuffer(std::size_t count) { return BufferPool::Instance().Take(count); }

// A buffer holding a copy of source's texels.
std::shared_ptr<PixelBuffer> CopyOf(const PixelBuffer& source) {
    std::shared_ptr<PixelBuffer> copy = NewBuffer(source.texels.size());
    std::memcpy(static_cast<void*>(copy->texels.data()), source.texels.data(), source.texels.size() * sizeof(Color32));
    return copy;
}

// Copies a rectangle of rows between a full texture and a packed block.
void CopyRect(Color32* texture, int width, const PixelRect& rect, const Color32* block, bool intoTexture) {
    const std::size_t rowBytes = static_cast<std::size_t>(rect.Width()) * sizeof(Color32);
    for (int y = rect.y0; y < rect.y1; ++y) {
        Color32* row = texture + static_cast<std::size_t>(y) * width + rect.x0;
        const Color32* packed = block + static_cast<std::size_t>(y - rect.y0) * rect.Width();
        if (intoTexture)
            std::memcpy(row, packed, rowBytes);
        else
            std::memcpy(const_cast<Color32*>(packed), row, rowBytes);
    }
}

}  // namespace

// ---- Pixel rectangles ----------------------------------------------------------------------

// Intersection with the texture.
PixelRect PixelRect::ClippedTo(int width, int height) const {
    PixelRect r{std::max(x0, 0), std::max(y0, 0), std::min(x1, width), std::min(y1, height)};
    if (r.IsEmpty()) return {};
    return r;
}

// Texel centres (x + 0.5) / width in u0..u1 lie in x >= u0 * width - 0.5, x <= u1 * width - 0.5.
PixelRect PixelRect::FromUv(float u0, float v0, float u1, float v1, int width, int height, int margin) {
    if (u1 < u0) std::swap(u0, u1);
    if (v1 < v0) std::swap(v0, v1);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Far-away boxes are clamped before the conversion to int.
    auto toInt = [](float value) { return static_cast<int>(std::clamp(value, -1.0e8f, 1.0e8f)); };
    if (!(u0 == u0) || !(u1 == u1) || !(v0 == v0) || !(v1 == v1)) return Whole(width, height);  // NaN
    PixelRect r{toInt(std::floor(u0 * w - 0.5f)) - margin, toInt(std::floor(v0 * h - 0.5f)) - margin,
                toInt(std::ceil(u1 * w - 0.5f)) + margin + 1, toInt(std::ceil(v1 * h - 0.5f)) + margin + 1};
    return r.ClippedTo(width, height);
}

// ---- Construction --------------------------------------------------------------------------

// A texture of the given size; storage is allocated by the subclass.
Texture::Texture(const std::string& name, int widthValue, int heightValue)
    : Object(name), width(widthValue), height(heightValue) {}

Texture::~Texture() = default;

// ---- Storage -------------------------------------------------------------------------------

// Versions come from one counter so that no two textures, nor two states of one, share one.
void Texture::Touch() {
    static std::atomic<std::uint64_t> next{1};
    contentVersion.store(next.fetch_add(1, std::memory_order_relaxed), std::memory_order_relaxed);
}

// The buffer and the pointer sampling reads through.
void Texture::SetBuffer(std::shared_ptr<PixelBuffer> value) const {
    buffer = std::move(value);
    texels = buffer != nullptr ? buffer->texels.data() : nullptr;
}

// Replaces the storage with a buffer of its own; the previous contents are gone.
void Texture::Allocate(int newWidth, int newHeight, Color32 fill) {
    Touch();
    width = newWidth > 0 ? newWidth : 0;
    height = newHeight > 0 ? newHeight : 0;
    std::shared_ptr<PixelBuffer> fresh = NewBuffer(static_cast<std::size_t>(width) * height);
    std::fill(fresh->texels.begin(), fresh->texels.end(), fill);
    ++untrackedWrites;
    patch.reset();
    deferred = false;
    SetBuffer(std::move(fresh));
    exclusive = true;
    MarkUnsettled();
}

// Gives the memory back (or this texture's share of it).
void Texture::FreePixels() {
    ++untrackedWrites;
    Touch();
    patch.reset();
    deferred = false;
    SetBuffer(nullptr);
    exclusive = true;
    MarkUnsettled();
}

// Created, but the memory waits for the first access.
void Texture::DeferStorage() {
    ++untrackedWrites;
    Touch();
    patch.reset();
    SetBuffer(nullptr);
    deferred = true;
    exclusive = false;
    MarkUnsettled();
}

// Folds the patch in (in place when the buffer is ours alone) or makes deferred memory.
void Texture::Settle() const {
    std::lock_guard<std::mutex> guard(SettleLock());
    if (!unsettled.load(std::memory_order_relaxed)) return;
    if (deferred) {
        std::shared_ptr<PixelBuffer> fresh = NewBuffer(static_cast<std::size_t>(width) * height);
        std::fill(fresh->texels.begin(), fresh->texels.end(), Color32(0, 0, 0, 0));
        SetBuffer(std::move(fresh));
        deferred = false;
    }
    if (patch != nullptr && buffer != nullptr) {
        if (buffer.use_count() > 1) SetBuffer(CopyOf(*buffer));
        CopyRect(texels, width, patch->rect, patch->texels.data(), true);
    }
    patch.reset();
    unsettled.store(false, std::memory_order_release);
}

// Writes need a settled buffer that nobody else sees.
void Texture::MakeExclusive() {
    if (unsettled.load(std::memory_order_acquire)) Settle();
    if (buffer != nullptr && buffer.use_count() > 1) SetBuffer(CopyOf(*buffer));
    exclusive = true;
}

// Own memory without copying what is about to be overwritten.
Color32* Texture::DataForOverwrite() {
    ++untrackedWrites;
    Touch();
    if (exclusive && !unsettled.load(std::memory_order_acquire)) return texels;
    if (!HasPixels()) return nullptr;
    const bool owned = buffer != nullptr && buffer.use_count() == 1;
    patch.reset();
    deferred = false;
    if (!owned) SetBuffer(NewBuffer(static_cast<std::size_t>(width) * height));
    exclusive = true;
    MarkUnsettled();
    return texels;
}

// Same size only; a source with a patch is settled first so the share carries no patch.
bool Texture::ShareFrom(const Texture& source) {
    if (&source == this) return true;
    Touch();
    if (source.width != width || source.height != height || !source.HasPixels()) return false;
    source.Data();  // settles
    ++untrackedWrites;
    patch.reset();
    deferred = false;
    SetBuffer(source.buffer);
    exclusive = false;
    source.exclusive = false;
    MarkUnsettled();
    return true;
}

// The buffer moves to this texture when only source (and this texture) hold it; source then
// remembers its old texels of the rectangle. Otherwise this texture gets a copy.
void Texture::TakeWithRegion(const Texture& source, const PixelRect& rect, const Color32* rows) {
    Touch();
    if (&source == this) {
        Color32* own = Data();
        if (own != nullptr) CopyRect(own, width, rect, rows, true);
        return;
    }
    if (source.width != width || source.height != height || !source.HasPixels()) return;
    source.Data();  // settles
    ++untrackedWrites;
    const long holders = source.buffer.use_count() - (buffer == source.buffer ? 1 : 0);
    patch.reset();
    deferred = false;
    if (holders == 1) {
        auto saved = std::make_unique<Patch>();
        saved->rect = rect;
        saved->texels.resize(static_cast<std::size_t>(rect.Width()) * rect.Height());
        CopyRect(source.texels, width, rect, saved->texels.data(), false);
        SetBuffer(source.buffer);
        CopyRect(texels, width, rect, rows, true);
        source.patch = std::move(saved);
        source.exclusive = false;
        source.MarkUnsettled();
        exclusive = false;  // source still holds the buffer (under its patch)
    } else {
        SetBuffer(CopyOf(*source.buffer));
        CopyRect(texels, width, rect, rows, true);
        exclusive = true;
    }
    MarkUnsettled();
}

// A destroyed texture keeps no pixels.
void Texture::DestroyNow() {
    MarkDead();
    FreePixels();
}

}  // namespace engine
