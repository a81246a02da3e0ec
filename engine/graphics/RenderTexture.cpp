// RenderTexture: render target storage, the active target and the temporary pool.
#include "engine/graphics/RenderTexture.h"

#include <algorithm>
#include <memory>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/WorkerPool.h"

#include "runtime/Errors.h"

namespace engine {

namespace {

RenderTexture*& ActiveSlot() {
    static RenderTexture* active = nullptr;
    return active;
}

// One pooled texture and whether it is lent out.
struct PoolEntry {
    std::unique_ptr<RenderTexture> texture;  // owned by the pool
    bool lent = false;                       // handed out by GetTemporary
};

std::vector<PoolEntry>& Pool() {
    static std::vector<PoolEntry> pool;
    return pool;
}

constexpr std::size_t kMaxFreeTemporaries = 8;  // free textures kept for reuse

}  // namespace

// ---- Construction and storage --------------------------------------------------------------

// Storage is made later, by Create or on first use.
RenderTexture::RenderTexture(int width, int height, int depthBitsValue, RenderTextureFormat formatValue)
    : Texture("", width, height), depthBits(depthBitsValue), format(formatValue) {
    if (width <= 0 || height <= 0)
        throw runtime::ArgumentError("RenderTexture size must be positive (" + std::to_string(width) + "x" +
                                     std::to_string(height) + ")");
    SetWrapMode(TextureWrapMode::Clamp);
}

// Allocates cleared storage once.
bool RenderTexture::Create() {
    if (IsCreated() || !IsAlive()) return IsCreated();
    Allocate(Width(), Height(), Color32(0, 0, 0, 0));
    if (depthBits > 0) depth.assign(static_cast<std::size_t>(Width()) * Height(), 1.0f);
    anyDepthPending = false;
    return true;
}

// Frees colour and depth.
void RenderTexture::Release() {
    FreePixels();
    depth.clear();
    depth.shrink_to_fit();
    anyDepthPending = false;
    if (ActiveSlot() == this) ActiveSlot() = nullptr;
}

// Resizing is allowed only without storage.
void RenderTexture::SetSize(int width, int height) {
    if (IsCreated()) throw runtime::InvalidOperationError("Setting the size of a created RenderTexture is not supported");
    if (width <= 0 || height <= 0) throw runtime::ArgumentError("RenderTexture size must be positive");
    Texture::SetSize(width, height);
}

// Fills colour and depth as asked.
void RenderTexture::Clear(bool clearDepth, bool clearColor, Color color, float depthValue) {
    EnsureCreated();
    // Shared or deferred texels are replaced rather than copied and then overwritten.
    if (clearColor) {
        Color32* texels = DataForOverwrite();
        std::fill(texels, texels + static_cast<std::size_t>(Width()) * Height(), ToColor32(color));
    }
    if (clearDepth && !depth.empty()) {
        anyDepthPending = false;
        std::fill(depth.begin(), depth.end(), depthValue);
    }
}

// ---- Damage --------------------------------------------------------------------------------

// The record restarts empty at the current size; writes not reported from now on are seen by
// the count of untracked writes.
std::uint64_t RenderTexture::MarkUndamaged() {
    static std::uint64_t marks = 0;  // main thread only
    damage.Reset(Width(), Height());
    untrackedAtMark = UntrackedWrites();
    mark = ++marks;
    return mark;
}

// A destroyed target is no longer active and frees its memory.
void RenderTexture::DestroyNow() {
    Release();
    Texture::DestroyNow();
}

// ---- Deferred depth clears ------------------------------------------------------------------

// Marks every block of rows as waiting for `value`.
void RenderTexture::DeferDepthClear(float value) {
    if (depth.empty()) return;
    depthPending.assign(static_cast<std::size_t>((Height() + kDepthBlockRows - 1) / kDepthBlockRows), 1);
    pendingDepthValue = value;
    anyDepthPending = true;
}

// Every block meeting the rows waits, for a value at or beyond far.
bool RenderTexture::DepthRowsAwaitFarClear(int y0, int y1, float far) const {
    if (depth.empty() || !anyDepthPending || pendingDepthValue < far || y1 <= y0) return false;
    const int blocks = static_cast<int>(depthPending.size());
    const int first = std::max(0, y0 / kDepthBlockRows), last = std::min(blocks - 1, (y1 - 1) / kDepthBlockRows);
    for (int block = first; block <= last; ++block)
        if (!depthPending[static_cast<std::size_t>(block)]) return false;
    return true;
}

// Clears the waiting blocks that meet rows y0..y1-1, in parallel, and hands out the buffer.
float* RenderTexture::DepthRows(int y0, int y1) const {
    if (depth.empty()) return nullptr;
    if (!anyDepthPending || y1 <= y0) return depth.data();
    const int blocks = static_cast<int>(depthPending.size());
    const int first = std::max(0, y0 / kDepthBlockRows), last = std::min(blocks - 1, (y1 - 1) / kDepthBlockRows);
    if (first <= last) {
        const int width = Width(), height = Height();
        float* data = depth.data();
        const float value = pendingDepthValue;
        uint8_t* pending = depthPending.data();
        Graphics::Workers().Run(last - first + 1, [=](int index) {
            const int block = first + index;
            if (!pending[block]) return;
            const int from = block * kDepthBlockRows, to = std::min(height, from + kDepthBlockRows);
            std::fill(data + static_cast<std::size_t>(from) * width, data + static_cast<std::size_t>(to) * width, value);
            pending[block] = 0;
        });
    }
    anyDepthPending = std::find(depthPending.begin(), depthPending.end(), 1) != depthPending.end();
    return depth.data();
}

// ---- Active target -------------------------------------------------------------------------

RenderTexture* RenderTexture::Active() {
    RenderTexture* active = ActiveSlot();
    return active != nullptr && active->IsAlive() ? active : nullptr;
}

void RenderTexture::SetActive(RenderTexture* target) {
    if (target != nullptr) target->EnsureCreated();
    ActiveSlot() = target;
}

// ---- Temporary pool ------------------------------------------------------------------------

// Reuses a free texture of the same description, else makes one.
RenderTexture* RenderTexture::GetTemporary(int width, int height, int depthBits, RenderTextureFormat format) {
    for (PoolEntry& entry : Pool()) {
        RenderTexture& texture = *entry.texture;
        if (!entry.lent && texture.Width() == width && texture.Height() == height &&
            texture.DepthBits() == depthBits && texture.Format() == format) {
            entry.lent = true;
            texture.EnsureCreated();
            return &texture;
        }
    }
    PoolEntry entry;
    entry.texture = std::make_unique<RenderTexture>(width, height, depthBits, format);
    entry.texture->SetName("TempBuffer");
    entry.texture->Create();
    entry.lent = true;
    RenderTexture* raw = entry.texture.get();
    Pool().push_back(std::move(entry));
    return raw;
}

// Marks it free; the oldest free textures beyond a few are dropped.
void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    auto& pool = Pool();
    auto found = std::find_if(pool.begin(), pool.end(), [&](const PoolEntry& e) { return e.texture.get() == texture; });
    if (found == pool.end()) return;
    found->lent = false;
    if (ActiveSlot() == texture) ActiveSlot() = nullptr;
    // Texels shared with another texture are let go, so that one may be written in place.
    if (texture->SharesStorage() || texture->HasPendingStorage()) texture->DeferStorage();
    std::size_t freeCount = 0;
    for (const PoolEntry& entry : pool) freeCount += entry.lent ? 0 : 1;
    for (auto it = pool.begin(); it != pool.end() && freeCount > kMaxFreeTemporaries;) {
        if (!it->lent) {
            it = pool.erase(it);
            --freeCount;
        } else {
            ++it;
        }
    }
}

int RenderTexture::TemporaryCount() { return static_cast<int>(Pool().size()); }

// Frees everything, lent or not.
void RenderTexture::ReleaseAllTemporary() {
    auto& pool = Pool();
    for (const PoolEntry& entry : pool)
        if (ActiveSlot() == entry.texture.get()) ActiveSlot() = nullptr;
    pool.clear();
}

}  // namespace engine
