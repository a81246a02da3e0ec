// ParticleSystem: emits, simulates and draws particles as camera-facing quads.
//
// Live particles sit in a flat structure of arrays sized once for MaxParticles (no allocation
// and no virtual call per particle). Particles come from the emitter shape (a point, a sphere,
// a cone or the vertices of a mesh), by the emission rate and a burst while playing, or by
// Emit. Each frame (the component's update) particles age, fall by gravity and move; colour
// and size follow their curves over the lifetime. The renderer's material decides the
// blending (alpha-blended or additive particle shaders). Born on a mesh, a particle's start
// colour and size may follow curves along the mesh's vertex order (colorAlongShape,
// sizeAlongShape), applied at birth. Positions live in world space or in
// the system's local space (SimulationSpace). The random source is the system's own, seeded
// with SetRandomSeed.
//
// A batch emission (Emit(const EmitBatch&)) takes every random draw its particles need on the
// calling thread, in the order one-at-a-time emission takes them, then builds the particles in
// chunks over the graphics worker pool: the same seed gives the same particles either way.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Renderer.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "runtime/Xoshiro128.h"

namespace engine {

// A value drawn uniformly between min and max (both included) for every new particle.
struct MinMaxFloat {
    float min = 0.0f;  // smallest value
    float max = 0.0f;  // largest value
    MinMaxFloat() = default;
    MinMaxFloat(float value) : min(value), max(value) {}          // NOLINT: a constant converts
    MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
};

// Colour keys over a particle's life, 0 (birth) to 1 (death), linearly interpolated.
struct ParticleGradient {
    struct Key {
        float time;   // 0..1
        Color color;  // multiplies the start colour
    };
    std::vector<Key> keys;     // in ascending time; empty means white
    Color Evaluate(float t) const;
};

// A curve of one value over a particle's life, linearly interpolated.
struct ParticleCurve {
    struct Key {
        float time;   // 0..1
        float value;  // multiplies the start size
    };
    std::vector<Key> keys;     // in ascending time; empty means 1
    float Evaluate(float t) const;
};

// Where particles are born.
enum class ParticleShape {
    Point,         // the origin, moving along +z
    Sphere,        // inside a sphere of Radius, moving outward
    Cone,          // on a disc of Radius, moving along +z spread by Angle
    MeshVertices,  // on a random vertex of the shape mesh, moving along its normal (or +z)
};

// Where positions are kept.
enum class SimulationSpace {
    Local,  // relative to the system's transform: particles move with it
    World,  // in the world: particles stay where they were born
};

// What Stop does with living particles.
enum class ParticleStopBehavior {
    StopEmitting,          // they live out their lives
    StopEmittingAndClear,  // they are removed at once
};

// Everything that shapes the particles of a system.
struct ParticleSettings {
    float duration = 5.0f;                 // seconds of one emission cycle
    bool looping = true;                   // cycles repeat
    bool playOnAwake = true;               // plays when enabled
    MinMaxFloat startLifetime{5.0f};       // seconds
    MinMaxFloat startSpeed{5.0f};          // world units per second along the shape's direction
    MinMaxFloat startSize{1.0f};           // world units
    MinMaxFloat startRotation{0.0f};       // degrees about the view axis
    MinMaxFloat angularVelocity{0.0f};     // degrees per second
    Color startColor = Color::white();     // start colour ...
    std::vector<Color> startColorChoices;  // ... or one of these at random when not empty
    float gravityModifier = 0.0f;          // times 9.81 world units per second squared, downward
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;               // pool size
    float rateOverTime = 10.0f;            // particles per second while playing
    int burstCount = 0;                    // particles at the start of each cycle
    ParticleShape shape = ParticleShape::Cone;
    float radius = 1.0f;                   // Sphere, Cone
    float angle = 25.0f;                   // Cone spread, degrees
    bool colorOverLifetimeEnabled = false;
    ParticleGradient colorOverLifetime;
    bool sizeOverLifetimeEnabled = false;
    ParticleCurve sizeOverLifetime;
    // MeshVertices only: the start colour and size of a particle born on vertex i of n are
    // multiplied by these at i / (n - 1), 0 at the mesh's first vertex, 1 at its last; so a
    // mesh that is a curve (its vertices in order along it) can be shaded along its length.
    bool colorAlongShapeEnabled = false;
    ParticleGradient colorAlongShape;
    bool sizeAlongShapeEnabled = false;
    ParticleCurve sizeAlongShape;
};

// Overrides for Emit(EmitParams, count); unset fields come from the settings.
struct EmitParams {
    std::optional<Vector3> position;       // in simulation space
    bool applyShapeToPosition = false;     // position is added to a point of the shape
    std::optional<Vector3> velocity;
    std::optional<float> startSize;
    std::optional<float> startLifetime;
    std::optional<Color> startColor;
    std::optional<float> rotation;         // degrees
};

// A batch for Emit(const EmitBatch&): each particle sits at an offset from a point of the shape
// and has its own start size, both from unit draws (0..1) the caller has taken, four a
// particle in the order size, offset x, y, z, each mapped onto its range the way
// runtime::Random::RangeAt maps a draw. Everything else comes from the settings. The same as
// EmitParams{position = offset, applyShapeToPosition = true, startSize = size}, one at a time.
struct EmitBatch {
    int count = 0;                  // particles wanted
    const float* draws = nullptr;   // 4 * count unit draws: size, offset x, y, z
    MinMaxFloat startSize;          // the size draw's range
    MinMaxFloat offset;             // each offset axis draw's range
};

class ParticleSystem : public CopyableComponent<ParticleSystem, Renderer> {
public:
    ParticleSystem();
    ParticleSystem(const ParticleSystem& other);

    // ---- Settings --------------------------------------------------------------------------

    ParticleSettings& Settings() { return settings; }                 // change freely
    const ParticleSettings& Settings() const { return settings; }
    Mesh* ShapeMesh() const { return shapeMesh.Get(); }               // MeshVertices shape
    void SetShapeMesh(Mesh* mesh) { shapeMesh = Ref<Mesh>(mesh); }
    void SetRandomSeed(std::uint32_t seed) { random.Seed(seed); }

    // ---- Playback --------------------------------------------------------------------------

    void Play();                                                      // starts or resumes emitting
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause() { paused = true; }                                   // freezes simulation
    void Clear();                                                     // removes every live particle
    bool IsPlaying() const { return playing; }
    bool IsEmitting() const { return playing && emitting; }
    bool IsPaused() const { return paused; }
    float Time() const { return cycleTime; }                          // seconds into the cycle

    // ---- Emission --------------------------------------------------------------------------

    // count particles with the system's settings (playing or not); beyond MaxParticles none.
    void Emit(int count);
    // count particles with overrides.
    void Emit(const EmitParams& params, int count);
    // batch.count particles, built over the worker pool (so not from one of its jobs); beyond
    // MaxParticles none.
    void Emit(const EmitBatch& batch);

    // ---- Simulation ------------------------------------------------------------------------

    // Advances by seconds: ages, moves and removes particles; emits by rate while playing.
    void Simulate(float seconds);
    int ParticleCount() const { return count; }
    // Live particle i's position (simulation space), size and colour as drawn now.
    Vector3 ParticlePosition(int index) const;
    float ParticleSize(int index) const;
    Color ParticleColor(int index) const;
    float ParticleLifetime(int index) const;                          // seconds it was born with

    // ---- Component -------------------------------------------------------------------------

    void OnEnable() override;
    void OnUpdate() override;
    void Draw(const RenderContext& context) override;

private:
    // The draws a new particle born on the shape takes when the settings vary a value, in the
    // order they are drawn; every one is a uniform 0..1 draw of the system's source.
    struct DrawLayout {
        int shape = 0;                            // shape point: 0 (Point), 1 (mesh vertex), 2 (Cone)
        bool speed = false;                       // startSpeed is a range
        bool lifetime = false;                    // startLifetime is a range
        bool rotation = false;                    // startRotation is a range
        bool spin = false;                        // angularVelocity is a range
        bool colour = false;                      // one of startColorChoices
        int PerParticle() const { return shape + speed + lifetime + rotation + spin + colour; }
    };

    void EnsureCapacity();                        // pool sized to maxParticles
    void SpawnOne(const EmitParams* params);      // one particle into the pool
    // A birth point and direction; alongShape: 0..1 position on a mesh's vertex order (else 0).
    void ShapePoint(Vector3& position, Vector3& direction, float& alongShape);
    // The same from its draws already taken (any shape but the Sphere).
    void ShapePointFrom(const float* draws, Vector3& position, Vector3& direction, float& alongShape) const;
    int ShapeDrawCount() const;                   // draws of ShapePointFrom
    DrawLayout LayoutOfDraws() const;             // for the current settings
    // Batch particle `index` into pool slot `slot`, from its draws, as SpawnOne would make it.
    void BirthFromDraws(std::size_t slot, const DrawLayout& layout, const float* draws, const EmitBatch& batch,
                        int index, const Matrix4x4* toWorld);
    void EmitOneByOne(const EmitBatch& batch, int taken);  // the Sphere's batch
    void Place(std::size_t slot, const Vector3& position, const Vector3& velocity);  // born now, there
    void ApplyAlongShape(std::size_t slot, float alongShape);  // the curves along the shape mesh
    void Kill(int index);                         // swap with the last live particle
    float Draw01();                               // uniform 0..1
    float DrawRange(const MinMaxFloat& range);    // uniform min..max

    ParticleSettings settings;       // the look and behaviour
    Ref<Mesh> shapeMesh;             // MeshVertices shape
    runtime::Xoshiro128 random;      // the system's random source
    bool playing = false;            // Play called and not stopped
    bool emitting = false;           // emitting by rate and bursts
    bool paused = false;             // simulation frozen
    bool burstDone = false;          // this cycle's burst has been emitted
    float cycleTime = 0.0f;          // seconds into the cycle
    float emitDebt = 0.0f;           // fractional particles owed by the rate

    // The pool: one entry per particle in each array, the first `count` alive.
    int count = 0;
    int capacity = 0;
    std::vector<float> px, py, pz;         // position
    std::vector<float> vx, vy, vz;         // velocity
    std::vector<float> age, lifetime;      // seconds
    std::vector<float> size;               // start size
    std::vector<float> rotation, spin;     // degrees, degrees per second
    std::vector<Color> color;              // start colour
    std::vector<float> birthDraws;         // a batch's random draws; keeps its largest size
};

}  // namespace engine
