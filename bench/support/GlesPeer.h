// GlesPeer: the benchmark frames (PeerFrame) drawn by OpenGL ES 2 on Mesa's CPU driver,
// llvmpipe, into an RGBA8 framebuffer object on an EGL context, read back after every frame.
//
// Construction forces the software driver (LIBGL_ALWAYS_SOFTWARE=1, GALLIUM_DRIVER=llvmpipe)
// and sets LP_NUM_THREADS to the thread count before EGL starts. It takes the surfaceless
// platform (EGL_PLATFORM_SURFACELESS_MESA through eglGetPlatformDisplayEXT), or else the
// default display with a 1 x 1 pbuffer, and refuses a GL_RENDERER that does not name llvmpipe.
// Every failure throws std::runtime_error naming the call and the EGL or GL error. The
// destructor terminates the display, so the next peer starts llvmpipe anew with its own
// thread count; keep one peer at a time.
//
// Prepare uploads each draw's texture (same texels, filter and wrap) and buffers once; Draw
// replaces the vertices of the draws that change every frame, clears, draws with the same
// blending and depth state, and reads the frame back with glReadPixels.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "bench/support/PeerFrame.h"

namespace bench {

class GlesPeer {
public:
    // A width x height target drawn by `threads` llvmpipe threads; throws when it cannot start.
    GlesPeer(int width, int height, int threads);
    ~GlesPeer();
    GlesPeer(const GlesPeer&) = delete;
    GlesPeer& operator=(const GlesPeer&) = delete;

    const std::string& RendererName() const { return renderer; }       // GL_RENDERER
    static int RunningRasterizerThreads();                               // llvmpipe's threads now

    // Uploads the textures and buffers of frame's draws (before the first Draw).
    void Prepare(const PeerFrame& frame);
    // Draws frame (its changing draws uploaded again) and reads it back into Pixels().
    void Draw(const PeerFrame& frame);
    // The last frame read back: RGBA bytes, rows bottom first.
    const std::vector<std::uint8_t>& Pixels() const { return pixels; }

private:
    // GL objects of one draw.
    struct DrawBuffers {
        unsigned vertices = 0;                   // vertex buffer
        unsigned indices = 0;                    // index buffer (indexed draws)
        int indexCount = 0;                      // indices drawn
    };

    void StartDisplay();                         // EGL display, context, current
    void Release();                              // GL objects, context, display
    void MakeTarget();                           // the framebuffer object
    void MakePrograms();                         // textured and untextured programs
    unsigned TextureFor(const engine::Texture* texture);  // the uploaded one, or white
    void UploadVertices(const PeerDraw& draw, DrawBuffers& buffers);
    void EnsureQuadIndices(int quads);           // 0-1-2, 0-2-3 for every quad
    void CheckGl(const char* what) const;        // throws on a pending GL error

    int width, height;                           // target size
    std::string renderer;                        // GL_RENDERER
    void* display = nullptr;                     // EGLDisplay
    void* context = nullptr;                     // EGLContext
    void* pbuffer = nullptr;                     // EGLSurface of the fallback, or null
    unsigned framebuffer = 0, colour = 0, depth = 0;
    unsigned texturedProgram = 0, plainProgram = 0;
    int texturedTint = -1, plainTint = -1;       // "tint" uniform locations
    unsigned white = 0;                          // 1 x 1 white texture
    std::map<const engine::Texture*, unsigned> textures;  // engine texture -> GL
    std::vector<DrawBuffers> buffers;            // one per draw of the frame
    unsigned quadIndices = 0;                    // shared by every quad draw
    int quadIndexCapacity = 0;                   // quads it holds
    std::vector<std::uint8_t> pixels;            // the frame read back
};

}  // namespace bench
