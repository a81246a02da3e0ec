// Render textures, Blit (plain and through kernels), read-back and the temporary pool.
#include <cstring>

#include "GraphicsTestSupport.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Shader.h"

using namespace engine;
using graphicstest::GraphicsTest;
using graphicstest::Near;
using graphicstest::PixelOf;

namespace {

int OffsetId() {
    // The name is looked up once, on the first call. Initialisation of a local static makes other
    // threads wait for it, which matters when several of them run the kernel.
    static const int id = Shader::PropertyToID("_TestOffset");
    return id;
}

// (u, v, _TestOffset, 1): shows where every pixel's coordinates land.
void UvKernel(const KernelContext& context, const FragmentSpan& span) {
    const float offset = context.GetFloat(OffsetId());
    for (int i = 0; i < span.count; ++i) span.out[i] = Color(span.u[i], span.v[i], offset, 1.0f);
}

// The source plus 0.25 red: a brush that accumulates.
void AddRedKernel(const KernelContext& context, const FragmentSpan& span) {
    for (int i = 0; i < span.count; ++i) {
        const Color source = SampleOrWhite(context.mainTexture, span.u[i], span.v[i]);
        // The sum is not clamped here, and green, blue and alpha pass through, so each stroke
        // changes red alone.
        span.out[i] = Color(source.r + 0.25f, source.g, source.b, source.a);
    }
}

// These objects register their shaders while being constructed, before the tests run, so
// Shader::Find can get them by name. The names here and in the tests must match.
const ShaderRegistration uvShader("Test/Uv", {{{UvKernel, BlendMode::Opaque, false, false, CullMode::Off}},
                                              {{"_TestOffset", PropertyType::Float, {0.5f, 0, 0, 0}}}});
const ShaderRegistration addRedShader("Test/AddRed", {{{AddRedKernel, BlendMode::Opaque, false, false, CullMode::Off}}, {}});

}  // namespace

TEST_F(GraphicsTest, BlitThroughKernelGivesPixelCentreCoordinatesAndProperties) {
    // Width and height differ so that swapped axes or a wrong divisor would show up in the pixels.
    RenderTexture target(16, 8);
    Material material(Shader::Find("Test/Uv"));
    EXPECT_FLOAT_EQ(material.GetFloat("_TestOffset"), 0.5f);  // the declared default
    material.SetFloat("_TestOffset", 0.2f);
    Graphics::Blit(nullptr, &target, &material);
    // Pixel (x, y) holds ((x + 0.5) / 16, (y + 0.5) / 8).
    for (auto [x, y] : {std::pair{0, 0}, {15, 0}, {0, 7}, {7, 3}, {15, 7}}) {
        // For pixel (15, 7) this is 15.5 / 16 = 0.96875 and 7.5 / 8 = 0.9375: the last pixel stays
        // half a step short of 1.
        const Color32 expected = ToColor32(Color((x + 0.5f) / 16.0f, (y + 0.5f) / 8.0f, 0.2f, 1.0f));
        EXPECT_TRUE(Near(PixelOf(target, x, y), expected)) << x << "," << y;
    }
}

TEST_F(GraphicsTest, ParallelBandsGiveTheSameImage) {
    RenderTexture one(64, 64), many(64, 64);
    Material material(Shader::Find("Test/Uv"));
    Graphics::Blit(nullptr, &one, &material);
    Graphics::SetThreadCount(4);
    Graphics::Blit(nullptr, &many, &material);
    // The thread count is global, so it is put back before the next test runs.
    Graphics::SetThreadCount(1);
    // The comparison is byte for byte, without a tolerance: a pixel's value must not depend on
    // which band it fell into.
    EXPECT_EQ(0, std::memcmp(one.Data(), many.Data(), 64 * 64 * sizeof(Color32)));
}

TEST_F(GraphicsTest, BlitBindsTheSourceAndStrokesAccumulateInPlace) {
    RenderTexture canvas(8, 8);
    canvas.Create();
    // ClearRenderTarget takes no target and works on the active one, so the canvas is made active
    // just for the clear.
    RenderTexture::SetActive(&canvas);
    Graphics::ClearRenderTarget(true, true, Color(0, 0.5f, 0, 1));
    RenderTexture::SetActive(nullptr);
    Material brush(Shader::Find("Test/AddRed"));
    RenderTexture* temporary = RenderTexture::GetTemporary(8, 8);
    Graphics::Blit(&canvas, temporary);
    Graphics::Blit(temporary, &canvas, &brush, 0);
    // Blit leaves its source bound to the material. The next Blit binds the canvas instead, before
    // the temporary goes back to the pool.
    EXPECT_EQ(brush.MainTexture(), temporary);
    Graphics::Blit(&canvas, &canvas, &brush);  // the same texture as source and target
    RenderTexture::ReleaseTemporary(temporary);
    // Red goes from 0 to 0.25 to 0.5 over the two strokes, about 128 of 255, while green keeps the
    // 0.5 of the clear. A lost stroke would leave red near 64.
    EXPECT_TRUE(Near(PixelOf(canvas, 3, 5), Color32(128, 128, 0, 255)));
}

TEST_F(GraphicsTest, PlainBlitScalesBilinearly) {
    Texture2D source(2, 1);
    source.SetPixel(0, 0, Color(0, 0, 0, 1));
    source.SetPixel(1, 0, Color(1, 1, 1, 1));
    // Clamping matters at both ends: position -0.25 must give pure black. Wrapping round would mix
    // in a quarter of the white texel and give 64 instead of 0.
    source.SetWrapMode(TextureWrapMode::Clamp);
    RenderTexture target(4, 1);
    Graphics::Blit(&source, &target);
    // Destination centres 0.125, 0.375, 0.625, 0.875 fall at texel positions -0.25, 0.25, 0.75, 1.25.
    const std::uint8_t expected[4] = {0, 64, 191, 255};
    for (int x = 0; x < 4; ++x) EXPECT_TRUE(Near(PixelOf(target, x, 0), Color32(expected[x], expected[x], expected[x], 255))) << x;
}

TEST_F(GraphicsTest, ReadPixelsCopiesARectangleOfTheActiveTargetAndClips) {
    RenderTexture target(8, 8);
    Material material(Shader::Find("Test/Uv"));
    Graphics::Blit(nullptr, &target, &material);
    Texture2D read(4, 4);
    RenderTexture::SetActive(&target);
    read.ReadPixels(Rect(2, 3, 4, 4), 0, 0);
    EXPECT_EQ(read.GetPixels32()[0], PixelOf(target, 2, 3));
    // Index 15 is column 3, row 3 of the 4 x 4 copy, which comes from (2 + 3, 3 + 3) in the
    // target.
    EXPECT_EQ(read.GetPixels32()[15], PixelOf(target, 5, 6));
    // A rectangle reaching past the target copies only the overlap, shifted by the destination.
    Texture2D partial(4, 4);
    // Only texels 6 and 7 exist on each axis, so a 2 x 2 overlap lands at (1, 1) to (2, 2). Texel
    // (3, 3) would need (8, 8) and therefore stays zero.
    partial.ReadPixels(Rect(6, 6, 4, 4), 1, 1);
    EXPECT_EQ(partial.GetPixels32()[1 * 4 + 1], PixelOf(target, 6, 6));
    EXPECT_EQ(partial.GetPixels32()[2 * 4 + 2], PixelOf(target, 7, 7));
    EXPECT_EQ(partial.GetPixels32()[3 * 4 + 3], Color32(0, 0, 0, 0));
    RenderTexture::SetActive(nullptr);
}

TEST_F(GraphicsTest, TemporaryPoolReusesMatchingTextures) {
    RenderTexture* a = RenderTexture::GetTemporary(16, 16);
    RenderTexture* b = RenderTexture::GetTemporary(16, 16);
    EXPECT_NE(a, b);
    RenderTexture::ReleaseTemporary(a);
    // This call takes a out of the pool again, so it needs the second release further down.
    EXPECT_EQ(RenderTexture::GetTemporary(16, 16), a);
    RenderTexture* other = RenderTexture::GetTemporary(16, 16, 24);
    EXPECT_NE(other, a);
    EXPECT_TRUE(other->HasDepth());
    RenderTexture::ReleaseTemporary(a);
    RenderTexture::ReleaseTemporary(b);
    RenderTexture::ReleaseTemporary(other);
    // Released textures still count, and reusing a added none. The number is absolute, so the pool
    // must be empty when the test starts.
    EXPECT_EQ(RenderTexture::TemporaryCount(), 3);
}

TEST_F(GraphicsTest, ReleasedRenderTextureFreesItsStorageAndIsNoLongerActive) {
    RenderTexture target(4, 4, 24);
    target.Create();
    RenderTexture::SetActive(&target);
    // Releasing the active texture must also clear the active pointer, or later drawing would go
    // to a target without storage.
    target.Release();
    EXPECT_FALSE(target.IsCreated());
    EXPECT_EQ(RenderTexture::Active(), nullptr);
    EXPECT_EQ(target.DepthData(), nullptr);
    target.SetSize(8, 2);
    EXPECT_TRUE(target.Create());
    EXPECT_EQ(target.Width(), 8);
}

namespace engine {
namespace {

// A deferred depth clear is done block by block where asked, and whole for any plain reader.
TEST(DeferredDepthClearTest, RowsAreClearedWhereAskedAndEverywhereForPlainReaders) {
    // With blocks of 32 rows, a height of 100 leaves a short last block, rows 96 to 99.
    RenderTexture target(8, 100, 24);
    target.Create();
    // This clear writes 0.25 at once, so rows the deferred clear has not yet reached can be told
    // from those holding its 1.0.
    target.Clear(true, false, Color::clear(), 0.25f);
    target.DeferDepthClear(1.0f);
    EXPECT_TRUE(target.DepthRowsAwaitFarClear(0, 100));
    // The returned pointer addresses row 0 of the buffer, not row 40, so the indices below are
    // absolute. Asking for rows 40 to 49 settles their whole block.
    const float* rows = target.DepthRows(40, 50);   // block 32..63 only
    EXPECT_TRUE(target.DepthRowsAwaitFarClear(0, 32));
    // One row more than the range above, and row 32 is already settled: a range waits only if all
    // its rows do.
    EXPECT_FALSE(target.DepthRowsAwaitFarClear(0, 33));
    EXPECT_FALSE(target.DepthRowsAwaitFarClear(0, 20, 1.5f));   // waits for 1, not beyond
    EXPECT_EQ(rows[0 * 8], 0.25f);
    EXPECT_EQ(rows[31 * 8 + 7], 0.25f);
    EXPECT_EQ(rows[32 * 8], 1.0f);
    EXPECT_EQ(rows[63 * 8 + 7], 1.0f);
    EXPECT_EQ(rows[64 * 8], 0.25f);
    target.DepthRows(10, 10);                       // no rows: nothing more cleared
    EXPECT_EQ(rows[0], 0.25f);
    const float* all = target.DepthData();
    for (int i = 0; i < 8 * 100; ++i) ASSERT_EQ(all[i], 1.0f) << i;
    // A clear done now overrides one still waiting.
    target.DeferDepthClear(1.0f);
    // If the waiting clear survived this one, the read below would apply it late and turn 0.5 into
    // 1.0.
    target.Clear(true, false, Color::clear(), 0.5f);
    EXPECT_EQ(target.DepthData()[99 * 8], 0.5f);
}

// A camera clearing the depth of part of the target settles the waiting clear of its own rows
// only; the rest of the buffer still waits, and every row reads as cleared.
TEST(DeferredDepthClearTest, APartialCameraClearLeavesOtherRowsWaiting) {
    HeadlessRunner runner;
    RenderTexture target(8, 128, 24);
    target.Create();
    target.Clear(true, false, Color::clear(), 0.25f);
    target.DeferDepthClear(1.0f);
    SceneObject* eye = SceneObject::Create("eye");
    auto* camera = eye->AddComponent<Camera>();
    camera->SetEnabled(false);
    camera->SetTargetTexture(&target);
    // With no layer to draw, the camera's clear is the only thing that can touch the target.
    camera->SetCullingMask(0);
    camera->SetClearFlags(CameraClearFlags::Depth);
    // The viewport covers columns 0 to 3 of one whole block. Waiting is recorded by rows, so once
    // the block stops waiting, columns 4 to 7 must hold the clear value too; otherwise the final
    // loop would find 0.25 there.
    camera->SetViewportRect(Rect(0.0f, 0.25f, 0.5f, 0.25f));  // rows 32..63, half the columns
    camera->Render();
    EXPECT_TRUE(target.DepthRowsAwaitFarClear(0, 32));
    EXPECT_TRUE(target.DepthRowsAwaitFarClear(64, 128));
    EXPECT_FALSE(target.DepthRowsAwaitFarClear(32, 64));
    const float* all = target.DepthData();
    for (int i = 0; i < 8 * 128; ++i) ASSERT_EQ(all[i], 1.0f) << i;
}

}  // namespace
}  // namespace engine
