// The stream jet: growing step by step at the end of each frame, steering while running,
// shrinking from the origin end, the arch's shape, the particle counts of each step and the
// particles' placement on the arch in world space.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/ParticleSystem.h"
#include "game/PeeJet.h"
#include "runtime/Random.h"

using engine::Vector3;
using Snowpaint::PeeJet;

namespace {

// Runs a callback in the per-frame step, like the level controller's input handling does.
class FrameDriver : public engine::Component {
public:
    std::function<void()> onUpdate;
    void OnUpdate() override {
        if (onUpdate) onUpdate();
    }
};

// Stored points are (x, z, y): the world point of a stored one.
Vector3 Unswap(Vector3 stored) { return {stored.x, stored.z, stored.y}; }

// Whether two points are within tolerance of each other.
::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    if (Vector3::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << ", " << actual.z << ") expected ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

class PeeJetTest : public ::testing::Test {
protected:
    void SetUp() override {
        runner = std::make_unique<engine::HeadlessRunner>();
        runtime::Random::InitState(7);
        origin = engine::SceneObject::Create("Origin");
        engine::SceneObject* particlesObject = engine::SceneObject::Create("Stream");
        particles = particlesObject->AddComponent<engine::ParticleSystem>();
        PeeJet::ApplyStreamLook(*particles);
        PeeJet::PlaceParticlesForSwappedStorage(*particles);
        driver = engine::SceneObject::Create("Driver")->AddComponent<FrameDriver>();
    }
    void TearDown() override { runner.reset(); }

    // A jet made the way the scene makes it: references and tuning first, then activation.
    PeeJet* MakeJet(const std::function<void(PeeJet&)>& tune = nullptr) {
        engine::SceneObject* object = engine::SceneObject::Create("Jet");
        object->SetActive(false);
        PeeJet* made = object->AddComponent<PeeJet>();
        made->peeParticles = particles;
        made->start = origin->transform();
        if (tune) tune(*made);
        made->onJetAppeared += [this] { ++appeared; };
        made->onJetDispeared += [this] { ++dispeared; };
        object->SetActive(true);
        return made;
    }
    // Pees towards target in every frame's update.
    void PeeEveryFrame(PeeJet* target, const Vector3& at) {
        driver->onUpdate = [target, at] { target->Pee(at); };
    }
    // Grows a jet fully (Pee every frame until it runs), then leaves the frames idle.
    void GrowFully(PeeJet* jet, Vector3 at) {
        PeeEveryFrame(jet, at);
        ASSERT_TRUE(runner->RunUntil([jet] { return jet->GetState() == PeeJet::State::Peeing; }, 100));
        driver->onUpdate = nullptr;
    }

    std::unique_ptr<engine::HeadlessRunner> runner;
    engine::SceneObject* origin = nullptr;
    engine::ParticleSystem* particles = nullptr;
    FrameDriver* driver = nullptr;
    int appeared = 0;
    int dispeared = 0;
};

}  // namespace

TEST_F(PeeJetTest, NewJetEmitsFromItsOwnMeshVertices) {
    PeeJet* jet = MakeJet();
    ASSERT_NE(jet->EmitterMesh(), nullptr);
    EXPECT_EQ(particles->ShapeMesh(), jet->EmitterMesh());
    EXPECT_EQ(particles->Settings().shape, engine::ParticleShape::MeshVertices);
    EXPECT_EQ(jet->GetState(), PeeJet::State::None);
}

TEST_F(PeeJetTest, GrowsIn21StepsThenAppearsOnceInThe22ndWithDefaults) {
    PeeJet* jet = MakeJet();
    const Vector3 first(0, 0, 5);
    // The growing task keeps its first target even though Pee is called with others.
    int frame = 0;
    driver->onUpdate = [&] { jet->Pee(frame == 0 ? first : Vector3(3, 0, 5 + frame)); };
    // Step 1 runs inside Play (frame 1's update), step s >= 2 at the end of frame s - 1.
    struct Expected {
        int step;
        int points;
        int particles;
    };
    const std::vector<Expected> table = {{2, 50, 196}, {10, 250, 980}, {20, 500, 1960}, {21, 510, 2000}};
    std::size_t next = 0;
    for (frame = 0; frame < 20; ++frame) {
        runner->Step(1);
        const int step = frame + 2;
        ASSERT_EQ(jet->GetState(), PeeJet::State::Appearing) << "step " << step;
        ASSERT_EQ(static_cast<int>(jet->Trajectory().size()), std::min(25 * step, 510)) << "step " << step;
        EXPECT_EQ(particles->ParticleCount(), jet->ParticlesToSpawn());
        if (next < table.size() && table[next].step == step) {
            EXPECT_EQ(jet->ParticlesToSpawn(), table[next].particles) << "step " << step;
            ++next;
        }
    }
    EXPECT_EQ(next, table.size());
    EXPECT_EQ(appeared, 0);
    runner->Step(1);  // step 22: full, so growing ends
    EXPECT_EQ(appeared, 1);
    EXPECT_EQ(jet->GetState(), PeeJet::State::Peeing);
    EXPECT_EQ(jet->Trajectory().size(), 510u);
    EXPECT_EQ(particles->ParticleCount(), 2000);
    // t = 1/n .. 1: the origin itself is not a point, the last one is the first target.
    EXPECT_TRUE(Near(Unswap(jet->Trajectory().back()), first));
    EXPECT_FALSE(Near(Unswap(jet->Trajectory().front()), Vector3(0, 0, 0), 1e-3f));
    runner->Step(3);
    EXPECT_EQ(appeared, 1);
}

TEST_F(PeeJetTest, RunningJetReEmitsEveryFrameAndRebuildsOnlyWhenTheTargetMoves) {
    PeeJet* jet = MakeJet();
    const Vector3 target(0, 0, 4);
    GrowFully(jet, target);
    jet->Pee(target);  // the first Target after growing: the last rebuild's target was (0, 0, 0)
    ASSERT_EQ(jet->Trajectory().size(), 511u);
    EXPECT_TRUE(Near(Unswap(jet->Trajectory().front()), Vector3(0, 0, 0)));
    EXPECT_TRUE(Near(Unswap(jet->Trajectory().back()), target));

    // The origin moves but the target does not: the curve stays, particles are re-emitted.
    const std::vector<Vector3> before = jet->Trajectory();
    origin->transform()->SetPosition(Vector3(1, 0, 0));
    for (int frame = 0; frame < 3; ++frame) {
        jet->Pee(target);
        runner->Step(1);
        EXPECT_EQ(particles->ParticleCount(), 2000);
    }
    EXPECT_EQ(jet->Trajectory(), before);

    // A moved target rebuilds from the origin's current position.
    jet->Pee(Vector3(0, 0, 4.001f));
    ASSERT_EQ(jet->Trajectory().size(), 511u);
    EXPECT_TRUE(Near(Unswap(jet->Trajectory().front()), Vector3(1, 0, 0)));
    EXPECT_TRUE(Near(jet->PreviousTarget(), Vector3(0, 0, 4.001f)));
    EXPECT_EQ(particles->ParticleCount(), 2000);
    // Point i is the arch at t = i / 510, exactly as one point alone computes it.
    for (int i = 0; i <= 510; i += 17) {
        const Vector3 alone = PeeJet::CalculateTrajectoryPosition(Vector3(1, 0, 0), Vector3(0, 0, 4.001f),
                                                                  jet->trajectoryHeight, static_cast<float>(i) / 510.0f);
        EXPECT_EQ(Unswap(jet->Trajectory()[static_cast<std::size_t>(i)]), alone) << "point " << i;
    }
}

// The arch's point at t = 0.5 for origins and targets in different relations.
TEST_F(PeeJetTest, ArchRisesOverTheChordWhicheverEndIsHigher) {
    struct Case {
        const char* name;
        Vector3 from, to;
        Vector3 middle;  // expected world point at t = 0.5, height 2
    };
    const float s = 2.0f / std::sqrt(5.0f);  // height 2 along a unit normal (1, 2) / sqrt 5
    const std::vector<Case> cases = {
        {"same height: straight up", {0, 0, 0}, {3, 0, 4}, {1.5f, 2.0f, 2.0f}},
        {"target lower", {0, 2, 0}, {4, 0, 0}, {2.0f + s, 1.0f + 2.0f * s, 0.0f}},
        {"target higher", {0, 0, 0}, {4, 2, 0}, {2.0f - s, 1.0f + 2.0f * s, 0.0f}},
        {"straight below: no arch", {1, 5, 1}, {1, 0, 1}, {1.0f, 2.5f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        origin->transform()->SetPosition(c.from);
        PeeJet* jet = MakeJet([](PeeJet& j) { j.pointsOnCurve = 2; });
        GrowFully(jet, c.to + Vector3(0, 0, 1));
        jet->Pee(c.to);
        ASSERT_EQ(jet->Trajectory().size(), 3u);
        EXPECT_TRUE(Near(Unswap(jet->Trajectory()[0]), c.from));
        EXPECT_TRUE(Near(Unswap(jet->Trajectory()[1]), c.middle));
        EXPECT_TRUE(Near(Unswap(jet->Trajectory()[2]), c.to));
        jet->Owner()->SetActive(false);
    }
}

TEST_F(PeeJetTest, ParticlesLandOnTheArchInWorldSpace) {
    const float displacement = 0.1f;
    PeeJet* jet = MakeJet();
    const Vector3 target(4, 0, 0);
    GrowFully(jet, target);
    jet->Pee(target);  // rebuild on the final target
    jet->Pee(target);  // and emit on it
    ASSERT_EQ(particles->ParticleCount(), 2000);
    const engine::Matrix4x4& toWorld = particles->transform()->LocalToWorldMatrix();
    float highest = 0.0f;
    for (int i = 0; i < particles->ParticleCount(); ++i) {
        const Vector3 world = toWorld.MultiplyPoint3x4(particles->ParticlePosition(i));
        // Same height: the arch is x = 4t, y = 2 sin(pi t), z = 0.
        const float t = std::clamp(world.x / 4.0f, 0.0f, 1.0f);
        const Vector3 onArch(4.0f * t, 2.0f * std::sin(t * 3.1415927f), 0.0f);
        // Within the offset cube of the nearest point (the arch is flat enough for a loose bound).
        ASSERT_LT(Vector3::Distance(world, onArch), displacement * 3.5f) << "particle " << i;
        EXPECT_LE(std::fabs(world.z), displacement + 1e-5f);
        highest = std::max(highest, world.y);
    }
    EXPECT_GT(highest, 1.8f);  // the top of the arch is populated, in world y
}

TEST_F(PeeJetTest, EmittedParticlesTakeSizesFromTheirRange) {
    PeeJet* jet = MakeJet([](PeeJet& j) {
        j.particleMinSize = 0.5f;
        j.particleMaxSize = 0.6f;
    });
    GrowFully(jet, Vector3(0, 0, 3));
    jet->Pee(Vector3(0, 0, 3));
    ASSERT_EQ(particles->ParticleCount(), 2000);
    for (int i = 0; i < particles->ParticleCount(); ++i) {
        ASSERT_GE(particles->ParticleSize(i), 0.5f);
        ASSERT_LE(particles->ParticleSize(i), 0.6f);
    }
}

// A running jet's frame of particles, on one thread and on four, is what emitting them one at a
// time gives from the same seeds: on the jet's curve, each at a shape point plus an offset with a
// size, from the draws size, x, y, z of every particle in turn.
TEST_F(PeeJetTest, RunningJetEmitsWhatOneAtATimeEmissionGivesOnAnyThreadCount) {
    PeeJet* jet = MakeJet();
    const Vector3 target(3, 1, 2);
    GrowFully(jet, target);
    jet->Pee(target);  // rebuild on the final target
    engine::ParticleSystem* reference = engine::SceneObject::Create("Reference")->AddComponent<engine::ParticleSystem>();
    PeeJet::ApplyStreamLook(*reference);
    PeeJet::PlaceParticlesForSwappedStorage(*reference);
    reference->Settings().shape = engine::ParticleShape::MeshVertices;
    reference->SetShapeMesh(jet->EmitterMesh());
    for (int threads : {1, 4}) {
        engine::Graphics::SetThreadCount(threads);
        particles->SetRandomSeed(31);
        runtime::Random::InitState(12);
        jet->Pee(target);
        ASSERT_EQ(particles->ParticleCount(), 2000);

        reference->Clear();
        reference->SetRandomSeed(31);
        runtime::Random::InitState(12);
        engine::EmitParams params;
        params.applyShapeToPosition = true;
        for (int i = 0; i < 2000; ++i) {
            params.startSize = runtime::Random::Range(jet->particleMinSize, jet->particleMaxSize);
            const float x = runtime::Random::Range(-jet->particleDisplacement, jet->particleDisplacement);
            const float y = runtime::Random::Range(-jet->particleDisplacement, jet->particleDisplacement);
            const float z = runtime::Random::Range(-jet->particleDisplacement, jet->particleDisplacement);
            params.position = Vector3(x, y, z);
            reference->Emit(params, 1);
        }
        for (int i = 0; i < 2000; ++i) {
            ASSERT_EQ(particles->ParticlePosition(i), reference->ParticlePosition(i)) << threads << " threads, particle " << i;
            ASSERT_EQ(particles->ParticleSize(i), reference->ParticleSize(i)) << i;
            ASSERT_EQ(particles->ParticleColor(i), reference->ParticleColor(i)) << i;
            ASSERT_EQ(particles->ParticleLifetime(i), reference->ParticleLifetime(i)) << i;
        }
    }
    engine::Graphics::SetThreadCount(1);
}

TEST_F(PeeJetTest, StopWhileGrowingShrinksWhatExistsAndNeverAppears) {
    PeeJet* jet = MakeJet();
    PeeEveryFrame(jet, Vector3(0, 0, 5));
    runner->Step(3);  // steps 1..4: 100 points, 392 particles
    driver->onUpdate = nullptr;
    ASSERT_EQ(jet->Trajectory().size(), 100u);
    ASSERT_EQ(jet->ParticlesToSpawn(), 392);
    const Vector3 farEnd = jet->Trajectory().back();

    jet->Stop();  // first shrinking step at once
    EXPECT_EQ(jet->GetState(), PeeJet::State::Disappearing);
    EXPECT_EQ(jet->Trajectory().size(), 75u);
    EXPECT_EQ(jet->ParticlesToSpawn(), 367);  // one particle fewer per removed point
    EXPECT_EQ(particles->ParticleCount(), 367);
    runner->Step(1);
    EXPECT_EQ(jet->Trajectory().size(), 50u);
    EXPECT_EQ(jet->Trajectory().back(), farEnd);  // the far end vanishes last
    runner->Step(2);
    EXPECT_TRUE(jet->Trajectory().empty());
    EXPECT_EQ(dispeared, 0);
    runner->Step(1);
    EXPECT_EQ(dispeared, 1);
    EXPECT_EQ(appeared, 0);
    EXPECT_FALSE(particles->IsPlaying());
    EXPECT_EQ(particles->ParticleCount(), 0);
    runner->Step(5);
    EXPECT_EQ(dispeared, 1);
    EXPECT_EQ(appeared, 0);
}

TEST_F(PeeJetTest, StopWithAnEmptyCurveDisappearsInsideStop) {
    PeeJet* jet = MakeJet();
    jet->Stop();
    EXPECT_EQ(dispeared, 1);
    EXPECT_EQ(jet->GetState(), PeeJet::State::Disappearing);
    runner->Step(2);
    EXPECT_EQ(dispeared, 1);
}

TEST_F(PeeJetTest, PeeWhileShrinkingRegrowsAfterTheRemainingPoints) {
    PeeJet* jet = MakeJet();
    GrowFully(jet, Vector3(4, 0, 0));
    jet->Stop();
    runner->Step(1);  // two shrinking steps: 460 points left
    ASSERT_EQ(jet->Trajectory().size(), 460u);
    const std::vector<Vector3> left = jet->Trajectory();

    const Vector3 newTarget(0, 0, 4);
    jet->Pee(newTarget);  // growing restarts at once, keeping the points
    EXPECT_EQ(jet->GetState(), PeeJet::State::Appearing);
    ASSERT_EQ(jet->Trajectory().size(), 485u);
    EXPECT_TRUE(std::equal(left.begin(), left.end(), jet->Trajectory().begin()));
    // New points continue with t counted from the points already there: t = 461 / 510 ...
    const float t = 461.0f / 510.0f;
    const Vector3 expected(0.0f, 2.0f * std::sin(t * 3.1415927f), 4.0f * t);
    EXPECT_TRUE(Near(Unswap(jet->Trajectory()[460]), expected));
    runner->Step(2);  // 510 after step 3, then the growing ends
    EXPECT_EQ(jet->GetState(), PeeJet::State::Peeing);
    EXPECT_EQ(appeared, 2);
    EXPECT_EQ(dispeared, 0);
}

TEST_F(PeeJetTest, StopInEveryFrameLosesTwoStepsPerFrame) {
    PeeJet* jet = MakeJet();
    GrowFully(jet, Vector3(0, 0, 5));
    driver->onUpdate = [jet] { jet->Stop(); };
    for (int frame = 1; frame <= 5; ++frame) {
        runner->Step(1);
        EXPECT_EQ(static_cast<int>(jet->Trajectory().size()), 510 - 50 * frame) << "frame " << frame;
    }
}

TEST_F(PeeJetTest, PointsOnCurveOutsideItsRangeIsClampedInsteadOfMakingNaNPoints) {
    PeeJet* jet = MakeJet([](PeeJet& j) { j.pointsOnCurve = 0; });
    GrowFully(jet, Vector3(0, 0, 2));
    jet->Pee(Vector3(0, 0, 3));
    ASSERT_EQ(jet->Trajectory().size(), 2u);  // treated as 1: t = 0 and 1
    for (const Vector3& p : jet->Trajectory()) EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
}

TEST_F(PeeJetTest, AHandlerThatStopsTheJetWhenItAppearsIsNotUndone) {
    PeeJet* jet = MakeJet();
    jet->onJetAppeared += [jet] { jet->Stop(); };
    jet->Pee(Vector3(0, 0, 5));
    ASSERT_TRUE(runner->RunUntil([this] { return appeared == 1; }, 100));
    EXPECT_EQ(jet->GetState(), PeeJet::State::Disappearing);
    EXPECT_EQ(jet->Trajectory().size(), 485u);
}
