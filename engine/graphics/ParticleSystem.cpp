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
#include "runtime/Errors.h"
#include "runtime/Random.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;  // world units per second squared
// Particles per chunk of a batch emission on the worker pool: a frame's emission of a few
// thousand makes a dozen or more chunks, so threads that start late still finish together.
constexpr int kBirthChunk = 128;

// One coordinate of `count` particles: the rate loses `loss` first (gravity on y), then the
// value moves by the rate over `seconds`.
void MoveAlong(float* values, float* rates, float seconds, float loss, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
        rates[k] -= loss;
        values[k] += rates[k] * seconds;
    }
}

// A range's value for a uniform draw t, as every drawn setting maps it.
float ValueAt(const MinMaxFloat& range, float t) { return range.min + (range.max - range.min) * t; }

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

float ParticleSystem::Draw01() { return random.NextFloat01(); }

float ParticleSystem::DrawRange(const MinMaxFloat& range) {
    if (range.min == range.max) return range.min;
    return ValueAt(range, Draw01());
}

// Draws of the shape point: the Cone two (radius, angle), a mesh vertex one, the Point none.
int ParticleSystem::ShapeDrawCount() const {
    switch (settings.shape) {
        case ParticleShape::Cone:
            return 2;
        case ParticleShape::MeshVertices: {
            const Mesh* mesh = shapeMesh.Get();
            return mesh != nullptr && mesh->VertexCount() > 0 ? 1 : 0;
        }
        case ParticleShape::Point:
        case ParticleShape::Sphere:
            return 0;
    }
    return 0;
}

// A birth point and direction of the shape, in the system's local space. The Sphere rejects
// points outside it, so it draws as often as it needs; every other shape draws a fixed count.
void ParticleSystem::ShapePoint(Vector3& position, Vector3& direction, float& alongShape) {
    if (settings.shape != ParticleShape::Sphere) {
        float draws[2];
        const int n = ShapeDrawCount();
        for (int k = 0; k < n; ++k) draws[k] = Draw01();
        ShapePointFrom(draws, position, direction, alongShape);
        return;
    }
    alongShape = 0.0f;
    Vector3 p;
    do {
        p = Vector3(Draw01() * 2.0f - 1.0f, Draw01() * 2.0f - 1.0f, Draw01() * 2.0f - 1.0f);
    } while (Vector3::Dot(p, p) > 1.0f);
    position = p * settings.radius;
    direction = p.Normalized();
    if (Vector3::Dot(direction, direction) == 0.0f) direction = Vector3(0.0f, 0.0f, 1.0f);
}

// The point and direction for draws taken beforehand (ShapeDrawCount of them).
void ParticleSystem::ShapePointFrom(const float* draws, Vector3& position, Vector3& direction,
                                    float& alongShape) const {
    alongShape = 0.0f;
    switch (settings.shape) {
        case ParticleShape::Point:
        case ParticleShape::Sphere:  // never asked: ShapePoint draws the Sphere itself
            position = Vector3();
            direction = Vector3(0.0f, 0.0f, 1.0f);
            return;
        case ParticleShape::Cone: {
            const float r = std::sqrt(draws[0]), theta = draws[1] * 2.0f * kPi;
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
            const int index = std::min(n - 1, static_cast<int>(draws[0] * static_cast<float>(n)));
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
    Place(i, position, velocity);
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
    if (onMesh) ApplyAlongShape(i, alongShape);
}

// A new particle's place and motion, born now.
void ParticleSystem::Place(std::size_t slot, const Vector3& position, const Vector3& velocity) {
    px[slot] = position.x;
    py[slot] = position.y;
    pz[slot] = position.z;
    vx[slot] = velocity.x;
    vy[slot] = velocity.y;
    vz[slot] = velocity.z;
    age[slot] = 0.0f;
}

// The colour and size curves along the shape mesh at a particle born alongShape of the way.
void ParticleSystem::ApplyAlongShape(std::size_t slot, float alongShape) {
    if (settings.colorAlongShapeEnabled) color[slot] = color[slot] * settings.colorAlongShape.Evaluate(alongShape);
    if (settings.sizeAlongShapeEnabled) size[slot] *= settings.sizeAlongShape.Evaluate(alongShape);
}

void ParticleSystem::Emit(int emitCount) {
    EnsureCapacity();
    for (int k = 0; k < emitCount && count < capacity; ++k) SpawnOne(nullptr);
}

void ParticleSystem::Emit(const EmitParams& params, int emitCount) {
    EnsureCapacity();
    for (int k = 0; k < emitCount && count < capacity; ++k) SpawnOne(&params);
}

// What a particle born on the shape draws, in SpawnOne's order, when its size is given.
ParticleSystem::DrawLayout ParticleSystem::LayoutOfDraws() const {
    DrawLayout layout;
    layout.shape = ShapeDrawCount();
    layout.speed = !(settings.startSpeed.min == settings.startSpeed.max);
    layout.lifetime = !(settings.startLifetime.min == settings.startLifetime.max);
    layout.rotation = !(settings.startRotation.min == settings.startRotation.max);
    layout.spin = !(settings.angularVelocity.min == settings.angularVelocity.max);
    layout.colour = !settings.startColorChoices.empty();
    return layout;
}

// SpawnOne's steps for a shape point plus an offset and a given size, on draws already taken.
// Safe on any thread: it reads the settings and the mesh and writes pool slot `slot` alone.
void ParticleSystem::BirthFromDraws(std::size_t slot, const DrawLayout& layout, const float* draws,
                                    const EmitBatch& batch, int index, const Matrix4x4* toWorld) {
    Vector3 position, direction;
    float alongShape = 0.0f;
    ShapePointFrom(draws, position, direction, alongShape);
    draws += layout.shape;
    const float speed = layout.speed ? ValueAt(settings.startSpeed, *draws++) : settings.startSpeed.min;
    Vector3 velocity = direction * speed;
    if (toWorld != nullptr) {
        position = toWorld->MultiplyPoint3x4(position);
        velocity = toWorld->MultiplyVector(velocity);
    }
    const float* own = batch.draws + static_cast<std::size_t>(index) * 4;
    const Vector3 offset(runtime::Random::RangeAt(batch.offset.min, batch.offset.max, own[1]),
                         runtime::Random::RangeAt(batch.offset.min, batch.offset.max, own[2]),
                         runtime::Random::RangeAt(batch.offset.min, batch.offset.max, own[3]));
    Place(slot, position + offset, velocity);
    lifetime[slot] = layout.lifetime ? ValueAt(settings.startLifetime, *draws++) : settings.startLifetime.min;
    size[slot] = runtime::Random::RangeAt(batch.startSize.min, batch.startSize.max, own[0]);
    rotation[slot] = layout.rotation ? ValueAt(settings.startRotation, *draws++) : settings.startRotation.min;
    spin[slot] = layout.spin ? ValueAt(settings.angularVelocity, *draws++) : settings.angularVelocity.min;
    if (layout.colour) {
        const std::size_t n = settings.startColorChoices.size();
        color[slot] = settings.startColorChoices[std::min(n - 1, static_cast<std::size_t>(*draws * static_cast<float>(n)))];
    } else {
        color[slot] = settings.startColor;
    }
    if (settings.shape == ParticleShape::MeshVertices) ApplyAlongShape(slot, alongShape);
}

// The Sphere's draw count per particle is not fixed, so its batch goes one particle at a time.
void ParticleSystem::EmitOneByOne(const EmitBatch& batch, int taken) {
    EmitParams params;
    params.applyShapeToPosition = true;
    for (int i = 0; i < taken; ++i) {
        const float* own = batch.draws + static_cast<std::size_t>(i) * 4;
        params.startSize = runtime::Random::RangeAt(batch.startSize.min, batch.startSize.max, own[0]);
        params.position = Vector3(runtime::Random::RangeAt(batch.offset.min, batch.offset.max, own[1]),
                                  runtime::Random::RangeAt(batch.offset.min, batch.offset.max, own[2]),
                                  runtime::Random::RangeAt(batch.offset.min, batch.offset.max, own[3]));
        SpawnOne(&params);
    }
}

// The draws of the particles the pool takes come first, on this thread and in one-at-a-time
// order (all are uniform 0..1 draws, so a particle's are simply the next few of the source);
// then chunks of particles are built over the worker pool, each into its own slots.
void ParticleSystem::Emit(const EmitBatch& batch) {
    if (batch.count > 0 && batch.draws == nullptr) throw runtime::ArgumentError("Emit: a batch without its draws");
    EnsureCapacity();
    const int taken = std::min(batch.count, capacity - count);
    if (taken <= 0) return;
    if (settings.shape == ParticleShape::Sphere) {
        EmitOneByOne(batch, taken);
        return;
    }
    const DrawLayout layout = LayoutOfDraws();
    const std::size_t perParticle = static_cast<std::size_t>(layout.PerParticle());
    birthDraws.resize(static_cast<std::size_t>(taken) * perParticle);
    for (float& draw : birthDraws) draw = Draw01();
    struct Job {
        const DrawLayout& layout;
        const EmitBatch& batch;
        const Matrix4x4* toWorld;  // null in local space
        std::size_t perParticle;
        int first, taken;          // the first slot, the particles
    };
    const Job job{layout, batch,
                  settings.simulationSpace == SimulationSpace::World ? &transform()->LocalToWorldMatrix() : nullptr,
                  perParticle, count, taken};
    const int chunks = (taken + kBirthChunk - 1) / kBirthChunk;
    Graphics::Workers().Run(chunks, [this, &job](int chunk) {
        const int begin = chunk * kBirthChunk, end = std::min(job.taken, begin + kBirthChunk);
        for (int i = begin; i < end; ++i)
            BirthFromDraws(static_cast<std::size_t>(job.first + i), job.layout,
                           birthDraws.data() + static_cast<std::size_t>(i) * job.perParticle, job.batch, i, job.toWorld);
    });
    count += taken;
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

// Ages and moves the living, then emits what the rate and burst owe. Ageing and moving run as
// plain loops over the arrays; only when some particle died does a second pass remove them,
// leaving the same particles in the same order as removing each as it is found.
void ParticleSystem::Simulate(float seconds) {
    EnsureCapacity();
    if (paused || seconds <= 0.0f) return;
    const float fall = kGravity * settings.gravityModifier * seconds;
    // Through plain pointers, so the loops need not reload each vector's storage after a store.
    const std::size_t live = static_cast<std::size_t>(count);
    float* const ages = age.data();
    const float* const lifetimes = lifetime.data();
    int dying = 0;  // a count, not a flag: the loop then vectorises
    for (std::size_t k = 0; k < live; ++k) {
        ages[k] += seconds;
        dying += ages[k] >= lifetimes[k] ? 1 : 0;
    }
    // One loop per pair of arrays: few enough pointers for the compiler to check them for overlap.
    MoveAlong(py.data(), vy.data(), seconds, fall, live);
    MoveAlong(px.data(), vx.data(), seconds, 0.0f, live);
    MoveAlong(pz.data(), vz.data(), seconds, 0.0f, live);
    MoveAlong(rotation.data(), spin.data(), seconds, 0.0f, live);
    if (dying > 0) {
        for (int i = 0; i < count;) {
            const std::size_t k = static_cast<std::size_t>(i);
            if (age[k] >= lifetime[k]) Kill(i);
            else ++i;
        }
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

float ParticleSystem::ParticleLifetime(int index) const { return lifetime[static_cast<std::size_t>(index)]; }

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

    static const float cornerX[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
    static const float cornerY[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
    static const float cornerU[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    static const float cornerV[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    // Each chunk of quads is built by the thread that sets it up; every particle's corners
    // depend on it alone.
    const Rasterizer::QuadBuilder build = [&](int first, int end, ClipVertex* out) {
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
            ClipVertex* quad = out + static_cast<std::size_t>(p - first) * 4;
            for (int k = 0; k < 4; ++k) {
                const float ox = cornerX[k] * c - cornerY[k] * s, oy = cornerX[k] * s + cornerY[k] * c;
                quad[k].position = projection * Vector4(centre.x + ox, centre.y + oy, centre.z, 1.0f);
                quad[k].u = cornerU[k];
                quad[k].v = cornerV[k];
                quad[k].color = tint;
            }
        }
    };
    const KernelContext kernelContext(material, Overrides());
    Rasterizer::DrawQuads(*context.target, context.viewport, *pass, kernelContext, count, build);
}

}  // namespace engine
