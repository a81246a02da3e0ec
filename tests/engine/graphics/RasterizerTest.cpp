// The rasterizer seen through cameras and screen-space drawing: coverage, fill rule, culling,
// depth (the far plane included), perspective-correct texturing and blending.
#include "GraphicsTestSupport.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Rasterizer.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Shader.h"

using namespace engine;
using graphicstest::GraphicsTest;
using graphicstest::Near;
using graphicstest::PixelOf;

namespace {

// A 2 x 2 texture: red bottom-left, green bottom-right, blue top-left, white top-right.
std::unique_ptr<Texture2D> Quadrants() {
    auto texture = std::make_unique<Texture2D>(2, 2);
    texture->SetPixel(0, 0, Color::red());
    texture->SetPixel(1, 0, Color::green());
    texture->SetPixel(0, 1, Color::blue());
    texture->SetPixel(1, 1, Color::white());
    texture->SetFilterMode(FilterMode::Point);
    texture->SetWrapMode(TextureWrapMode::Clamp);
    return texture;
}

// A camera at (0, 0, -distance) looking along +z into a size x size target with depth.
class CameraScene : public GraphicsTest {
protected:
    void MakeCamera(int size, bool orthographic = false, float distance = 10.0f) {
        target = std::make_unique<RenderTexture>(size, size, 24);
        SceneObject* eye = SceneObject::Create("eye");
        eye->transform()->SetPosition(Vector3(0, 0, -distance));
        camera = eye->AddComponent<Camera>();
        camera->SetTargetTexture(target.get());
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(Color(0, 0, 0, 1));
        camera->SetOrthographic(orthographic);
        camera->SetOrthographicSize(1.0f);
        camera->SetFieldOfView(90.0f);
    }
    // A quad object with its own mesh and a material of shader `shaderName`.
    MeshRenderer* AddQuad(const std::string& shaderName, Texture* texture, Vector3 position, float width, float height) {
        auto& mesh = meshes.emplace_back(std::make_unique<Mesh>());
        mesh->SetQuad(width, height);
        auto& material = materials.emplace_back(std::make_unique<Material>(Shader::Find(shaderName)));
        material->SetMainTexture(texture);
        SceneObject* object = SceneObject::Create("quad");
        object->transform()->SetPosition(position);
        object->AddComponent<MeshFilter>()->SetSharedMesh(mesh.get());
        MeshRenderer* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(material.get());
        return renderer;
    }

    std::unique_ptr<RenderTexture> target;
    Camera* camera = nullptr;
    std::vector<std::unique_ptr<Mesh>> meshes;
    std::vector<std::unique_ptr<Material>> materials;
};

}  // namespace

TEST_F(CameraScene, TexturedQuadSeenByPerspectiveCameraShowsEachQuadrant) {
    MakeCamera(32);
    auto texture = Quadrants();
    // 90 degrees at distance 10 sees 20 x 20 world units; a 10 x 10 quad covers the middle half.
    AddQuad("Unlit/Texture", texture.get(), Vector3(0, 0, 0), 10.0f, 10.0f);
    camera->Render();
    EXPECT_EQ(PixelOf(*target, 10, 10), Color32(255, 0, 0, 255));   // bottom-left quadrant
    EXPECT_EQ(PixelOf(*target, 21, 10), Color32(0, 255, 0, 255));
    EXPECT_EQ(PixelOf(*target, 10, 21), Color32(0, 0, 255, 255));
    EXPECT_EQ(PixelOf(*target, 21, 21), Color32(255, 255, 255, 255));
    EXPECT_EQ(PixelOf(*target, 2, 2), Color32(0, 0, 0, 255));        // background
    EXPECT_EQ(PixelOf(*target, 29, 29), Color32(0, 0, 0, 255));
    // The quad spans pixels 8..23 exactly.
    EXPECT_NE(PixelOf(*target, 8, 8), Color32(0, 0, 0, 255));
    EXPECT_EQ(PixelOf(*target, 7, 8), Color32(0, 0, 0, 255));
    EXPECT_NE(PixelOf(*target, 23, 23), Color32(0, 0, 0, 255));
    EXPECT_EQ(PixelOf(*target, 24, 23), Color32(0, 0, 0, 255));
}

TEST_F(CameraScene, TexturingIsPerspectiveCorrect) {
    MakeCamera(64);
    auto texture = Quadrants();
    MeshRenderer* quad = AddQuad("Unlit/Texture", texture.get(), Vector3(0, 0, 0), 12.0f, 12.0f);
    // Tilt the quad about y so its right half recedes; the texture's middle (u = 0.5) then lies
    // at the projection of the quad's centre, left of the screen-space middle of the quad.
    quad->transform()->SetRotation(Quaternion::Euler(0, 60, 0));
    camera->Render();
    const Vector3 centre = camera->WorldToScreenPoint(Vector3(0, 0, 0));
    const Vector3 left = camera->WorldToScreenPoint(quad->transform()->TransformPoint(Vector3(-6, 0, 0)));
    const Vector3 right = camera->WorldToScreenPoint(quad->transform()->TransformPoint(Vector3(6, 0, 0)));
    const float affineMiddle = (left.x + right.x) * 0.5f;
    ASSERT_GT(affineMiddle - centre.x, 3.0f);  // the two guesses are pixels apart
    const int row = 20;  // lower half: red on the left of u = 0.5, green on the right
    EXPECT_EQ(PixelOf(*target, static_cast<int>(centre.x) - 1, row), Color32(255, 0, 0, 255));
    EXPECT_EQ(PixelOf(*target, static_cast<int>(centre.x) + 2, row), Color32(0, 255, 0, 255));
}

TEST_F(GraphicsTest, SharedEdgesAreFilledExactlyOnce) {
    // Additive half-grey triangles: a pixel drawn twice would read 255, a hole 0.
    RenderTexture target(32, 32);
    target.Clear(false, true, Color(0, 0, 0, 1));
    RenderTexture::SetActive(&target);
    Material material(Shader::Find("Particles/Additive"));
    const Color half(0.5f, 0.5f, 0.5f, 1.0f);
    // A fan of triangles around an off-grid centre, plus diagonals that hit pixel centres.
    const Vector2 centre(13.37f, 17.5f);
    const Vector2 ring[] = {{3, 3}, {3, 29}, {16, 29.5f}, {29, 29}, {29, 16}, {29, 3}, {16, 3}};
    std::vector<ScreenVertex2D> vertices{{centre, {0, 0}, half}};
    for (const Vector2& p : ring) vertices.push_back({p, {0, 0}, half});
    std::vector<int> indices;
    for (int i = 1; i <= 7; ++i) indices.insert(indices.end(), {0, i, i % 7 + 1});
    Graphics::DrawScreenTriangles(vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                                  static_cast<int>(indices.size()), nullptr, &material);
    RenderTexture::SetActive(nullptr);
    for (int y = 4; y < 28; ++y)
        for (int x = 4; x < 28; ++x) ASSERT_TRUE(Near(PixelOf(target, x, y), Color32(128, 128, 128, 255))) << x << "," << y;
    EXPECT_EQ(PixelOf(target, 1, 1), Color32(0, 0, 0, 255));
}

TEST_F(GraphicsTest, PixelsPastTheFarPlaneAreLeftOutWithoutADepthBuffer) {
    // A quad across a 32 x 32 target without depth, its depth (z * 0.5 + 0.5) rising from left
    // to right: pixels whose depth passes 1 are not drawn, whether one end or both lie beyond.
    struct Case {
        float zLeft, zRight;  // clip-space z at x = 0 and x = 32 (w = 1)
        int firstDrawn, lastDrawn;
    };
    // Depth at pixel centre x: (1 + zLeft + (zRight - zLeft) * (x + 0.5) / 32) / 2.
    const Case cases[] = {{-0.6f, 0.9f, 0, 31}, {-0.6f, 2.2f, 0, 17}, {1.2f, 2.0f, -1, -1}, {0.9f, -0.9f, 0, 31}};
    for (const Case& c : cases) {
        RenderTexture target(32, 32, 0);
        target.Clear(false, true, Color(0, 0, 0, 1));
        Material material(Shader::Find("Unlit/Color"));
        material.SetColor(Color::white());
        ClipVertex quad[4];
        const float xs[4] = {-1, -1, 1, 1}, ys[4] = {-1, 1, 1, -1};
        for (int k = 0; k < 4; ++k) {
            quad[k].position = Vector4(xs[k], ys[k], xs[k] < 0 ? c.zLeft : c.zRight, 1.0f);
            quad[k].color = Color::white();
        }
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        const KernelContext context(&material, nullptr);
        Rasterizer::DrawTriangles(target, Viewport{0, 0, 32, 32}, *material.GetShader()->Pass(0), context, quad, 4, indices, 6);
        for (int x = 0; x < 32; ++x) {
            const bool drawn = x >= c.firstDrawn && x <= c.lastDrawn;
            EXPECT_EQ(PixelOf(target, x, 16), drawn ? Color32(255, 255, 255, 255) : Color32(0, 0, 0, 255))
                << "z " << c.zLeft << " to " << c.zRight << ", x " << x;
        }
    }
}

TEST_F(CameraScene, BackFacesAreCulledUnlessThePassDrawsBothSides) {
    MakeCamera(16);
    MeshRenderer* opaque = AddQuad("Unlit/Color", nullptr, Vector3(0, 0, 0), 10.0f, 10.0f);
    opaque->transform()->SetRotation(Quaternion::Euler(0, 180, 0));  // its back faces the camera
    camera->Render();
    EXPECT_EQ(PixelOf(*target, 8, 8), Color32(0, 0, 0, 255));
    opaque->SharedMaterial()->SetShader(Shader::Find("Unlit/Transparent"));  // culling off
    camera->Render();
    EXPECT_EQ(PixelOf(*target, 8, 8), Color32(255, 255, 255, 255));
}

TEST_F(CameraScene, DepthKeepsTheNearerSurfaceWhateverTheOrder) {
    MakeCamera(16);
    MeshRenderer* nearQuad = AddQuad("Unlit/Color", nullptr, Vector3(0, 0, 0), 10.0f, 10.0f);
    MeshRenderer* farQuad = AddQuad("Unlit/Color", nullptr, Vector3(0, 0, 5), 40.0f, 40.0f);
    nearQuad->SharedMaterial()->SetColor(Color::red());
    farQuad->SharedMaterial()->SetColor(Color::green());
    // Same queue and layer: the far one sorts later only by distance, so force the order.
    nearQuad->SetSortingOrder(0);
    farQuad->SetSortingOrder(1);
    camera->Render();
    EXPECT_EQ(PixelOf(*target, 8, 8), Color32(255, 0, 0, 255));
    EXPECT_EQ(PixelOf(*target, 1, 1), Color32(0, 255, 0, 255));
    nearQuad->SetSortingOrder(2);  // now drawn after the far quad
    camera->Render();
    EXPECT_EQ(PixelOf(*target, 8, 8), Color32(255, 0, 0, 255));
}

TEST_F(CameraScene, CullingMaskAndDisabledRenderersHideObjects) {
    MakeCamera(16);
    MeshRenderer* quad = AddQuad("Unlit/Color", nullptr, Vector3(0, 0, 0), 10.0f, 10.0f);
    quad->Owner()->SetLayer(3);
    camera->SetCullingMask(~(1 << 3));
    camera->Render();
    EXPECT_EQ(PixelOf(*target, 8, 8), Color32(0, 0, 0, 255));
    camera->SetCullingMask(-1);
    quad->SetEnabled(false);
    camera->Render();
    EXPECT_EQ(PixelOf(*target, 8, 8), Color32(0, 0, 0, 255));
    quad->SetEnabled(true);
    camera->Render();
    EXPECT_EQ(PixelOf(*target, 8, 8), Color32(255, 255, 255, 255));
}

TEST_F(GraphicsTest, AlphaAndAdditiveBlendingValues) {
    struct Case {
        const char* shader;
        Color background, drawn;
        Color32 expected;
    };
    const Case cases[] = {
        // alpha: src * a + dst * (1 - a), on every channel
        {"UI/Default", Color(0, 0, 1, 1), Color(1, 0, 0, 0.5f), Color32(128, 0, 128, 191)},
        {"UI/Default", Color(0.2f, 0.2f, 0.2f, 1), Color(1, 1, 1, 0.25f), Color32(102, 102, 102, 207)},
        // additive: src * a + dst, clamped
        {"Particles/Additive", Color(0.2f, 0.5f, 0.9f, 1), Color(0.4f, 0.4f, 0.4f, 1), Color32(153, 230, 255, 255)},
        {"Particles/Additive", Color(0.2f, 0.2f, 0.2f, 0), Color(1, 1, 1, 0.5f), Color32(179, 179, 179, 64)},
    };
    for (const Case& c : cases) {
        RenderTexture target(4, 4);
        target.Clear(false, true, c.background);
        RenderTexture::SetActive(&target);
        Material material(Shader::Find(c.shader));
        Graphics::DrawTexture(Rect(0, 0, 4, 4), nullptr, Rect(0, 0, 1, 1), c.drawn, &material);
        RenderTexture::SetActive(nullptr);
        EXPECT_TRUE(Near(PixelOf(target, 2, 2), c.expected)) << c.shader;
    }
}

TEST_F(CameraScene, OrthographicConversionsRoundTripAndRaysHitTheirPoint) {
    MakeCamera(32, true);
    const Vector3 world(0.5f, -0.25f, 3.0f);
    const Vector3 screen = camera->WorldToScreenPoint(world);
    EXPECT_NEAR(screen.x, 24.0f, 1e-4f);  // ortho size 1: x = 0.5 maps to 3/4 of 32 pixels
    EXPECT_NEAR(screen.y, 12.0f, 1e-4f);
    EXPECT_NEAR(screen.z, 13.0f, 1e-4f);  // distance in front of the eye
    const Vector3 back = camera->ScreenToWorldPoint(screen);
    EXPECT_NEAR(back.x, world.x, 1e-4f);
    EXPECT_NEAR(back.y, world.y, 1e-4f);
    EXPECT_NEAR(back.z, world.z, 1e-4f);
}

TEST_F(CameraScene, PerspectiveRayThroughAScreenPointPassesThroughItsWorldPoint) {
    MakeCamera(32);
    camera->transform()->SetRotation(Quaternion::Euler(30, 10, 0));
    const Vector3 world(1.5f, -2.0f, 6.0f);
    const Vector3 screen = camera->WorldToScreenPoint(world);
    const Ray ray = camera->ScreenPointToRay(screen);
    const Vector3 toPoint = world - ray.origin;
    const float along = Vector3::Dot(toPoint, ray.direction);
    const Vector3 closest = ray.origin + ray.direction * along;
    EXPECT_NEAR((closest - world).Magnitude(), 0.0f, 1e-3f);
    const Vector3 viaViewport = camera->ViewportToWorldPoint(camera->WorldToViewportPoint(world));
    EXPECT_NEAR((viaViewport - world).Magnitude(), 0.0f, 1e-3f);
}

TEST_F(CameraScene, MainCameraPrefersTheTaggedOne) {
    MakeCamera(8);
    SceneObject* other = SceneObject::Create("other");
    Camera* tagged = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), camera);
    other->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), tagged);
    other->SetActive(false);
    EXPECT_EQ(Camera::Main(), camera);
}

TEST_F(CameraScene, FrameLoopRendersEnabledCamerasIntoTheirTargets) {
    MakeCamera(8);
    camera->SetBackgroundColor(Color(0, 0, 1, 1));
    runner->Step();
    EXPECT_EQ(PixelOf(*target, 4, 4), Color32(0, 0, 255, 255));
}

// The camera's depth clear waits until something depth-tested draws; whatever waits, a pass
// sees the cleared depth: a test-only pass over stale depth shows, and is still hidden behind
// what an earlier pass of the same frame wrote nearer.
TEST_F(CameraScene, DeferredDepthClearsAreSeenByEveryPass) {
    MakeCamera(64);
    camera->SetClearFlags(CameraClearFlags::Depth);
    auto white = std::make_unique<Texture2D>(1, 1);
    white->SetPixel(0, 0, Color::white());
    white->Apply(false);
    MeshRenderer* glass = AddQuad("Unlit/Transparent", white.get(), Vector3(0, 0, 5), 40.0f, 40.0f);
    glass->SharedMaterial()->SetColor(Color::green());
    target->Create();
    target->Clear(true, true, Color(0, 0, 0, 1), 0.0f);   // stale depth: nearer than anything
    camera->Render();
    EXPECT_EQ(PixelOf(*target, 32, 32), Color32(0, 255, 0, 255));
    EXPECT_EQ(PixelOf(*target, 2, 62), Color32(0, 255, 0, 255));

    MeshRenderer* wall = AddQuad("Unlit/Color", nullptr, Vector3(0, 0, 0), 4.0f, 4.0f);
    wall->SharedMaterial()->SetColor(Color::red());
    target->Clear(true, true, Color(0, 0, 0, 1), 0.0f);
    camera->Render();
    EXPECT_EQ(PixelOf(*target, 32, 32), Color32(255, 0, 0, 255));   // the glass behind the wall is hidden
    EXPECT_EQ(PixelOf(*target, 2, 62), Color32(0, 255, 0, 255));    // rows the wall left alone
    EXPECT_EQ(PixelOf(*target, 2, 32), Color32(0, 255, 0, 255));    // a row the wall's draw cleared
}
