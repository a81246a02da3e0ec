// ParticleSystem: the particle pool, emission from shapes, simulation and quad drawing.
#include "engine/graphics/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Rasterizer.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/WorkerPool.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;  // world units per second squared
constexpr int kVertexChunk = 512;  // particles per chunk of vertex building on the worker pool

// The material drawn with when the renderer has none.
const Material& DefaultParticleMaterial() {
    static Material* material = new Material(Shader::Find("Particles/Alpha Blended"));  // lives for the run
    return *material;
}

}  // namespace

// ---- Curves --------------------------------------------------------------------------------

// Piecewise linear between keys; the end keys hold beyond the ends.
Color ParticleGradient::Evaluate(float t) const {
    if (keys.empty()) return Color::white();
    if (t <= keys.front().time) return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float f = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
            return Color::LerpUnclamped(keys[i - 1].color, keys[i].color, f);
        }
    }
    return keys.back().color;
}

float ParticleCurve::Evaluate(float t) const {
    if (keys.empty()) return 1.0f;
    if (t <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float f = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
            return keys[i - 1].value + (keys[i].value - keys[i - 1].value) * f;
        }
    }
    return keys.back().value;
}

// ---- Construction --------------------------------------------------------------------------

ParticleSystem::ParticleSystem() : random(0x5eed1234u) {}

// Copies the settings, not the live particles.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : CopyableComponent<ParticleSystem, Renderer>(other), settings(other.settings), shapeMesh(other.shapeMesh),
      random(other.random) {}

// Grows (or shrinks) every array to maxParticles; live particles beyond it are dropped.
void ParticleSystem::EnsureCapacity() {
    const int wanted = std::max(0, settings.maxParticles);
    if (wanted == capacity) return;
    const std::size_t n = static_cast<std::size_t>(wanted);
    for (auto* array : {&px, &py, &pz, &vx, &vy, &vz, &age, &lifetime, &size, &rotation, &spin}) array->resize(n);
    color.resize(n);
    capacity = wanted;
    count = std::min(count, capacity);
}

// ---- Playback ------------------------------------------------------------------------------

void ParticleSystem::Play() {
    paused = false;
    if (playing) return;
    playing = true;
    emitting = true;
    cycleTime = 0.0f;
    emitDebt = 0.0f;
    burstDone = false;
}

void ParticleSystem::Stop(ParticleStopBehavior behavior) {
    playing = false;
    emitting = false;
    paused = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Clear() { count = 0; }

// ---- Emission ------------------------------------------------------------------------------

float ParticleSystem::Draw01() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(random); }

float ParticleSystem::DrawRange(const MinMaxFloat& range) {
    if (range.min == range.max) return range.min;
    return range.min + (range.max - range.min) * Draw01();
}

// A birth point and direction of the shape, in the system's local space.
void ParticleSystem::ShapePoint(Vector3& position, Vector3& direction, float& alongShape) {
    alongShape = 0.0f;
    switch (settings.shape) {
        case ParticleShape::Point:
            position = Vector3();
            direction = Vector3(0.0f, 0.0f, 1.0f);
            return;
        case ParticleShape::Sphere: {
            Vector3 p;
            do {
                p = Vector3(Draw01() * 2.0f - 1.0f, Draw01() * 2.0f - 1.0f, Draw01() * 2.0f - 1.0f);
            } while (Vector3::Dot(p, p) > 1.0f);
            position = p * settings.radius;
            direction = p.Normalized();
            if (Vector3::Dot(direction, direction) == 0.0f) direction = Vector3(0.0f, 0.0f, 1.0f);
            return;
        }
        case ParticleShape::Cone: {
            const float r = std::sqrt(Draw01()), theta = Draw01() * 2.0f * kPi;
            const float x = r * std::cos(theta), y = r * std::sin(theta);
            position = Vector3(x * settings.radius, y * settings.radius, 0.0f);
            const float spread = std::tan(std::clamp(settings.angle, 0.0f, 89.0f) * kDeg2Rad);
            direction = Vector3(x * spread, y * spread, 1.0f).Normalized();
            return;
        }
        case ParticleShape::MeshVertices: {
            const Mesh* mesh = shapeMesh.Get();
            if (mesh == nullptr || mesh->VertexCount() == 0) {
                position = Vector3();
                direction = Vector3(0.0f, 0.0f, 1.0f);
                return;
            }
            const int n = mesh->VertexCount();
            const int index = std::min(n - 1, static_cast<int>(Draw01() * static_cast<float>(n)));
            position = mesh->Vertices()[static_cast<std::size_t>(index)];
            alongShape = n > 1 ? static_cast<float>(index) / static_cast<float>(n - 1) : 0.0f;
            const auto& normals = mesh->Normals();
            direction = normals.size() == static_cast<std::size_t>(n) ? normals[static_cast<std::size_t>(index)]
                                                                      : Vector3(0.0f, 0.0f, 1.0f);
            return;
        }
    }
}

// One new particle; a full pool takes no more.
void ParticleSystem::SpawnOne(const EmitParams* params) {
    if (count >= capacity) return;
    Vector3 position, direction;
    float alongShape = 0.0f;
    const bool needShape = params == nullptr || !params->position.has_value() || params->applyShapeToPosition ||
                           !params->velocity.has_value();
    if (needShape) ShapePoint(position, direction, alongShape);
    const bool bornOnShape = params == nullptr || !params->position.has_value() || params->applyShapeToPosition;
    const bool onMesh = bornOnShape && settings.shape == ParticleShape::MeshVertices;
    Vector3 velocity = direction * DrawRange(settings.startSpeed);
    if (settings.simulationSpace == SimulationSpace::World) {
        const Matrix4x4& toWorld = transform()->LocalToWorldMatrix();
        position = toWorld.MultiplyPoint3x4(position);
        velocity = toWorld.MultiplyVector(velocity);
    }
    if (params != nullptr && params->position.has_value())
        position = params->applyShapeToPosition ? position + *params->position : *params->position;
    if (params != nullptr && params->velocity.has_value()) velocity = *params->velocity;
    const std::size_t i = static_cast<std::size_t>(count++);
    px[i] = position.x;
    py[i] = position.y;
    pz[i] = position.z;
    vx[i] = velocity.x;
    vy[i] = velocity.y;
    vz[i] = velocity.z;
    age[i] = 0.0f;
    lifetime[i] = params != nullptr && params->startLifetime ? *params->startLifetime : DrawRange(settings.startLifetime);
    size[i] = params != nullptr && params->startSize ? *params->startSize : DrawRange(settings.startSize);
    rotation[i] = params != nullptr && params->rotation ? *params->rotation : DrawRange(settings.startRotation);
    spin[i] = DrawRange(settings.angularVelocity);
    if (params != nullptr && params->startColor) {
        color[i] = *params->startColor;
    } else if (!settings.startColorChoices.empty()) {
        const std::size_t n = settings.startColorChoices.size();
        color[i] = settings.startColorChoices[std::min(n - 1, static_cast<std::size_t>(Draw01() * static_cast<float>(n)))];
    } else {
        color[i] = settings.startColor;
    }
    if (onMesh && settings.colorAlongShapeEnabled) color[i] = color[i] * settings.colorAlongShape.Evaluate(alongShape);
    if (onMesh && settings.sizeAlongShapeEnabled) size[i] *= settings.sizeAlongShape.Evaluate(alongShape);
}

void ParticleSystem::Emit(int emitCount) {
    EnsureCapacity();
    for (int k = 0; k < emitCount && count < capacity; ++k) SpawnOne(nullptr);
}

void ParticleSystem::Emit(const EmitParams& params, int emitCount) {
    EnsureCapacity();
    for (int k = 0; k < emitCount && count < capacity; ++k) SpawnOne(&params);
}

// ---- Simulation ----------------------------------------------------------------------------

// The last live particle takes the dead one's place.
void ParticleSystem::Kill(int index) {
    const std::size_t i = static_cast<std::size_t>(index), last = static_cast<std::size_t>(--count);
    px[i] = px[last]; py[i] = py[last]; pz[i] = pz[last];
    vx[i] = vx[last]; vy[i] = vy[last]; vz[i] = vz[last];
    age[i] = age[last]; lifetime[i] = lifetime[last]; size[i] = size[last];
    rotation[i] = rotation[last]; spin[i] = spin[last]; color[i] = color[last];
}

// Ages and moves the living, then emits what the rate and burst owe.
void ParticleSystem::Simulate(float seconds) {
    EnsureCapacity();
    if (paused || seconds <= 0.0f) return;
    const float fall = kGravity * settings.gravityModifier * seconds;
    for (int i = 0; i < count;) {
        const std::size_t k = static_cast<std::size_t>(i);
        age[k] += seconds;
        if (age[k] >= lifetime[k]) {
            Kill(i);
            continue;
        }
        vy[k] -= fall;
        px[k] += vx[k] * seconds;
        py[k] += vy[k] * seconds;
        pz[k] += vz[k] * seconds;
        rotation[k] += spin[k] * seconds;
        ++i;
    }
    if (!emitting) return;
    if (!burstDone) {
        burstDone = true;
        Emit(settings.burstCount);
    }
    emitDebt += settings.rateOverTime * seconds;
    const int owed = static_cast<int>(emitDebt);
    emitDebt -= static_cast<float>(owed);
    Emit(owed);
    cycleTime += seconds;
    if (cycleTime >= settings.duration) {
        if (settings.looping && settings.duration > 0.0f) {
            cycleTime = std::fmod(cycleTime, settings.duration);
            burstDone = false;
        } else {
            emitting = false;
            playing = false;
        }
    }
}

Vector3 ParticleSystem::ParticlePosition(int index) const {
    const std::size_t i = static_cast<std::size_t>(index);
    return Vector3(px[i], py[i], pz[i]);
}

float ParticleSystem::ParticleSize(int index) const {
    const std::size_t i = static_cast<std::size_t>(index);
    if (!settings.sizeOverLifetimeEnabled) return size[i];
    return size[i] * settings.sizeOverLifetime.Evaluate(lifetime[i] > 0.0f ? age[i] / lifetime[i] : 1.0f);
}

Color ParticleSystem::ParticleColor(int index) const {
    const std::size_t i = static_cast<std::size_t>(index);
    if (!settings.colorOverLifetimeEnabled) return color[i];
    return color[i] * settings.colorOverLifetime.Evaluate(lifetime[i] > 0.0f ? age[i] / lifetime[i] : 1.0f);
}

// ---- Component -----------------------------------------------------------------------------

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    EnsureCapacity();
    if (settings.playOnAwake && !playing) Play();
}

void ParticleSystem::OnUpdate() { Simulate(engine::Time::DeltaTime()); }

// Camera-facing quads built in view space, then projected; one draw for the whole system.
// Unrotated quads reach the rasterizer as screen-aligned rectangles.
void ParticleSystem::Draw(const RenderContext& context) {
    if (count == 0) return;
    const engine::Material* material = MaterialFor(0);
    if (material == nullptr) material = &DefaultParticleMaterial();
    const Shader* shader = material->GetShader();
    const ShaderPass* pass = shader != nullptr ? shader->Pass(0) : nullptr;
    if (pass == nullptr) return;

    const bool local = settings.simulationSpace == SimulationSpace::Local;
    const Matrix4x4 toView = local ? context.view * transform()->LocalToWorldMatrix() : context.view;
    const Matrix4x4& projection = context.projection;
    const bool fade = settings.colorOverLifetimeEnabled, grow = settings.sizeOverLifetimeEnabled;

    static std::vector<ClipVertex> vertices;
    vertices.resize(static_cast<std::size_t>(count) * 4);
    static const float cornerX[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
    static const float cornerY[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
    static const float cornerU[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    static const float cornerV[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    // Built in chunks over the worker pool; every particle's corners depend on it alone.
    ClipVertex* out = vertices.data();
    const int chunks = (count + kVertexChunk - 1) / kVertexChunk;
    Graphics::Workers().Run(chunks, [&](int chunk) {
        const int first = chunk * kVertexChunk, end = std::min(count, first + kVertexChunk);
        for (int p = first; p < end; ++p) {
            const std::size_t i = static_cast<std::size_t>(p);
            const Vector3 centre = toView.MultiplyPoint3x4(Vector3(px[i], py[i], pz[i]));
            const float life = lifetime[i] > 0.0f ? age[i] / lifetime[i] : 1.0f;
            const float half = 0.5f * size[i] * (grow ? settings.sizeOverLifetime.Evaluate(life) : 1.0f);
            const Color tint = fade ? color[i] * settings.colorOverLifetime.Evaluate(life) : color[i];
            float c = half, s = 0.0f;
            if (rotation[i] != 0.0f) {
                const float radians = -rotation[i] * kDeg2Rad;
                c = std::cos(radians) * half;
                s = std::sin(radians) * half;
            }
            ClipVertex* quad = out + i * 4;
            for (int k = 0; k < 4; ++k) {
                const float ox = cornerX[k] * c - cornerY[k] * s, oy = cornerX[k] * s + cornerY[k] * c;
                quad[k].position = projection * Vector4(centre.x + ox, centre.y + oy, centre.z, 1.0f);
                quad[k].u = cornerU[k];
                quad[k].v = cornerV[k];
                quad[k].color = tint;
            }
        }
    });
    const KernelContext kernelContext(material, Overrides());
    Rasterizer::DrawQuads(*context.target, context.viewport, *pass, kernelContext, vertices.data(), count);
}

}  // namespace engine
