// Graphics: Blit, the screen, immediate drawing and the worker pool.
#include "engine/graphics/Graphics.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/graphics/DamageBands.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/PixelSpan.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/WorkerPool.h"

namespace engine {

namespace {

// Band counts below are rounded up, so the leftover rows get a shorter band of their own: 720 rows
// make 45 bands, 721 make 46 with a single row in the last.
constexpr int kBlitBandRows = 16;  // rows per parallel band of a blit

// The device's global state.
struct DeviceState {
    // Null until Screen() first runs, so other code goes through Screen() and not this field.
    std::unique_ptr<RenderTexture> screen;          // the frame buffer
    // Null until Workers(), SetThreadCount or ExchangeWorkers puts a pool here.
    std::unique_ptr<WorkerPool> workers;            // bands run here
    // Not owned. While it is null, DrawMeshNow draws nothing.
    const Material* currentMaterial = nullptr;      // SetPass
    int currentPass = 0;
    // While view and projection are both identity, the model matrix alone takes a mesh to clip
    // space.
    Matrix4x4 view = Matrix4x4::identity();         // immediate-mode camera
    Matrix4x4 projection = Matrix4x4::identity();
};

// A function-local static is built on the first call, so nothing here depends on the order in
// which globals of different source files are initialized.
DeviceState& State() {
    static DeviceState state;
    return state;
}

// Shared per-vertex buffer for meshes drawn on the main thread.
std::vector<ClipVertex>& ClipBuffer() {
    // DrawMesh and DrawScreenTriangles both fill this one buffer, and it keeps its capacity
    // between draws. Its contents last only until the next draw, so nobody may hold on to them.
    static std::vector<ClipVertex> vertices;
    return vertices;
}

// Pixel-centre texture coordinates of the columns of a target `width` wide (main thread only).
const float* ColumnCentres(int width) {
    // Holds the table of one width at a time; a call with another width rewrites it and may move
    // it, so a returned pointer must not be kept past that. Width 4 gives 0.125, 0.375, 0.625 and
    // 0.875.
    static std::vector<float> columnU;
    if (static_cast<int>(columnU.size()) != width) {
        columnU.resize(static_cast<std::size_t>(width));
        for (int x = 0; x < width; ++x)
            columnU[static_cast<std::size_t>(x)] = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
    }
    return columnU.data();
}

// White vertex colours for at least `count` pixels (main thread only).
const Color* WhiteColours(int count) {
    static std::vector<Color> white;
    // Only grows: a narrower target uses the front of the longer array. Growing can move the
    // storage, which ends the life of pointers handed out earlier.
    if (static_cast<int>(white.size()) < count) white.assign(static_cast<std::size_t>(count), Color::white());
    return white.data();
}

// Shares a same-size source, or scales it with bilinear filtering.
void CopyScaled(const Texture& source, RenderTexture& target) {
    // When the texels can be shared there is nothing to resample, so the bands below run only if
    // sharing was refused.
    if (target.ShareFrom(source)) return;
    const int width = target.Width(), height = target.Height();
    Color32* base = target.DataForOverwrite();  // detached here, before the bands write it
    const int bands = (height + kBlitBandRows - 1) / kBlitBandRows;
    // Bands write separate rows of base and only read the source, so they need no locking between
    // them.
    Graphics::Workers().Run(bands, [&](int band) {
        const int y1 = std::min(height, (band + 1) * kBlitBandRows);
        for (int y = band * kBlitBandRows; y < y1; ++y) {
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
            Color32* row = base + static_cast<std::size_t>(y) * width;
            for (int x = 0; x < width; ++x)
                row[x] = ToColor32(source.SampleBilinear((static_cast<float>(x) + 0.5f) / static_cast<float>(width), v));
        }
    });
}

// Runs the pass's kernel over `rect` of a width x height target in parallel bands of rows;
// emit(y, out) receives each row's rect.Width() kernel results.
template <typename Emit>
void RunKernel(const ShaderPass& pass, const KernelContext& context, const PixelRect& rect, int width, int height,
               const Emit& emit) {
    // Both tables are fetched before the bands start, because filling them belongs to the main
    // thread; the workers only read them.
    const float* columnU = ColumnCentres(width);
    const Color* white = WhiteColours(width);
    const int count = rect.Width();
    const int bands = (rect.Height() + kBlitBandRows - 1) / kBlitBandRows;
    Graphics::Workers().Run(bands, [&](int band) {
        // Scratch belongs to the thread, not to the band, so bands running at the same time cannot
        // overwrite each other's v and out arrays.
        SpanScratch& scratch = SpanScratch::ForThisThread();
        scratch.Reserve(count);
        // Bands count from the rectangle's first row, not from row 0. Rows 10 to 50 (end excluded)
        // make three bands: 10 to 26, 26 to 42 and 42 to 50.
        const int y0 = rect.y0 + band * kBlitBandRows;
        const int y1 = std::min(rect.y1, y0 + kBlitBandRows);
        for (int y = y0; y < y1; ++y) {
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
            // The kernel takes one v per pixel, but v is constant along a row, so the row's value
            // is repeated count times.
            std::fill(scratch.v.begin(), scratch.v.begin() + count, v);
            FragmentSpan span;
            span.x = rect.x0;
            span.y = y;
            span.count = count;
            // The table is indexed by target column, so a span that starts inside the target skips
            // to its own columns: x0 = 100 in a width of 400 starts at u = 100.5 / 400 = 0.25125.
            // A pixel therefore gets the same u whether the whole row or only the rectangle is
            // run.
            span.u = columnU + rect.x0;
            span.v = scratch.v.data();
            span.color = white;
            span.out = scratch.out.data();
            pass.kernel(context, span);
            // Called on the thread that runs the band, so emit may write only what belongs to row
            // y. It must use up the results at once, since the next row reuses the same out array.
            emit(y, span.out);
        }
    });
}

// A region Blit: the kernel's results inside `rect`, the source's texels elsewhere.
void BlitRegion(const Texture& source, RenderTexture& target, const ShaderPass& pass, const KernelContext& context,
                const PixelRect& rect) {
    // No pixel is touched by the kernel, so the result is simply the source's picture.
    if (rect.IsEmpty()) {
        target.ShareFrom(source);
        return;
    }
    // The results wait here because the kernel may still be reading the target's texels as its
    // source; writing them straight into the target would feed new pixels to later rows. The block
    // keeps its capacity from call to call.
    static std::vector<Color32> block;  // main thread only
    block.resize(static_cast<std::size_t>(rect.Width()) * rect.Height());
    Color32* rows = block.data();
    const int count = rect.Width();
    RunKernel(pass, context, rect, target.Width(), target.Height(), [&](int y, const Color* out) {
        // The block is packed to the rectangle's width and starts at its first row: for a
        // rectangle 30 wide starting at row 10, row 12 begins at element 60.
        Color32* row = rows + static_cast<std::size_t>(y - rect.y0) * count;
        for (int i = 0; i < count; ++i) row[i] = PackColor(out[i]);
    });
    target.TakeWithRegion(source, rect, rows);
}

}  // namespace

// ---- Copies --------------------------------------------------------------------------------

// Plain copy; a missing or empty source leaves the target as it is.
void Graphics::Blit(const Texture* source, RenderTexture* dest) {
    RenderTexture& target = dest != nullptr ? *dest : Screen();
    // Comes before the source is checked, so the target has storage even when there is nothing to
    // copy.
    target.EnsureCreated();
    if (source == nullptr || !source->HasPixels() || source == &target) return;
    CopyScaled(*source, target);
}

// Row bands of memcpy into storage dest owns alone (reused from frame to frame).
void Graphics::CopyTexels(const Texture& source, RenderTexture& dest) {
    dest.EnsureCreated();
    if (!source.HasPixels() || &source == &dest) return;
    const int width = dest.Width(), height = dest.Height();
    if (source.Width() != width || source.Height() != height) {
        CopyScaled(source, dest);
        return;
    }
    const Color32* from = source.Data();
    // Deliberately not ShareFrom, which the scaled path tries first: shared texels would have to
    // be detached at the next draw over dest.
    Color32* to = dest.DataForOverwrite();
    if (from == nullptr || to == nullptr) return;
    const int bands = (height + kBlitBandRows - 1) / kBlitBandRows;
    Workers().Run(bands, [&](int band) {
        const int y0 = band * kBlitBandRows, y1 = std::min(height, y0 + kBlitBandRows);
        const std::size_t offset = static_cast<std::size_t>(y0) * width;
        // Rows lie one after another without gaps, so a whole band is a single memcpy. At width
        // 100, band 2 starts at row 32, texel 3200.
        std::memcpy(to + offset, from + offset, static_cast<std::size_t>(y1 - y0) * width * sizeof(Color32));
    });
}

// Each band's rows and spans copied by one worker; the copy is not reported as damage (it
// puts back what the region's writers covered).
void Graphics::CopyTexelsWithin(const Texture& source, RenderTexture& dest, const DamageBands& region) {
    dest.EnsureCreated();
    if (!source.HasPixels() || &source == &dest) return;
    const int width = dest.Width(), height = dest.Height();
    // The region's rows and columns are used directly as offsets into both textures, so they mean
    // something only when all three sizes agree.
    if (source.Width() != width || source.Height() != height || region.All() || region.Width() != width ||
        region.Height() != height) {
        CopyTexels(source, dest);
        return;
    }
    // Nothing was covered, so dest is left before its storage is even asked for.
    if (region.IsEmpty()) return;
    const Color32* from = source.Data();
    // Not DataForOverwrite as in CopyTexels: the texels outside the spans are not rewritten here
    // and must keep their values.
    Color32* to = dest.DataForDrawing();
    if (from == nullptr || to == nullptr) return;
    Workers().Run(region.BandCount(), [&](int index) {
        const DamageBands::Band& band = region.BandAt(index);
        for (int i = 0; i < band.count; ++i) {
            // A span holds for every row of its band and excludes x1: columns 20 to 50 over rows
            // 16 to 32 become 16 copies of 30 texels.
            const DamageBands::Span& span = band.spans[i];
            const std::size_t bytes = static_cast<std::size_t>(span.x1 - span.x0) * sizeof(Color32);
            for (int y = band.y0; y < band.y1; ++y) {
                const std::size_t at = static_cast<std::size_t>(y) * width + span.x0;
                std::memcpy(to + at, from + at, bytes);
            }
        }
    });
}

// Every destination pixel through the pass's kernel, in parallel bands of rows; a pass that
// declares its bounds runs only inside them.
void Graphics::Blit(Texture* source, RenderTexture* dest, Material* material, int pass) {
    if (material == nullptr) {
        Blit(source, dest);
        return;
    }
    RenderTexture& target = dest != nullptr ? *dest : Screen();
    target.EnsureCreated();
    const Shader* shader = material->GetShader();
    const ShaderPass* shaderPass = shader != nullptr ? shader->Pass(pass) : nullptr;
    // Without a shader, a pass or a kernel the target's picture stays as it was; there is no
    // fallback to a plain copy.
    if (shaderPass == nullptr || shaderPass->kernel == nullptr) return;
    const int width = target.Width(), height = target.Height();

    // Declared bounds: the kernel's results are computed aside, so source and target may be
    // the same texture without a copy.
    if (shaderPass->bounds != nullptr && shaderPass->blend == BlendMode::Opaque && source != nullptr &&
        source->HasPixels() && source->Width() == width && source->Height() == height) {
        // Bound before the context is built, because the bounds function works from that context.
        material->SetMainTexture(source);
        const KernelContext context(material, nullptr);
        // Clipping keeps the rectangle inside the target, which RunKernel relies on when it
        // offsets into the column table and BlitRegion when it sizes its block.
        const PixelRect rect = shaderPass->bounds(context, width, height).ClippedTo(width, height);
        // A rectangle that covers the whole target would gain nothing from the detour through the
        // block, so it falls through to the full path.
        if (rect.Width() < width || rect.Height() < height) {
            BlitRegion(*source, target, *shaderPass, context, rect);
            return;
        }
    }

    // Reading and writing the same pixels needs a copy of the source first.
    RenderTexture* copy = nullptr;
    Texture* bound = source;
    if (source == &target) {
        copy = RenderTexture::GetTemporary(width, height);
        // Sharing takes no texel copy. The temporary goes on holding the old picture after the
        // target gets storage of its own below.
        copy->ShareFrom(target);
        bound = copy;
    }
    material->SetMainTexture(bound);
    const KernelContext context(material, nullptr);
    // Other blend modes combine the kernel's results with what the target already holds, so only
    // an opaque pass may discard the old texels.
    const BlendMode blend = shaderPass->blend;
    // Detached here, before the bands write it; an opaque pass overwrites every texel.
    Color32* base = blend == BlendMode::Opaque ? target.DataForOverwrite() : target.Data();
    RunKernel(*shaderPass, context, PixelRect::Whole(width, height), width, height, [&](int y, const Color* out) {
        WriteSpan(base + static_cast<std::size_t>(y) * width, out, width, blend);
    });
    if (copy != nullptr) {
        // The temporary goes back to the pool and may be handed out again, so the material must
        // not stay bound to it. Afterwards source is the main texture, as on the bounded path.
        material->SetMainTexture(source);
        RenderTexture::ReleaseTemporary(copy);
    }
}

// ---- Render target -------------------------------------------------------------------------

RenderTexture* Graphics::ActiveTarget() {
    RenderTexture* active = RenderTexture::Active();
    return active != nullptr ? active : &Screen();
}

void Graphics::SetRenderTarget(RenderTexture* target) { RenderTexture::SetActive(target); }

void Graphics::ClearRenderTarget(bool clearDepth, bool clearColor, Color color, float depth) {
    ActiveTarget()->Clear(clearDepth, clearColor, color, depth);
}

// ---- Screen --------------------------------------------------------------------------------

// Made on first use at 1280 x 720 until the backend says otherwise.
RenderTexture& Graphics::Screen() {
    DeviceState& state = State();
    // Made on demand so that drawing or a size query may come before the backend has set a size.
    if (!state.screen) {
        state.screen = std::make_unique<RenderTexture>(1280, 720, 24);
        state.screen->SetName("Screen");
        state.screen->Create();
    }
    return *state.screen;
}

void Graphics::SetScreenSize(int width, int height) {
    // A zero or negative size is ignored and the present screen stays in use.
    if (width <= 0 || height <= 0) return;
    RenderTexture& screen = Screen();
    if (screen.Width() == width && screen.Height() == height) return;
    // The same RenderTexture object is resized, so references returned by Screen() remain valid
    // across a size change.
    screen.Release();
    screen.SetSize(width, height);
    screen.Create();
}

// Asking for the size creates the screen if there is none yet, and then answers 1280.
int Graphics::ScreenWidth() { return Screen().Width(); }
int Graphics::ScreenHeight() { return Screen().Height(); }

// ---- Immediate drawing ---------------------------------------------------------------------

void Graphics::SetCurrentPass(const Material* material, int pass) {
    // Only the pointer and the index are stored. Whether the pass exists is checked when DrawMesh
    // looks it up.
    State().currentMaterial = material;
    State().currentPass = pass;
}

void Graphics::SetViewProjection(const Matrix4x4& view, const Matrix4x4& projection) {
    State().view = view;
    State().projection = projection;
}

const Matrix4x4& Graphics::ViewMatrix() { return State().view; }
const Matrix4x4& Graphics::ProjectionMatrix() { return State().projection; }

// Through the pass chosen by Material::SetPass, with the current camera matrices.
void Graphics::DrawMeshNow(const Mesh& mesh, const Matrix4x4& model, int subMesh) {
    const DeviceState& state = State();
    const Material* material = state.currentMaterial;
    if (material == nullptr || !material->IsAlive()) return;
    RenderTexture& target = *ActiveTarget();
    target.EnsureCreated();
    const Viewport viewport{0, 0, target.Width(), target.Height()};
    // The product applies from right to left: model, then view, then projection. Immediate drawing
    // has no property overrides, hence the null.
    DrawMesh(target, viewport, mesh, subMesh, state.projection * state.view * model, *material, nullptr, state.currentPass);
}

// Transforms the vertices to clip space and rasterizes one sub-mesh.
void Graphics::DrawMesh(RenderTexture& target, const Viewport& viewport, const Mesh& mesh, int subMesh,
                        const Matrix4x4& mvp, const Material& material, const MaterialPropertyBlock* overrides,
                        int pass) {
    const Shader* shader = material.GetShader();
    const ShaderPass* shaderPass = shader != nullptr ? shader->Pass(pass) : nullptr;
    if (shaderPass == nullptr || subMesh < 0 || subMesh >= mesh.SubMeshCount()) return;
    const std::vector<int>& indices = mesh.GetTriangles(subMesh);
    if (indices.empty()) return;
    const std::vector<Vector3>& positions = mesh.Vertices();
    const std::vector<Vector2>& uv = mesh.Uv();
    const std::vector<Color>& colors = mesh.Colors();
    // An array counts only if it has exactly one entry per vertex. A mesh with 4 positions and 3
    // texture coordinates gets (0, 0) for all four, so uv[i] is never read past its end.
    const bool hasUv = uv.size() == positions.size();
    const bool hasColors = colors.size() == positions.size();
    std::vector<ClipVertex>& clip = ClipBuffer();
    // The loop sets every field of every entry, so nothing from an earlier draw remains. All
    // vertices are transformed, not just those of this sub-mesh, because its indices refer to the
    // mesh's whole vertex list.
    clip.resize(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // The w of 1 makes the translation part of the matrix count.
        clip[i].position = mvp * Vector4(positions[i], 1.0f);
        clip[i].u = hasUv ? uv[i].x : 0.0f;
        clip[i].v = hasUv ? uv[i].y : 0.0f;
        clip[i].color = hasColors ? colors[i] : Color::white();
    }
    const KernelContext context(&material, overrides);
    Rasterizer::DrawTriangles(target, viewport, *shaderPass, context, clip.data(), static_cast<int>(clip.size()),
                              indices.data(), static_cast<int>(indices.size()));
}

// Pixel positions become clip space through the target's size.
void Graphics::DrawScreenTriangles(const ScreenVertex2D* vertices, int vertexCount, const int* indices,
                                   int indexCount, Texture* texture, const Material* material) {
    static Material* uiMaterial = nullptr;
    const Material* drawWith = material;
    if (drawWith == nullptr) {
        if (uiMaterial == nullptr) {
            // If the shader is not found nothing is drawn and uiMaterial stays null, so the next
            // call looks again.
            Shader* shader = Shader::Find("UI/Default");
            if (shader == nullptr) return;
            uiMaterial = new Material(shader);  // lives for the whole run
        }
        // Set on every call, because all draws without a material share this one. When the caller
        // passes a material, the texture argument is not used.
        uiMaterial->SetMainTexture(texture);
        drawWith = uiMaterial;
    }
    const Shader* shader = drawWith->GetShader();
    const ShaderPass* pass = shader != nullptr ? shader->Pass(0) : nullptr;
    if (pass == nullptr || vertices == nullptr || vertexCount <= 0) return;
    RenderTexture& target = *ActiveTarget();
    target.EnsureCreated();
    // Maps pixels 0 to width onto clip -1 to 1. At width 800, sx is 0.0025, so x = 200 lands at
    // -0.5 and x = 800 at 1. The size is that of the active target, which need not be the
    // screen's.
    const float sx = 2.0f / static_cast<float>(target.Width()), sy = 2.0f / static_cast<float>(target.Height());
    std::vector<ClipVertex>& clip = ClipBuffer();
    clip.resize(static_cast<std::size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const ScreenVertex2D& v = vertices[i];
        // With w = 1 the perspective division changes nothing.
        clip[static_cast<std::size_t>(i)].position = Vector4(v.position.x * sx - 1.0f, v.position.y * sy - 1.0f, 0.0f, 1.0f);
        clip[static_cast<std::size_t>(i)].u = v.uv.x;
        clip[static_cast<std::size_t>(i)].v = v.uv.y;
        clip[static_cast<std::size_t>(i)].color = v.color;
    }
    const KernelContext context(drawWith, nullptr);
    const Viewport viewport{0, 0, target.Width(), target.Height()};
    Rasterizer::DrawTriangles(target, viewport, *pass, context, clip.data(), vertexCount, indices, indexCount);
}

// Two triangles covering the rectangle.
void Graphics::DrawTexture(const Rect& screenRect, Texture* texture, const Rect& uv, Color color, const Material* material) {
    const float x0 = screenRect.XMin(), x1 = screenRect.XMax(), y0 = screenRect.YMin(), y1 = screenRect.YMax();
    // The rectangle gives an origin and a size: x 0.5 with width 0.5 runs from 0.5 to 1, the right
    // half of the texture.
    const float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
    // Corners go bottom-left, top-left, top-right, bottom-right, and the two triangles share the
    // diagonal from corner 0 to corner 2.
    const ScreenVertex2D quad[4] = {
        {{x0, y0}, {u0, v0}, color}, {{x0, y1}, {u0, v1}, color}, {{x1, y1}, {u1, v1}, color}, {{x1, y0}, {u1, v0}, color}};
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    DrawScreenTriangles(quad, 4, indices, 6, texture, material);
}

// ---- Threads -------------------------------------------------------------------------------

void Graphics::SetThreadCount(int count) {
    count = count < 1 ? 1 : count;
    DeviceState& state = State();
    // An unchanged count keeps the pool, so repeated calls do not restart threads.
    if (state.workers && state.workers->ThreadCount() == count) return;
    // The new pool is built before the old one is destroyed, so both exist for a moment. This must
    // not run while bands are in progress.
    state.workers = std::make_unique<WorkerPool>(count);
}

int Graphics::ThreadCount() { return Workers().ThreadCount(); }

std::unique_ptr<WorkerPool> Graphics::ExchangeWorkers(std::unique_ptr<WorkerPool> pool) {
    // Null is replaced by a one-thread pool, so the device has a pool after every exchange.
    if (!pool) pool = std::make_unique<WorkerPool>(1);
    State().workers.swap(pool);
    // After the swap this holds the former pool, or null if none had been made yet. Handing that
    // null back later is fine: it becomes a one-thread pool.
    return pool;
}

WorkerPool& Graphics::Workers() {
    DeviceState& state = State();
    if (!state.workers) state.workers = std::make_unique<WorkerPool>(1);
    return *state.workers;
}

}  // namespace engine
