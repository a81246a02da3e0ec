// PeerScene: the scenes of the graphics benchmarks, built from the engine's scene objects (a
// camera into a render texture, a mesh renderer, a particle system), drawn by the engine and
// described frame by frame (PeerFrame) for another renderer to draw the same pixels.
//
// Two frames:
//  - QuadAndParticles: the camera clears, draws a textured quad wider than the view and 2000
//    alpha-blended particles on an arch, cleared and re-emitted every frame (the stream's load).
//    Options pick the quad's shader and whether the particles carry a soft dot texture; the
//    quad's material also holds "_DrawMaskTex", a 512 x 512 mask of red 0.5, for kernels
//    that darken the surface by it.
//  - TiltedGround: a ground quad tilted away from the eye, filling most of the frame, with a
//    1024 x 1024 bilinear texture tiled so that the frame's centre shows about one texel per
//    pixel, and 300 dot-textured alpha-blended particles of 8 to 16 pixels in front of it.
// The constructor owns a HeadlessRunner (a clean world for the scene and after it) and sets
// the graphics worker pool to the thread count; the destructor puts it back to one thread.
// Particles are never rotated, which the description relies on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bench/support/PeerFrame.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class Material;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class RenderTexture;
class Texture2D;
}  // namespace engine

namespace bench {

// Which frame a scene draws.
enum class PeerFrameKind {
    QuadAndParticles,  // full-screen textured quad and 2000 particles
    TiltedGround,      // perspective ground quad and 300 textured particles
};

// Choices for the QuadAndParticles frame.
struct PeerSceneOptions {
    std::string surfaceShader = "Unlit/Texture";  // the quad's shader
    bool texturedParticles = false;               // particles drawn with the soft dot
};

class PeerScene {
public:
    // A width x height scene of `kind` drawn by `threads` worker threads.
    PeerScene(PeerFrameKind kind, int width, int height, int threads, const PeerSceneOptions& options = {});
    ~PeerScene();
    PeerScene(const PeerScene&) = delete;
    PeerScene& operator=(const PeerScene&) = delete;

    // ---- Drawing by the engine -------------------------------------------------------------

    void EmitParticles();                                   // this frame's particles, anew
    void Render();                                          // the camera draws the frame
    const engine::RenderTexture& Target() const { return *target; }  // the frame drawn

    // ---- Description for another renderer --------------------------------------------------

    // The whole frame as the camera draws it now.
    void Describe(PeerFrame& frame) const;
    // Rebuilds the draws of `frame` (made by Describe) that change every frame.
    void UpdateDescription(PeerFrame& frame) const;
    // What the frame shows, for reports.
    std::string Name() const;

private:
    void BuildQuadAndParticles(const PeerSceneOptions& options);
    void BuildTiltedGround();
    void EmitOnArch();                                      // QuadAndParticles' 2000
    void EmitOverGround();                                  // TiltedGround's 300
    void DescribeMesh(PeerDraw& draw) const;                // the mesh renderer's draw
    void DescribeParticles(PeerDraw& draw) const;           // the particle system's draw
    engine::Material* NewMaterial(const std::string& shader);
    engine::Texture2D* NewTexture(int width, int height);

    engine::HeadlessRunner runner;                          // a clean world, first in, last out
    PeerFrameKind kind;                                     // which frame
    std::unique_ptr<engine::RenderTexture> target;          // the frame, with depth
    std::unique_ptr<engine::RenderTexture> mask;            // the surface kernels' mask
    std::vector<std::unique_ptr<engine::Texture2D>> textures;
    std::vector<std::unique_ptr<engine::Material>> materials;
    std::unique_ptr<engine::Mesh> surface;                  // the quad drawn
    std::unique_ptr<engine::Mesh> arch;                     // where the stream's particles are born
    engine::Camera* camera = nullptr;                       // the eye
    engine::MeshRenderer* surfaceRenderer = nullptr;        // draws `surface`
    engine::ParticleSystem* particles = nullptr;            // the particles
    std::vector<engine::Vector3> spotPositions;             // TiltedGround: each particle's place
    std::vector<float> spotSizes;                           // ... world size
    std::vector<engine::Color> spotColors;                  // ... colour
};

}  // namespace bench
