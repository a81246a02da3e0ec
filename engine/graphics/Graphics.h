// Graphics: the CPU graphics device's entry points: copies (Blit), the screen's frame buffer,
// immediate mesh drawing, screen-space triangles for interfaces, and the worker pool.
//
// The screen is a render texture with a depth buffer that the backend presents; its size is
// set by the backend (SetScreenSize). Drawing goes to the active render target
// (RenderTexture::Active), or to the screen when none is active. The worker pool starts with
// one thread (everything inline); the game raises it with SetThreadCount.
#pragma once

#include <memory>

#include "engine/graphics/Rasterizer.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class DamageBands;
class Material;
class MaterialPropertyBlock;
class Mesh;
class RenderTexture;
class Texture;
class WorkerPool;

// A vertex of a screen-space triangle: pixel position in the target (origin bottom-left).
struct ScreenVertex2D {
    Vector2 position;              // pixels
    Vector2 uv;                    // texture coordinates
    Color color = Color::white();  // vertex colour
};

class Graphics {
public:
    // ---- Copies ----------------------------------------------------------------------------

    // Scaled, bilinear copy of source into dest (null dest: the screen). At the same size dest
    // shares source's texels (copy-on-write, see Texture) instead of copying them.
    static void Blit(const Texture* source, RenderTexture* dest);
    // Copies source's texels into dest's own storage (same size; otherwise a scaled Blit), in
    // parallel row bands. Dest keeps exclusive texels, so drawing over it later copies nothing:
    // for a picture restored under every frame.
    static void CopyTexels(const Texture& source, RenderTexture& dest);
    // Copies source's texels inside `region` (a record of dest's size) into dest's own storage,
    // band by band in parallel; dest's other texels stay. A region of another size, or one that
    // counts everything, copies everything (CopyTexels). Sizes of source and dest must match;
    // otherwise it is a scaled Blit. Dest's damage record is left as it was.
    static void CopyTexelsWithin(const Texture& source, RenderTexture& dest, const DamageBands& region);
    // Runs `pass` of material's shader over every pixel of dest, with source bound as "_MainTex"
    // on the material. Source and dest may be the same texture. A pass that declares its bounds
    // (ShaderPass::bounds) runs only inside them and dest takes source's texels elsewhere: when
    // nothing but source (and dest) holds those texels, dest takes them over and changes only
    // the rectangle, and source keeps its old texels of the rectangle aside, so a stroke costs
    // O(brush). The snow canvas's "temporary = copy of painting; painting = temporary through
    // the brush; return the temporary" is such a sequence.
    static void Blit(Texture* source, RenderTexture* dest, Material* material, int pass = 0);

    // ---- Render target ---------------------------------------------------------------------

    static RenderTexture* ActiveTarget();                         // the active target or the screen
    static void SetRenderTarget(RenderTexture* target);           // null: the screen
    // Clears the active target (colour and/or depth).
    static void ClearRenderTarget(bool clearDepth, bool clearColor, Color color, float depth = 1.0f);

    // ---- Screen ----------------------------------------------------------------------------

    static RenderTexture& Screen();                               // the frame buffer
    static void SetScreenSize(int width, int height);             // reallocates when it changes
    static int ScreenWidth();
    static int ScreenHeight();

    // ---- Immediate drawing -----------------------------------------------------------------

    // Remembers the material and pass for DrawMeshNow (Material::SetPass calls this).
    static void SetCurrentPass(const Material* material, int pass);
    // The camera matrices immediate drawing uses (a rendering camera sets them).
    static void SetViewProjection(const Matrix4x4& view, const Matrix4x4& projection);
    static const Matrix4x4& ViewMatrix();
    static const Matrix4x4& ProjectionMatrix();
    // Draws sub-mesh `subMesh` of mesh with the model matrix through the current pass, into
    // the active target, now.
    static void DrawMeshNow(const Mesh& mesh, const Matrix4x4& model, int subMesh = 0);
    // Draws a mesh with explicit state into target within viewport (what cameras use).
    static void DrawMesh(RenderTexture& target, const Viewport& viewport, const Mesh& mesh, int subMesh,
                         const Matrix4x4& modelViewProjection, const Material& material,
                         const MaterialPropertyBlock* overrides, int pass = 0);
    // Draws triangles given in target pixels through material's pass (the "UI/Default" shader
    // when material is null, with texture as "_MainTex").
    static void DrawScreenTriangles(const ScreenVertex2D* vertices, int vertexCount, const int* indices,
                                    int indexCount, Texture* texture, const Material* material = nullptr);
    // A textured, tinted rectangle in target pixels; uv is the part of the texture shown.
    static void DrawTexture(const Rect& screenRect, Texture* texture, const Rect& uv, Color color,
                            const Material* material = nullptr);

    // ---- Threads ---------------------------------------------------------------------------

    static void SetThreadCount(int count);                        // 1 or more; recreates the pool
    static int ThreadCount();
    static WorkerPool& Workers();                                 // the pool bands run on
    // Puts `pool` in place of the current pool (not during a draw) and hands the old one back:
    // a benchmark keeps two pools alive and alternates them frame by frame.
    static std::unique_ptr<WorkerPool> ExchangeWorkers(std::unique_ptr<WorkerPool> pool);
};

}  // namespace engine
