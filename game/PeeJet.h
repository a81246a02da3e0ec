// game/PeeJet.h - the stream the player steers: an arch of particles from a fixed origin to
// the aim point, which grows when it starts, follows the aim and shrinks when it stops
//
// The arch is a list of points (the trajectory), the vertices of an emitter mesh of the particle
// system, so particles are born on random points of the curve. Growing adds
// trajectoryAppearPerFrame points per frame towards a fixed target, a running stream rebuilds the
// whole curve whenever the target moves, and shrinking removes trajectoryDecreasePerFrame points
// per frame from the origin end. Growing and shrinking are frame tasks resumed at the end of each
// frame; at most one runs at a time.
//
// Points are stored as (x, z, y) of the world point. The particle system's transform maps them
// back: PlaceParticlesForSwappedStorage gives it the one placement that does (position 0, a
// quarter turn about x and a mirrored y, so local (x, z, y) lands on world (x, y, z)); its object
// must be a root or sit under identity parents, and it simulates in local space.
//
// Configuration: the scene builder sets peeParticles and start (and may change the tuning
// fields) before the object first becomes active, which is when the component is created and
// makes the emitter mesh. ApplyStreamLook gives the particles their look (see there); their
// renderer's material is "Particles/Alpha Blended" with a soft round texture
// (Textures/particle_soft). Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/math/Vector3.h"
#include "runtime/Delegate.h"

namespace Snowpaint {

class PeeJet : public engine::Component {
public:
    enum class State {
        None = 0,          // new, never started
        Appearing = 1,     // growing towards its target
        Peeing = 2,        // fully grown, following the target
        Disappearing = 3,  // shrinking, or shrunk away
    };

    static constexpr int kMinPointsOnCurve = 1;       // editor range of pointsOnCurve
    static constexpr int kMaxPointsOnCurve = 1000;

    // ---- Events --------------------------------------------------------------------------------
    runtime::Action<> onJetAppeared;                  // the curve has fully grown
    runtime::Action<> onJetDispeared;                 // the curve has shrunk away, particles stopped

    // ---- References and tuning set by the scene ------------------------------------------------
    engine::Ref<engine::ParticleSystem> peeParticles; // the stream's particles
    engine::Ref<engine::Transform> start;             // the origin; read at every computed point
    int pointsOnCurve = 510;                          // resolution, 1..1000 (clamped when used)
    float trajectoryHeight = 2.0f;                    // arch height, world units
    int emittingParticlesCount = 2000;                // particles per frame when fully grown
    int trajectoryDecreasePerFrame = 25;              // points removed per shrinking step
    int trajectoryAppearPerFrame = 25;                // points added per growing step
    float particleDisplacement = 0.1f;                // half-width of the random offset cube
    float particleMinSize = 0.2f;                     // start size range
    float particleMaxSize = 0.3f;

    // ---- Control -------------------------------------------------------------------------------
    void Pee(engine::Vector3 target);                 // once per frame while the stream should run
    void Play(engine::Vector3 target);                // starts growing towards target
    void Stop();                                      // starts shrinking

    // ---- State (read-only) ---------------------------------------------------------------------
    State GetState() const { return state; }
    const std::vector<engine::Vector3>& Trajectory() const { return trajectory; }  // stored (x, z, y)
    engine::Mesh* EmitterMesh() const { return mesh.get(); }                      // the emitter shape
    int ParticlesToSpawn() const { return particlesToSpawn; }                     // per step
    engine::Vector3 PreviousTarget() const { return previousTaget; }              // last rebuild's target

    // ---- Scene helpers -------------------------------------------------------------------------
    // The arch's point at t (0 at the start, 1 at the end): a sine arch of `height` over the
    // chord, in the vertical plane through both ends.
    static engine::Vector3 CalculateTrajectoryPosition(engine::Vector3 startPosition, engine::Vector3 end, float height,
                                                       float t);
    // Places the particle system's transform so that stored (x, z, y) points land on world
    // (x, y, z), and makes it simulate in local space.
    static void PlaceParticlesForSwappedStorage(engine::ParticleSystem& particles);
    // Translucent warm yellow, still, short-lived particles, rebuilt every frame by the jet.
    static void ApplyStreamLook(engine::ParticleSystem& particles);

    // ---- Hooks ---------------------------------------------------------------------------------
    void OnCreate() override;

private:
    void Target(engine::Vector3 position);
    static engine::Vector3 SwapZAndYAxis(engine::Vector3 point) { return {point.x, point.z, point.y}; }
    engine::FrameTask AppearTask(engine::Vector3 target);
    engine::FrameTask DisappearTask();
    void Emit();                                      // particlesToSpawn particles on the curve
    void StopStateChangeIfExists();
    void ShowTrajectory();                            // clear live particles, mesh = trajectory
    int PointsOnCurve() const;                        // pointsOnCurve within its editor range

    std::unique_ptr<engine::Mesh> mesh;               // emitter shape, vertices = trajectory
    std::vector<engine::Vector3> trajectory;          // origin end first, stored (x, z, y)
    engine::Vector3 previousTaget;                    // target of the last rebuild
    engine::EndOfFrame delay;                         // the wait of every task step
    State state = State::None;
    int particlesToSpawn = 0;                         // particles per step
    std::vector<float> draws;                         // Emit's random draws, four a particle
    engine::TaskHandle stateChange;                   // the running growing or shrinking task
};

}  // namespace Snowpaint
