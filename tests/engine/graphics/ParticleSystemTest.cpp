// Particle systems: emission from shapes and with overrides, batch emission against one at a
// time, the pool limit, simulation over time, and particles drawn where the camera sees them.
#include <cmath>
#include <random>
#include <vector>

#include "GraphicsTestSupport.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/Shader.h"
#include "runtime/Errors.h"
#include "runtime/Random.h"

using namespace engine;
using graphicstest::GraphicsTest;
using graphicstest::Near;
using graphicstest::PixelOf;

namespace {

class Particles : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        object = SceneObject::Create("particles");
        system = object->AddComponent<ParticleSystem>();
        system->Settings().playOnAwake = false;
        system->Stop(ParticleStopBehavior::StopEmittingAndClear);
    }
    SceneObject* object = nullptr;
    ParticleSystem* system = nullptr;
};

// Settings that vary every drawn value, on a tilted, scaled and moved system in world space.
void VaryEverything(ParticleSystem& particles, ParticleShape shape, Mesh* mesh) {
    ParticleSettings& settings = particles.Settings();
    settings.playOnAwake = false;
    settings.maxParticles = 4096;
    settings.shape = shape;
    settings.radius = 0.7f;
    settings.angle = 30.0f;
    settings.startSpeed = MinMaxFloat(0.5f, 3.0f);
    settings.startLifetime = MinMaxFloat(0.2f, 2.0f);
    settings.startRotation = MinMaxFloat(-45.0f, 45.0f);
    settings.angularVelocity = MinMaxFloat(10.0f, 90.0f);
    settings.gravityModifier = 0.5f;
    settings.startColorChoices = {Color(1, 0, 0, 1), Color(0, 1, 0, 0.5f), Color(0, 0, 1, 0.25f)};
    settings.colorAlongShapeEnabled = true;
    settings.colorAlongShape.keys = {{0.0f, Color(1, 1, 1, 1)}, {0.6f, Color(0.5f, 1, 1, 0.5f)}, {1.0f, Color(1, 1, 1, 0)}};
    settings.sizeAlongShapeEnabled = true;
    settings.sizeAlongShape.keys = {{0.0f, 1.0f}, {1.0f, 0.25f}};
    settings.simulationSpace = SimulationSpace::World;
    particles.SetShapeMesh(mesh);
    Transform* placement = particles.transform();
    placement->SetPosition(Vector3(3, -1, 2));
    placement->SetRotation(Quaternion::Euler(20.0f, 35.0f, -10.0f));
    placement->SetLocalScale(Vector3(1.5f, 0.5f, 2.0f));
}

// Four unit draws a particle (size, offset x, y, z), the ends 0 and 1 among them.
std::vector<float> BatchDraws(int particles, std::uint32_t seed) {
    std::mt19937 source(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<float> draws(static_cast<std::size_t>(particles) * 4);
    for (float& draw : draws) draw = unit(source);
    draws[0] = 0.0f;
    draws[5] = 1.0f;
    return draws;
}

// The batch's particles one at a time, as a caller without the batch would emit them.
void EmitOneAtATime(ParticleSystem& particles, const std::vector<float>& draws, int count, MinMaxFloat sizes,
                    float reach) {
    EmitParams params;
    params.applyShapeToPosition = true;
    for (int i = 0; i < count; ++i) {
        const float* t = &draws[static_cast<std::size_t>(i) * 4];
        params.startSize = runtime::Random::RangeAt(sizes.min, sizes.max, t[0]);
        params.position = Vector3(runtime::Random::RangeAt(-reach, reach, t[1]), runtime::Random::RangeAt(-reach, reach, t[2]),
                                  runtime::Random::RangeAt(-reach, reach, t[3]));
        particles.Emit(params, 1);
    }
}

// Every live particle of both systems is the same, bit for bit.
::testing::AssertionResult SameParticles(const ParticleSystem& actual, const ParticleSystem& expected) {
    if (actual.ParticleCount() != expected.ParticleCount())
        return ::testing::AssertionFailure() << actual.ParticleCount() << " particles, expected " << expected.ParticleCount();
    for (int i = 0; i < actual.ParticleCount(); ++i) {
        if (actual.ParticlePosition(i) != expected.ParticlePosition(i) || actual.ParticleSize(i) != expected.ParticleSize(i) ||
            actual.ParticleColor(i) != expected.ParticleColor(i) || actual.ParticleLifetime(i) != expected.ParticleLifetime(i))
            return ::testing::AssertionFailure() << "particle " << i << " differs";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

// Several chunks of particles on every shape (the Sphere one at a time inside the batch), on one
// thread and on four: the same particles as one at a time from the same seed, moving the same
// way (velocity and gravity), and the system's source left where one at a time leaves it.
TEST_F(Particles, BatchGivesTheParticlesOfOneAtATimeEmissionFromTheSameSeed) {
    Mesh curve;
    std::vector<Vector3> points, normals;
    for (int i = 0; i < 37; ++i) {
        points.emplace_back(0.1f * static_cast<float>(i), std::sin(0.2f * static_cast<float>(i)), 0.05f * static_cast<float>(i));
        normals.push_back(Vector3(std::cos(0.3f * static_cast<float>(i)), 1.0f, 0.2f).Normalized());
    }
    curve.SetVertices(points);
    curve.SetNormals(normals);
    const int count = 1300;
    const std::vector<float> draws = BatchDraws(count, 99);
    const MinMaxFloat sizes(0.2f, 0.3f);
    const float reach = 0.1f;
    const ParticleShape shapes[] = {ParticleShape::Point, ParticleShape::Cone, ParticleShape::MeshVertices,
                                    ParticleShape::Sphere};
    for (int threads : {1, 4}) {
        Graphics::SetThreadCount(threads);
        for (ParticleShape shape : shapes) {
            SCOPED_TRACE(::testing::Message() << "shape " << static_cast<int>(shape) << ", threads " << threads);
            ParticleSystem* single = SceneObject::Create("single")->AddComponent<ParticleSystem>();
            ParticleSystem* batched = SceneObject::Create("batched")->AddComponent<ParticleSystem>();
            for (ParticleSystem* particles : {single, batched}) {
                VaryEverything(*particles, shape, &curve);
                particles->SetRandomSeed(4242);
            }
            EmitOneAtATime(*single, draws, count, sizes, reach);
            EmitBatch batch;
            batch.count = count;
            batch.draws = draws.data();
            batch.startSize = sizes;
            batch.offset = MinMaxFloat(-reach, reach);
            batched->Emit(batch);
            ASSERT_EQ(batched->ParticleCount(), count);
            EXPECT_TRUE(SameParticles(*batched, *single));
            single->Simulate(0.1f);
            batched->Simulate(0.1f);
            EXPECT_TRUE(SameParticles(*batched, *single));
            single->Emit(50);
            batched->Emit(50);
            EXPECT_TRUE(SameParticles(*batched, *single));
        }
    }
    Graphics::SetThreadCount(1);
}

// A nearly full pool takes what fits, drawing only for those (later particles still match); a
// full one takes none; a batch without its draws is refused and changes nothing.
TEST_F(Particles, BatchIntoAFullPoolTakesOnlyWhatFits) {
    Mesh curve;
    curve.SetVertices(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 0, 1}});
    Graphics::SetThreadCount(4);
    ParticleSystem* single = SceneObject::Create("single")->AddComponent<ParticleSystem>();
    ParticleSystem* batched = SceneObject::Create("batched")->AddComponent<ParticleSystem>();
    const std::vector<float> draws = BatchDraws(700, 5);
    EmitBatch batch;
    batch.count = 700;
    batch.draws = draws.data();
    batch.startSize = MinMaxFloat(1.0f, 2.0f);
    batch.offset = MinMaxFloat(-0.5f, 0.5f);
    for (ParticleSystem* particles : {single, batched}) {
        VaryEverything(*particles, ParticleShape::MeshVertices, &curve);
        particles->Settings().maxParticles = 1000;
        particles->Emit(400);
    }
    EmitOneAtATime(*single, draws, 700, batch.startSize, 0.5f);
    batched->Emit(batch);
    EXPECT_EQ(batched->ParticleCount(), 1000);
    EXPECT_TRUE(SameParticles(*batched, *single));
    batched->Emit(batch);
    EXPECT_EQ(batched->ParticleCount(), 1000);
    EmitBatch missing;
    missing.count = 3;
    EXPECT_THROW(batched->Emit(missing), runtime::ArgumentError);
    EXPECT_TRUE(SameParticles(*batched, *single));
    single->Clear();
    batched->Clear();
    single->Emit(30);
    batched->Emit(30);
    EXPECT_TRUE(SameParticles(*batched, *single));
    Graphics::SetThreadCount(1);
}

TEST_F(Particles, MeshVertexShapeBirthsParticlesOnVerticesMappedToTheWorld) {
    Mesh curve;
    curve.SetVertices(std::vector<Vector3>{{1, 0, 0}, {0, 2, 0}, {0, 0, 3}});
    system->SetShapeMesh(&curve);
    system->Settings().shape = ParticleShape::MeshVertices;
    system->Settings().simulationSpace = SimulationSpace::World;
    object->transform()->SetPosition(Vector3(10, 0, 0));
    system->Emit(300);
    ASSERT_EQ(system->ParticleCount(), 300);
    int seen[3] = {0, 0, 0};
    for (int i = 0; i < 300; ++i) {
        const Vector3 p = system->ParticlePosition(i);
        if (p == Vector3(11, 0, 0)) ++seen[0];
        else if (p == Vector3(10, 2, 0)) ++seen[1];
        else if (p == Vector3(10, 0, 3)) ++seen[2];
        else ADD_FAILURE() << "particle off the shape at " << p.x << "," << p.y << "," << p.z;
    }
    for (int n : seen) EXPECT_GT(n, 50);  // every vertex is used
}

TEST_F(Particles, EmitParamsOverridePositionSizeAndColour) {
    Mesh point;
    point.SetVertices(std::vector<Vector3>{{1, 2, 3}});
    system->SetShapeMesh(&point);
    system->Settings().shape = ParticleShape::MeshVertices;
    EmitParams params;
    params.position = Vector3(0.1f, -0.1f, 0.05f);
    params.applyShapeToPosition = true;
    params.startSize = 0.25f;
    system->Emit(params, 1);
    params.applyShapeToPosition = false;
    params.startColor = Color::red();
    system->Emit(params, 1);
    ASSERT_EQ(system->ParticleCount(), 2);
    EXPECT_EQ(system->ParticlePosition(0), Vector3(1.1f, 1.9f, 3.05f));  // shape point plus offset
    EXPECT_EQ(system->ParticlePosition(1), Vector3(0.1f, -0.1f, 0.05f)); // exactly the position
    EXPECT_FLOAT_EQ(system->ParticleSize(0), 0.25f);
    EXPECT_EQ(system->ParticleColor(1), Color::red());
    EXPECT_EQ(system->ParticleColor(0), Color::white());                // from the settings
}

// Born on a curve's vertices, a particle's colour and size follow the curves along the vertex
// order (0 at the first vertex, 1 at the last), also with a size override; off the mesh shape
// (an exact position) they do not apply.
TEST_F(Particles, ColourAndSizeFollowTheirCurvesAlongTheMeshVertexOrder) {
    Mesh curve;
    curve.SetVertices(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    system->SetShapeMesh(&curve);
    ParticleSettings& settings = system->Settings();
    settings.shape = ParticleShape::MeshVertices;
    settings.startColor = Color(1.0f, 0.5f, 0.2f, 0.8f);
    settings.startSize = 2.0f;
    settings.colorAlongShapeEnabled = true;
    settings.colorAlongShape.keys = {{0.0f, Color(1, 1, 1, 0.5f)}, {1.0f, Color(1, 1, 1, 0.0f)}};
    settings.sizeAlongShapeEnabled = true;
    settings.sizeAlongShape.keys = {{0.0f, 1.0f}, {0.5f, 0.5f}, {1.0f, 0.25f}};
    system->Emit(90);
    EmitParams sized;
    sized.applyShapeToPosition = true;
    sized.position = Vector3();
    sized.startSize = 4.0f;
    system->Emit(sized, 30);
    ASSERT_EQ(system->ParticleCount(), 120);
    const float alphaAt[3] = {0.4f, 0.2f, 0.0f}, scaleAt[3] = {1.0f, 0.5f, 0.25f};
    for (int i = 0; i < 120; ++i) {
        const int vertex = static_cast<int>(std::lround(system->ParticlePosition(i).x));
        ASSERT_GE(vertex, 0);
        ASSERT_LE(vertex, 2);
        EXPECT_NEAR(system->ParticleColor(i).a, alphaAt[vertex], 1e-5f) << i;
        EXPECT_NEAR(system->ParticleColor(i).r, 1.0f, 1e-5f);
        EXPECT_NEAR(system->ParticleSize(i), (i < 90 ? 2.0f : 4.0f) * scaleAt[vertex], 1e-5f) << i;
    }
    EmitParams placed;
    placed.position = Vector3(5, 5, 5);
    system->Emit(placed, 1);
    EXPECT_NEAR(system->ParticleColor(120).a, 0.8f, 1e-5f);
    EXPECT_NEAR(system->ParticleSize(120), 2.0f, 1e-5f);
}

TEST_F(Particles, PoolStopsAtMaxParticlesAndClearEmptiesItForReuse) {
    system->Settings().maxParticles = 2000;
    for (int frame = 0; frame < 3; ++frame) {
        system->Clear();
        system->Emit(2000);
        EXPECT_EQ(system->ParticleCount(), 2000);
    }
    system->Emit(5);
    EXPECT_EQ(system->ParticleCount(), 2000);
    system->Settings().maxParticles = 10;
    system->Simulate(0.01f);
    EXPECT_EQ(system->ParticleCount(), 10);
}

TEST_F(Particles, SimulationMovesAgesAndRemovesParticles) {
    ParticleSettings& settings = system->Settings();
    settings.shape = ParticleShape::Point;
    settings.startSpeed = 2.0f;
    settings.gravityModifier = 1.0f;
    settings.startLifetime = MinMaxFloat(1.0f);
    settings.colorOverLifetimeEnabled = true;
    settings.colorOverLifetime.keys = {{0.0f, Color(1, 1, 1, 1)}, {1.0f, Color(1, 1, 1, 0)}};
    settings.sizeOverLifetimeEnabled = true;
    settings.sizeOverLifetime.keys = {{0.0f, 1.0f}, {1.0f, 3.0f}};
    system->Emit(1);
    system->Simulate(0.5f);
    ASSERT_EQ(system->ParticleCount(), 1);
    const Vector3 p = system->ParticlePosition(0);
    EXPECT_NEAR(p.z, 1.0f, 1e-5f);               // along +z at 2 units per second
    EXPECT_NEAR(p.y, -9.81f * 0.5f * 0.5f, 1e-4f); // gravity applied before the move
    EXPECT_NEAR(system->ParticleColor(0).a, 0.5f, 1e-5f);
    EXPECT_NEAR(system->ParticleSize(0), 2.0f, 1e-5f);
    system->Simulate(0.5f);
    EXPECT_EQ(system->ParticleCount(), 0);
}

// The dead go in one step, each replaced by the last live particle (which is then looked at in
// its place): the survivors' order, which is the drawing order, follows from that.
TEST_F(Particles, SimulationRemovesTheDeadByMovingTheLastIntoTheirPlace) {
    struct Case {
        std::vector<bool> dies;      // per particle, by emission order
        std::vector<int> survivors;  // emission indices, in pool order afterwards
    };
    const Case cases[] = {
        {{false, true, false, true, true}, {0, 2}},
        {{true, false, true, false, false}, {4, 1, 3}},
        {{true, true, true}, {}},
        {{false, false}, {0, 1}},
    };
    system->Settings().shape = ParticleShape::Point;
    system->Settings().startSpeed = 1.0f;
    for (const Case& c : cases) {
        system->Clear();
        EmitParams params;
        for (std::size_t i = 0; i < c.dies.size(); ++i) {
            params.position = Vector3(static_cast<float>(i), 0, 0);
            params.startLifetime = c.dies[i] ? 0.05f : 1.0f;
            system->Emit(params, 1);
        }
        system->Simulate(0.1f);
        ASSERT_EQ(system->ParticleCount(), static_cast<int>(c.survivors.size()));
        for (std::size_t k = 0; k < c.survivors.size(); ++k) {
            const Vector3 expected(static_cast<float>(c.survivors[k]), 0.0f, 0.1f);  // moved along +z
            EXPECT_EQ(system->ParticlePosition(static_cast<int>(k)), expected) << "slot " << k;
        }
    }
}

TEST_F(Particles, PlayingEmitsByRateAndBurstUntilStopped) {
    ParticleSettings& settings = system->Settings();
    settings.rateOverTime = 10.0f;
    settings.burstCount = 5;
    settings.startLifetime = MinMaxFloat(100.0f);
    system->Play();
    system->Simulate(0.5f);
    EXPECT_EQ(system->ParticleCount(), 10);  // burst 5 + 0.5 s x 10
    system->Stop();
    system->Simulate(0.5f);
    EXPECT_EQ(system->ParticleCount(), 10);  // stopping keeps the living
    EXPECT_FALSE(system->IsEmitting());
    system->Stop(ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(system->ParticleCount(), 0);
}

TEST_F(Particles, ParticleIsDrawnWhereTheCameraSeesIt) {
    RenderTexture target(32, 32, 24);
    SceneObject* eye = SceneObject::Create("eye");
    eye->transform()->SetPosition(Vector3(0, 0, -10));
    Camera* camera = eye->AddComponent<Camera>();
    camera->SetTargetTexture(&target);
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(4.0f);  // 8 world units over 32 pixels
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Color(0, 0, 0, 1));
    Material additive(Shader::Find("Particles/Additive"));
    system->SetSharedMaterial(&additive);
    system->Settings().simulationSpace = SimulationSpace::World;
    EmitParams params;
    params.position = Vector3(2, -1, 0);
    params.startSize = 1.0f;
    params.startColor = Color(1, 0.5f, 0, 1);
    system->Emit(params, 1);
    camera->Render();
    // (2, -1) is pixel (24, 12); the quad is 4 pixels wide.
    EXPECT_TRUE(Near(PixelOf(target, 24, 12), Color32(255, 128, 0, 255)));
    EXPECT_TRUE(Near(PixelOf(target, 22, 10), Color32(255, 128, 0, 255)));
    EXPECT_EQ(PixelOf(target, 20, 12), Color32(0, 0, 0, 255));
    EXPECT_EQ(PixelOf(target, 16, 16), Color32(0, 0, 0, 255));
    // Two particles on the same spot add up.
    params.startColor = Color(0, 0.25f, 0.5f, 1);
    system->Emit(params, 1);
    camera->Render();
    EXPECT_TRUE(Near(PixelOf(target, 24, 12), Color32(255, 191, 128, 255)));
}
