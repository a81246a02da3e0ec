// game/PeeJet.cpp - the stream's arch, its growing and shrinking tasks and its particles
#include "game/PeeJet.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/math/Scalar.h"
#include "runtime/Random.h"

namespace Snowpaint {

namespace {

constexpr float kPi = 3.1415927f;  // single precision, as the arch is computed

// A sine arch of `height` over the chord from start to end, in the vertical plane through both
// ends: what does not depend on t is worked out once, for a curve of many points.
class Arch {
public:
    Arch(engine::Vector3 startPosition, engine::Vector3 end, float height)
        : start(startPosition), chord(end - startPosition), height(height),
          level(engine::Approximately(startPosition.y - end.y, 0.0f)) {
        if (level) return;
        const engine::Vector3 horizontal = end - engine::Vector3(startPosition.x, end.y, startPosition.z);
        engine::Vector3 normal = engine::Vector3::Cross(engine::Vector3::Cross(chord, horizontal), chord);
        if (startPosition.y < end.y) normal = -normal;
        up = normal.Normalized();
    }

    // The point at t (0 at the start, 1 at the end).
    engine::Vector3 At(float t) const {
        const float lift = std::sin(t * kPi) * height;
        if (level) {
            engine::Vector3 point = start + t * chord;
            point.y += lift;
            return point;
        }
        return start + t * chord + lift * up;
    }

private:
    engine::Vector3 start, chord;
    engine::Vector3 up;  // the lift's direction, when the ends are not level
    float height;
    bool level;          // ends at one height: the lift is straight up
};

}  // namespace

// ---- Hooks ---------------------------------------------------------------------------------

// The emitter shape is this component's mesh, emitting from its vertices.
void PeeJet::OnCreate() {
    mesh = std::make_unique<engine::Mesh>("PeeJet trajectory");
    peeParticles->Settings().shape = engine::ParticleShape::MeshVertices;
    peeParticles->SetShapeMesh(mesh.get());
}

// ---- Control -------------------------------------------------------------------------------

// A growing stream keeps the target it started with.
void PeeJet::Pee(engine::Vector3 target) {
    switch (state) {
        case State::Appearing:
            return;
        case State::Peeing:
            Target(target);
            return;
        case State::None:
        case State::Disappearing:
            Play(target);
            return;
    }
}

void PeeJet::Play(engine::Vector3 target) {
    peeParticles->Play();
    state = State::Appearing;
    StopStateChangeIfExists();
    stateChange = StartTask(AppearTask(target));
}

// Whatever the state: an idle or shrinking stream restarts shrinking (at once done when empty).
void PeeJet::Stop() {
    StopStateChangeIfExists();
    state = State::Disappearing;
    stateChange = StartTask(DisappearTask());
}

// Re-emits on the curve as it stands, then rebuilds it only when the target has moved.
void PeeJet::Target(engine::Vector3 position) {
    if (state != State::Peeing) return;
    peeParticles->Clear();
    Emit();
    if (engine::Approximately(engine::Vector3::Distance(position, previousTaget), 0.0f)) return;
    trajectory.clear();
    const int n = PointsOnCurve();
    const float step = 1.0f / static_cast<float>(n);
    const Arch arch(start->Position(), position, trajectoryHeight);
    trajectory.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) trajectory.push_back(SwapZAndYAxis(arch.At(step * static_cast<float>(i))));
    mesh->Clear();
    mesh->SetVertices(trajectory);
    previousTaget = position;
}

// ---- Arch ----------------------------------------------------------------------------------

// A sine arch of the given height over the chord, in the vertical plane through both ends.
engine::Vector3 PeeJet::CalculateTrajectoryPosition(engine::Vector3 startPosition, engine::Vector3 end, float height,
                                                    float t) {
    return Arch(startPosition, end, height).At(t);
}

// ---- Tasks ---------------------------------------------------------------------------------

// Appends points step by step (t counted from the points already there), then hands over to
// Target-driven running.
engine::FrameTask PeeJet::AppearTask(engine::Vector3 target) {
    while (true) {
        const int n = PointsOnCurve();
        const int c = static_cast<int>(trajectory.size());
        if (c >= n) break;
        int k = trajectoryAppearPerFrame;
        if (c + k >= n) k = n - c;
        const Arch arch(start->Position(), target, trajectoryHeight);
        for (int i = 0; i < k; ++i) {
            const float t = static_cast<float>(trajectory.size() + 1) / static_cast<float>(n);
            trajectory.push_back(SwapZAndYAxis(arch.At(t)));
        }
        particlesToSpawn = static_cast<int>(static_cast<float>(trajectory.size()) / static_cast<float>(n) *
                                             static_cast<float>(emittingParticlesCount));
        ShowTrajectory();
        Emit();
        co_await delay;
    }
    particlesToSpawn = emittingParticlesCount;
    ShowTrajectory();
    peeParticles->Emit(particlesToSpawn);
    // Running before the event, so a handler that stops or restarts the stream is not undone.
    state = State::Peeing;
    onJetAppeared();
}

// Removes points from the origin end; the far end vanishes last.
engine::FrameTask PeeJet::DisappearTask() {
    while (!trajectory.empty()) {
        const int k = std::min(trajectoryDecreasePerFrame, static_cast<int>(trajectory.size()));
        particlesToSpawn = std::max(0, particlesToSpawn - k);
        if (k > 0) trajectory.erase(trajectory.begin(), trajectory.begin() + k);
        ShowTrajectory();
        Emit();
        co_await delay;
    }
    peeParticles->Clear();
    peeParticles->Stop();
    onJetDispeared();
}

void PeeJet::StopStateChangeIfExists() {
    if (stateChange.IsEmpty()) return;
    StopTask(stateChange);
    stateChange = engine::TaskHandle();
}

// ---- Particles -----------------------------------------------------------------------------

// Every particle draws in the order size, x, y, z. The draws of all of them are taken first,
// in that order, under one lock of the random source (thousands a frame); the particle system
// builds the batch from them over the worker pool.
void PeeJet::Emit() {
    if (particlesToSpawn <= 0) return;
    draws.resize(static_cast<std::size_t>(particlesToSpawn) * 4);
    runtime::Random::Values01(draws.data(), static_cast<int>(draws.size()));
    engine::EmitBatch batch;
    batch.count = particlesToSpawn;
    batch.draws = draws.data();
    batch.startSize = engine::MinMaxFloat(particleMinSize, particleMaxSize);
    batch.offset = engine::MinMaxFloat(-particleDisplacement, particleDisplacement);
    peeParticles->Emit(batch);
}

void PeeJet::ShowTrajectory() {
    peeParticles->Clear();
    mesh->SetVertices(trajectory);
}

int PeeJet::PointsOnCurve() const { return std::clamp(pointsOnCurve, kMinPointsOnCurve, kMaxPointsOnCurve); }

// ---- Scene helpers -------------------------------------------------------------------------

// Mirroring y then turning a quarter about x exchanges y and z (a reflection, which no rotation
// alone can do).
void PeeJet::PlaceParticlesForSwappedStorage(engine::ParticleSystem& particles) {
    engine::Transform* placement = particles.transform();
    placement->SetLocalPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
    placement->SetLocalRotation(engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
    placement->SetLocalScale(engine::Vector3(1.0f, -1.0f, 1.0f));
    particles.Settings().simulationSpace = engine::SimulationSpace::Local;
}

// Still particles that live long enough to be drawn once; the jet clears and re-emits them every
// frame. The arch's points bunch up near its top, where the curve runs flattest, so translucent
// particles pile up there and the middle of the arch reads brighter than its ends.
void PeeJet::ApplyStreamLook(engine::ParticleSystem& particles) {
    engine::ParticleSettings& settings = particles.Settings();
    settings.playOnAwake = false;
    settings.looping = true;
    settings.startLifetime = engine::MinMaxFloat(0.25f);
    settings.startSpeed = engine::MinMaxFloat(0.0f);
    settings.gravityModifier = 0.0f;
    settings.rateOverTime = 0.0f;
    settings.burstCount = 0;
    settings.maxParticles = 4096;
    settings.startColor = engine::Color(1.0f, 0.84f, 0.32f, 0.30f);
    settings.startColorChoices = {engine::Color(1.0f, 0.86f, 0.36f, 0.30f), engine::Color(1.0f, 0.80f, 0.26f, 0.34f),
                                  engine::Color(1.0f, 0.92f, 0.55f, 0.26f)};
}

}  // namespace Snowpaint
