// RenderTexture: a texture the device draws into, with an optional depth buffer; the active
// render target; a pool of temporary render textures borrowed and returned within a call.
//
// Storage is made by Create (or on first use) and freed by Release. The colour format is 8-bit
// RGBA; the depth buffer, when asked for, holds one float per pixel (1 = far). Colour storage
// is copy-on-write (see Texture): a same-size Blit into a render texture shares the source's
// texels. A temporary given back while it shares its texels lets go of them (so the texture it
// shared with can be written in place again) and comes back from the pool deferred: its first
// access sees transparent black, and a Blit into it costs nothing. A camera's depth clear of the
// whole target is deferred (DeferDepthClear): blocks of 32 rows are cleared when a draw first
// tests or writes depth there (DepthRows), and every plain reader (DepthData) sees it done.
//
// Damage: after MarkUndamaged a render texture keeps the colour texels written into it since
// (DamageBands), for a picture restored only where something drew over it. Writers that know
// what they touch take DataForDrawing and report boxes through AddDamage (the rasterizer, the UI
// compositor, partial clears); every other way of writing (Data, Row, DataForOverwrite, a Blit,
// sharing, new storage) leaves the record unknown until the next mark, so nothing written goes
// unseen. Before the first mark nothing is recorded and reports cost a test. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/graphics/DamageBands.h"
#include "engine/graphics/Texture.h"

namespace engine {

// Colour formats of render textures (storage is 8-bit RGBA for both).
enum class RenderTextureFormat {
    Default,  // the device's default colour format
    ARGB32,   // 8 bits per channel with alpha
};

class RenderTexture : public Texture {
public:
    // A width x height target with depthBits 0 (no depth buffer) or 16/24/32 (a depth buffer).
    RenderTexture(int width, int height, int depthBits = 0, RenderTextureFormat format = RenderTextureFormat::Default);

    // ---- Storage ---------------------------------------------------------------------------

    bool Create();                                        // allocates (cleared); true when it exists
    void Release();                                       // frees the storage; Create again to reuse
    bool IsCreated() const { return HasPixels(); }
    void EnsureCreated() { if (!IsCreated()) Create(); }  // lazy creation before drawing
    // The device may drop the contents; on the CPU this keeps them (dropping gains nothing:
    // a Blit into the texture replaces its share of the texels anyway).
    void DiscardContents() {}
    // Changes the size (only while released); ArgumentError otherwise.
    void SetSize(int width, int height);

    int DepthBits() const { return depthBits; }
    RenderTextureFormat Format() const { return format; }
    bool HasDepth() const { return depthBits > 0; }
    // The depth buffer, row 0 at the bottom, with every deferred clear done first.
    float* DepthData() { return DepthRows(0, Height()); }
    const float* DepthData() const { return DepthRows(0, Height()); }
    // The depth buffer with the deferred clears of rows y0..y1-1 done (others may still wait):
    // for a draw that tests or writes depth only there. Main thread, before bands run.
    float* DepthRows(int y0, int y1) const;
    // The whole depth buffer becomes `value`, row blocks at a time as DepthRows reaches them, so
    // a clear that nothing depth-tested draws over costs nothing.
    void DeferDepthClear(float value);
    // Whether every row y0..y1-1 still waits for a deferred clear to `far` or beyond, so a
    // test against them passes for every depth in 0..1 (a pass that only tests need not look).
    bool DepthRowsAwaitFarClear(int y0, int y1, float far = 1.0f) const;
    static constexpr int kDepthBlockRows = 32;           // rows per deferred-clear block

    // Fills colour and/or depth.
    void Clear(bool clearDepth, bool clearColor, Color color, float depthValue = 1.0f);

    // ---- Damage ----------------------------------------------------------------------------

    // Starts a new record: nothing counts as written from here on. Returns the mark's number,
    // unique over all render textures of the run, so a user of the record can tell whether the
    // mark is still its own (DamageMark).
    std::uint64_t MarkUndamaged();
    std::uint64_t DamageMark() const { return mark; }    // the last mark's number (0: none)
    // Whether the record since the last mark is complete: there was a mark and every write
    // since was reported (else any texel may have changed).
    bool DamageKnown() const { return mark != 0 && UntrackedWrites() == untrackedAtMark && !damage.All(); }
    // The texels reported written since the last mark (meaningful while DamageKnown).
    const DamageBands& Damage() const { return damage; }
    // Writable texels for a writer that reports every box it writes through AddDamage.
    Color32* DataForDrawing() { return WritableTexels(); }
    // Texels x0..x1-1 of rows y0..y1-1 were written (clipped to the texture).
    void AddDamage(int x0, int y0, int x1, int y1) {
        if (mark != 0) damage.Add(x0, y0, x1, y1);
    }

    // ---- Active target ---------------------------------------------------------------------

    static RenderTexture* Active();                       // null: the screen
    static void SetActive(RenderTexture* target);         // null: the screen

    // ---- Temporary pool --------------------------------------------------------------------

    // A pooled texture of that description (contents undefined); return it with ReleaseTemporary.
    static RenderTexture* GetTemporary(int width, int height, int depthBits = 0,
                                       RenderTextureFormat format = RenderTextureFormat::Default);
    // Gives a temporary back to the pool; a texture not from the pool is ignored.
    static void ReleaseTemporary(RenderTexture* texture);
    static int TemporaryCount();                          // pooled textures, lent or free
    static void ReleaseAllTemporary();                    // frees the whole pool (tests, shutdown)

protected:
    void DestroyNow() override;

private:
    int depthBits;                 // 0: no depth buffer
    RenderTextureFormat format;    // reported colour format
    // Deferred clears are done by readers too, so the depth storage is mutable.
    mutable std::vector<float> depth;           // one float per pixel when depthBits > 0
    mutable std::vector<uint8_t> depthPending;  // per block of rows: 1 while its clear waits
    mutable bool anyDepthPending = false;       // some block waits
    float pendingDepthValue = 1.0f;  // what waiting blocks become
    // Colour texels written since the last mark.
    DamageBands damage;                         // reported boxes
    std::uint64_t mark = 0;                     // the last mark's number; 0: never marked
    std::uint32_t untrackedAtMark = 0;          // UntrackedWrites() at the mark
};

}  // namespace engine
