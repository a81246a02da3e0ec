// PeerScene: building the benchmark scenes, emitting their particles each frame, and writing
// the frame the camera draws as clip-space draws for another renderer.
#include "bench/support/PeerScenes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"

namespace bench {

using namespace engine;

namespace {

constexpr int kArchParticles = 2000;    // the stream's particles per frame
constexpr int kGroundParticles = 300;   // the tilted frame's particles
constexpr int kGroundTexture = 1024;    // the ground texture's side

// A small deterministic generator, so the scenes are the same in every run.
class SceneRandom {
public:
    explicit SceneRandom(std::uint32_t seed) : state(seed) {}
    // 0..1
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
    }
    float Between(float lo, float hi) { return lo + (hi - lo) * Next(); }

private:
    std::uint32_t state;
};

// A hash of a lattice point to 0..1.
float LatticeValue(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) * (1.0f / 65535.0f);
}

// Smooth value noise over cells of `cell` texels, wrapping every `period` texels.
float ValueNoise(int x, int y, int cell, int period, std::uint32_t seed) {
    const int cells = period / cell;
    const int cx = x / cell, cy = y / cell;
    float fx = static_cast<float>(x % cell) / static_cast<float>(cell);
    float fy = static_cast<float>(y % cell) / static_cast<float>(cell);
    fx = fx * fx * (3.0f - 2.0f * fx);
    fy = fy * fy * (3.0f - 2.0f * fy);
    const float a = LatticeValue(cx % cells, cy % cells, seed), b = LatticeValue((cx + 1) % cells, cy % cells, seed);
    const float c = LatticeValue(cx % cells, (cy + 1) % cells, seed);
    const float d = LatticeValue((cx + 1) % cells, (cy + 1) % cells, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Trampled snow: broad drifts, finer grain, a little per-texel sparkle and a few tracks, so
// that every texel differs from its neighbours and bilinear filtering has work everywhere.
void FillGround(Texture2D& texture) {
    const int side = texture.Width();
    std::vector<Color32> pixels(static_cast<std::size_t>(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float drift = ValueNoise(x, y, 128, side, 11u), grain = ValueNoise(x, y, 16, side, 23u);
            const float sparkle = LatticeValue(x, y, 37u);
            float light = 0.62f + 0.22f * drift + 0.10f * grain + 0.06f * sparkle;
            const bool track = (x + y / 3) % 256 < 6 || (y + x / 5) % 384 < 4;
            if (track) light *= 0.78f;
            const auto level = [](float value) {
                return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f);
            };
            pixels[static_cast<std::size_t>(y) * side + x] =
                Color32(level(light * 0.93f), level(light * 0.96f), level(light), 255);
        }
    texture.SetPixels32(pixels);
}

// A 256 x 256 checker.
void FillChecker(Texture2D& texture) {
    std::vector<Color32> pixels(256 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            pixels[static_cast<std::size_t>(y) * 256 + x] = ((x / 16 + y / 16) % 2) ? Color32(230, 235, 245, 255) : Color32(90, 100, 120, 255);
    texture.SetPixels32(pixels);
}

// A soft round dot, as the stream's particles are drawn with.
void FillDot(Texture2D& texture) {
    std::vector<Color32> pixels;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float dx = (static_cast<float>(x) - 15.5f) / 16.0f, dy = (static_cast<float>(y) - 15.5f) / 16.0f;
            const float a = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
            pixels.emplace_back(255, 255, 255, static_cast<std::uint8_t>(a * 255.0f));
        }
    texture.SetPixels32(pixels);
}

int MaskId() {
    static const int id = Shader::PropertyToID("_DrawMaskTex");
    return id;
}

PeerVertex ToPeerVertex(const Vector4& clip, float u, float v, const Color& color) {
    return {clip.x, clip.y, clip.z, clip.w, u, v, color.r, color.g, color.b, color.a};
}

// The state a material's first pass draws with.
void TakePassState(const Material& material, PeerDraw& draw) {
    const Shader* shader = material.GetShader();
    const ShaderPass* pass = shader != nullptr ? shader->Pass(0) : nullptr;
    if (pass != nullptr) {
        draw.blend = pass->blend;
        draw.depthTest = pass->depthTest;
        draw.depthWrite = pass->depthWrite;
    }
    draw.texture = material.MainTexture();
    draw.tint = material.GetColor();
}

}  // namespace

// ---- Construction --------------------------------------------------------------------------

PeerScene::PeerScene(PeerFrameKind frameKind, int width, int height, int threads, const PeerSceneOptions& options)
    : kind(frameKind) {
    Graphics::SetThreadCount(threads);
    target = std::make_unique<RenderTexture>(width, height, 24);
    SceneObject* eye = SceneObject::Create("eye");
    camera = eye->AddComponent<Camera>();
    camera->SetTargetTexture(target.get());
    camera->SetFieldOfView(60.0f);
    if (kind == PeerFrameKind::QuadAndParticles) {
        eye->transform()->SetPosition(Vector3(0, 0, -10));
        BuildQuadAndParticles(options);
    } else {
        BuildTiltedGround();
    }
}

PeerScene::~PeerScene() { Graphics::SetThreadCount(1); }

Material* PeerScene::NewMaterial(const std::string& shader) {
    materials.push_back(std::make_unique<Material>(Shader::Find(shader)));
    return materials.back().get();
}

Texture2D* PeerScene::NewTexture(int width, int height) {
    textures.push_back(std::make_unique<Texture2D>(width, height));
    return textures.back().get();
}

// The quad (wider than the view at distance 10) and the stream: 511 points of an arch that
// the particles are born on.
void PeerScene::BuildQuadAndParticles(const PeerSceneOptions& options) {
    Texture2D* checker = NewTexture(256, 256);
    FillChecker(*checker);
    surface = std::make_unique<Mesh>();
    surface->SetQuad(40.0f, 24.0f);
    Material* quadMaterial = NewMaterial(options.surfaceShader);
    quadMaterial->SetMainTexture(checker);
    mask = std::make_unique<RenderTexture>(512, 512);
    mask->Clear(false, true, Color(0.5f, 0, 0, 0));
    quadMaterial->SetTexture(MaskId(), mask.get());
    SceneObject* field = SceneObject::Create("field");
    field->AddComponent<MeshFilter>()->SetSharedMesh(surface.get());
    surfaceRenderer = field->AddComponent<MeshRenderer>();
    surfaceRenderer->SetSharedMaterial(quadMaterial);

    arch = std::make_unique<Mesh>();
    std::vector<Vector3> points;
    for (int i = 0; i <= 510; ++i) {
        const float t = static_cast<float>(i) / 510.0f;
        points.emplace_back(-4.0f + 8.0f * t, -3.0f + 4.0f * std::sin(t * 3.14159265f), -2.0f);
    }
    arch->SetVertices(points);
    Material* particleMaterial = NewMaterial("Particles/Alpha Blended");
    particleMaterial->SetColor(Color(1.0f, 0.85f, 0.3f, 0.6f));
    if (options.texturedParticles) {
        Texture2D* dot = NewTexture(32, 32);
        FillDot(*dot);
        particleMaterial->SetMainTexture(dot);
    }
    SceneObject* jet = SceneObject::Create("jet");
    particles = jet->AddComponent<ParticleSystem>();
    particles->SetSharedMaterial(particleMaterial);
    particles->Settings().playOnAwake = false;
    particles->Settings().maxParticles = kArchParticles;
    particles->Settings().shape = ParticleShape::MeshVertices;
    particles->SetShapeMesh(arch.get());
}

// The eye at the origin looking along +z. The ground's near edge lies just below the frame 3
// units away and is wider than the view; its far edge is 18 units away at 0.8 of the frame's
// half height: a quad tilted 55 degrees away from facing the eye, covering about 88 % of the
// frame. Its texture repeats so that the pixel at the centre covers one texel's area.
void PeerScene::BuildTiltedGround() {
    const float halfHeight = std::tan(30.0f * kDeg2Rad);
    const float nearDepth = 3.0f, farDepth = 18.0f;
    const float nearY = -1.2f * halfHeight * nearDepth, farY = 0.8f * halfHeight * farDepth;
    const float length = std::sqrt((farY - nearY) * (farY - nearY) + (farDepth - nearDepth) * (farDepth - nearDepth));
    const float tilt = std::atan2(farDepth - nearDepth, farY - nearY) / kDeg2Rad;
    const float width = 24.0f;
    const Vector3 centre(0.0f, 0.5f * (nearY + farY), 0.5f * (nearDepth + farDepth));

    SceneObject* ground = SceneObject::Create("ground");
    ground->transform()->SetPositionAndRotation(centre, Quaternion::Euler(tilt, 0.0f, 0.0f));
    surface = std::make_unique<Mesh>();
    surface->SetQuad(width, length);

    // One texel's area per pixel at the centre: a texel's side is the side of the square the
    // centre pixel covers on the ground, and one repeat of the texture is 1024 of them.
    const Vector3 normal = ground->transform()->Rotation() * Vector3(0.0f, 0.0f, -1.0f);
    const auto hit = [&](float sx, float sy) {
        const Ray ray = camera->ScreenPointToRay(Vector3(sx, sy, 0.0f));
        const float distance = Vector3::Dot(centre - ray.origin, normal) / Vector3::Dot(ray.direction, normal);
        return ray.GetPoint(distance);
    };
    const float cx = 0.5f * static_cast<float>(target->Width()), cy = 0.5f * static_cast<float>(target->Height());
    const Vector3 here = hit(cx, cy), right = hit(cx + 1.0f, cy), up = hit(cx, cy + 1.0f);
    const float pixelArea = Vector3::Cross(right - here, up - here).Magnitude();
    const float repeat = static_cast<float>(kGroundTexture) * std::sqrt(pixelArea);  // world units
    std::vector<Vector2> uv;
    for (const Vector3& corner : surface->Vertices()) uv.emplace_back(corner.x / repeat, corner.y / repeat);
    surface->SetUv(uv);

    Texture2D* snow = NewTexture(kGroundTexture, kGroundTexture);
    FillGround(*snow);
    Material* groundMaterial = NewMaterial("Unlit/Texture");
    groundMaterial->SetMainTexture(snow);
    ground->AddComponent<MeshFilter>()->SetSharedMesh(surface.get());
    surfaceRenderer = ground->AddComponent<MeshRenderer>();
    surfaceRenderer->SetSharedMaterial(groundMaterial);

    // Particles at fixed places over the frame, between the eye and the ground, each 8 to 16
    // pixels across at its depth.
    Texture2D* dot = NewTexture(32, 32);
    FillDot(*dot);
    Material* particleMaterial = NewMaterial("Particles/Alpha Blended");
    particleMaterial->SetMainTexture(dot);
    const Vector3 forward = camera->transform()->Forward();
    SceneRandom random(0x9e3779b9u);
    for (int i = 0; i < kGroundParticles; ++i) {
        const float sx = random.Between(0.0f, static_cast<float>(target->Width()));
        const float sy = random.Between(0.0f, static_cast<float>(target->Height()));
        const Ray ray = camera->ScreenPointToRay(Vector3(sx, sy, 0.0f));
        const float along = Vector3::Dot(ray.direction, normal);
        float groundDepth = farDepth;
        const float distance = along < 0.0f ? Vector3::Dot(centre - ray.origin, normal) / along : -1.0f;
        if (distance > 0.0f) groundDepth = std::min(farDepth, distance * Vector3::Dot(ray.direction, forward));
        const float depth = groundDepth * random.Between(0.35f, 0.9f);
        const float pixels = random.Between(8.0f, 16.0f);
        spotPositions.push_back(camera->ScreenToWorldPoint(Vector3(sx, sy, depth)));
        spotSizes.push_back(pixels * 2.0f * depth * halfHeight / static_cast<float>(target->Height()));
        spotColors.emplace_back(random.Between(0.85f, 1.0f), random.Between(0.9f, 1.0f), 1.0f, random.Between(0.6f, 0.95f));
    }
    SceneObject* flakes = SceneObject::Create("flakes");
    particles = flakes->AddComponent<ParticleSystem>();
    particles->SetSharedMaterial(particleMaterial);
    particles->Settings().playOnAwake = false;
    particles->Settings().maxParticles = kGroundParticles;
    particles->Settings().shape = ParticleShape::Point;
}

// ---- Drawing by the engine -------------------------------------------------------------------

void PeerScene::EmitParticles() {
    particles->Clear();
    if (kind == PeerFrameKind::QuadAndParticles) EmitOnArch();
    else EmitOverGround();
}

// 2000 on the arch, spread a little sideways, sizes 0.2 to 0.3.
void PeerScene::EmitOnArch() {
    EmitParams params;
    params.applyShapeToPosition = true;
    for (int i = 0; i < kArchParticles; ++i) {
        params.position = Vector3(0.05f * static_cast<float>(i % 5), 0.0f, 0.0f);
        params.startSize = 0.2f + 0.0001f * static_cast<float>(i % 1000);
        particles->Emit(params, 1);
    }
}

void PeerScene::EmitOverGround() {
    EmitParams params;
    for (std::size_t i = 0; i < spotPositions.size(); ++i) {
        params.position = spotPositions[i];
        params.startSize = spotSizes[i];
        params.startColor = spotColors[i];
        particles->Emit(params, 1);
    }
}

void PeerScene::Render() { camera->Render(); }

// ---- Description for another renderer ----------------------------------------------------------

std::string PeerScene::Name() const {
    return kind == PeerFrameKind::QuadAndParticles ? "quad_and_particles" : "tilted_ground";
}

// The camera draws opaque renderers first, then transparent ones: the surface, the particles.
void PeerScene::Describe(PeerFrame& frame) const {
    frame.width = target->Width();
    frame.height = target->Height();
    frame.clearColor = camera->BackgroundColor();
    frame.draws.assign(2, PeerDraw{});
    DescribeMesh(frame.draws[0]);
    DescribeParticles(frame.draws[1]);
}

void PeerScene::UpdateDescription(PeerFrame& frame) const {
    for (PeerDraw& draw : frame.draws)
        if (draw.changesEveryFrame) DescribeParticles(draw);
}

// The surface mesh through the camera's view-projection and its transform, uv tiled as the
// material says. The unlit texture shader ignores vertex colours: they are white.
void PeerScene::DescribeMesh(PeerDraw& draw) const {
    const Material& material = *surfaceRenderer->SharedMaterial();
    TakePassState(material, draw);
    const Matrix4x4 mvp = camera->ProjectionMatrix() * camera->WorldToCameraMatrix() *
                          surfaceRenderer->transform()->LocalToWorldMatrix();
    const Vector2 scale = material.MainTextureScale(), offset = material.MainTextureOffset();
    const std::vector<Vector3>& positions = surface->Vertices();
    const std::vector<Vector2>& uv = surface->Uv();
    draw.vertices.clear();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Vector2 st = i < uv.size() ? uv[i] : Vector2();
        draw.vertices.push_back(ToPeerVertex(mvp * Vector4(positions[i], 1.0f), st.x * scale.x + offset.x,
                                             st.y * scale.y + offset.y, Color::white()));
    }
    draw.indices.clear();
    for (int index : surface->GetTriangles(0)) draw.indices.push_back(static_cast<std::uint16_t>(index));
}

// Camera-facing quads as the particle system builds them: the centre in view space, the
// corners half the size around it, projected; colour the particle's, uv 0..1 over the quad.
void PeerScene::DescribeParticles(PeerDraw& draw) const {
    TakePassState(*particles->SharedMaterial(), draw);
    draw.quads = true;
    draw.changesEveryFrame = true;
    const bool local = particles->Settings().simulationSpace == SimulationSpace::Local;
    const Matrix4x4 view = camera->WorldToCameraMatrix();
    const Matrix4x4 toView = local ? view * particles->transform()->LocalToWorldMatrix() : view;
    const Matrix4x4 projection = camera->ProjectionMatrix();
    static const float cornerX[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
    static const float cornerY[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
    static const float cornerU[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    static const float cornerV[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    const int count = particles->ParticleCount();
    draw.vertices.resize(static_cast<std::size_t>(count) * 4);
    for (int p = 0; p < count; ++p) {
        const Vector3 centre = toView.MultiplyPoint3x4(particles->ParticlePosition(p));
        const float half = 0.5f * particles->ParticleSize(p);
        const Color color = particles->ParticleColor(p);
        for (int k = 0; k < 4; ++k) {
            const Vector4 corner(centre.x + cornerX[k] * half, centre.y + cornerY[k] * half, centre.z, 1.0f);
            const Vector4 clip = projection * corner;
            draw.vertices[static_cast<std::size_t>(p) * 4 + static_cast<std::size_t>(k)] =
                ToPeerVertex(clip, cornerU[k], cornerV[k], color);
        }
    }
}

}  // namespace bench
