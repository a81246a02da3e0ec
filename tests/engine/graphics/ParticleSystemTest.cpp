// Particle systems: emission from shapes and with overrides, the pool limit, simulation over
// time, and particles drawn where the camera sees them.
#include <cmath>

#include "GraphicsTestSupport.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/Shader.h"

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

}  // namespace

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
