// Materials, property ids, per-renderer overrides and renderer-owned material copies.
#include "GraphicsTestSupport.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Shader.h"

using namespace engine;
using graphicstest::GraphicsTest;
using graphicstest::PixelOf;

namespace {

// The id is looked up on the first call and kept in a function-local static, so the kernel does
// not repeat the name lookup for every span.
int MaskId() {
    static const int id = Shader::PropertyToID("_TestMask");
    return id;
}

// _Color times the red of _TestMask at the pixel (white without a mask).
void MaskKernel(const KernelContext& context, const FragmentSpan& span) {
    // Reading the mask through the context, not from a material, is what lets a renderer's
    // property block replace it. One lookup serves the whole span.
    const Texture* mask = context.GetTexture(MaskId());
    // The red value scales all four channels, alpha included, so a black mask gives (0, 0, 0, 0)
    // even under an opaque colour.
    for (int i = 0; i < span.count; ++i)
        span.out[i] = context.mainColor * SampleOrWhite(mask, span.u[i], span.v[i]).r;
}

// Registered during static initialization, before any test body runs, so the tests can find the
// shader by name. The declared list is what makes HasProperty true for a mask that was never set.
const ShaderRegistration maskShader("Test/Mask", {{{MaskKernel, BlendMode::Opaque, true, true, CullMode::Back}},
                                                  {{"_TestMask", PropertyType::Texture, {}},
                                                   {"_Color", PropertyType::Vector, {1, 1, 1, 1}}}});

}  // namespace

TEST_F(GraphicsTest, PropertyIdsAreStableAndShadersAreFoundByName) {
    const int id = Shader::PropertyToID("_BrushPos");
    EXPECT_EQ(Shader::PropertyToID("_BrushPos"), id);
    EXPECT_NE(Shader::PropertyToID("_BrushSize"), id);
    EXPECT_EQ(Shader::PropertyName(id), "_BrushPos");
    EXPECT_NE(Shader::Find("Unlit/Texture"), nullptr);
    EXPECT_EQ(Shader::Find("No/Such Shader"), nullptr);
}

TEST_F(GraphicsTest, MaterialValuesByNameAndIdAndDeclaredProperties) {
    Material material(Shader::Find("Test/Mask"));
    EXPECT_TRUE(material.HasProperty("_TestMask"));   // declared, not yet set
    EXPECT_FALSE(material.HasProperty("_Lightmap"));
    // Test/Mask does not declare _BrushPos: setting a value is enough for HasProperty to report
    // it. The value is written by name and read back by id, so both routes must reach the same
    // entry.
    material.SetVector("_BrushPos", Vector4(1, 2, 3, 4));
    EXPECT_TRUE(material.HasProperty(Shader::PropertyToID("_BrushPos")));
    EXPECT_EQ(material.GetVector(Shader::PropertyToID("_BrushPos")), Vector4(1, 2, 3, 4));
    material.SetFloat("_BrushSize", 0.05f);
    EXPECT_FLOAT_EQ(material.GetFloat("_BrushSize"), 0.05f);
    Texture2D texture(2, 2);
    material.SetTexture("_TestMask", &texture);
    EXPECT_EQ(material.GetTexture(MaskId()), &texture);
    // Values survive a shader swap; a destroyed texture reads as absent.
    material.SetShader(Shader::Find("Unlit/Color"));
    EXPECT_FLOAT_EQ(material.GetFloat("_BrushSize"), 0.05f);
    // The texture is a local whose storage lasts until the test ends, so the null below comes from
    // its destroyed state and not from the material being told to drop it.
    Object::DestroyImmediate(&texture);
    EXPECT_EQ(material.GetTexture("_TestMask"), nullptr);
}

TEST_F(GraphicsTest, PropertyBlockOverridesOneRendererOnly) {
    RenderTexture target(8, 8, 24);
    SceneObject* eye = SceneObject::Create("eye");
    eye->transform()->SetPosition(Vector3(0, 0, -10));
    Camera* camera = eye->AddComponent<Camera>();
    camera->SetTargetTexture(&target);
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(1.0f);
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Color(0, 0, 0, 1));
    Mesh quad;
    quad.SetQuad(1.0f, 2.0f);
    Material shared(Shader::Find("Test/Mask"));
    shared.SetColor(Color(0, 1, 0, 1));
    MeshRenderer* left = nullptr;
    MeshRenderer* right = nullptr;
    for (float x : {-0.5f, 0.5f}) {
        SceneObject* object = SceneObject::Create("half");
        object->transform()->SetPosition(Vector3(x, 0, 0));
        object->AddComponent<MeshFilter>()->SetSharedMesh(&quad);
        MeshRenderer* renderer = object->AddComponent<MeshRenderer>();
        // Both renderers start from the same material, so a difference between the halves in the
        // first render can only come from the property block.
        renderer->SetSharedMaterial(&shared);
        (x < 0 ? left : right) = renderer;
    }
    Texture2D black(1, 1);
    black.SetPixel(0, 0, Color(0, 0, 0, 1));
    MaterialPropertyBlock block;
    right->GetPropertyBlock(block);
    block.SetTexture("_TestMask", &black);
    right->SetPropertyBlock(block);
    camera->Render();
    EXPECT_EQ(PixelOf(target, 2, 4), Color32(0, 255, 0, 255));
    // Alpha 0 proves that the quad was drawn: the cleared background is also black but has alpha
    // 1.
    EXPECT_EQ(PixelOf(target, 6, 4), Color32(0, 0, 0, 0));   // masked by the override
    EXPECT_EQ(shared.GetTexture("_TestMask"), nullptr);      // the material is untouched
    // The renderer's own material copy changes that renderer alone.
    left->Material()->SetColor(Color(1, 0, 0, 1));
    EXPECT_NE(left->SharedMaterial(), &shared);
    EXPECT_EQ(left->Material(), left->SharedMaterial());      // made once, then reused
    camera->Render();
    EXPECT_EQ(PixelOf(target, 2, 4), Color32(255, 0, 0, 255));
    // The shared material is still green after the left half turned red, so the colour went into
    // the copy alone.
    EXPECT_EQ(shared.GetColor(), Color(0, 1, 0, 1));
}

TEST_F(GraphicsTest, MeshKeepsCapacityAndChecksTriangles) {
    Mesh mesh;
    std::vector<Vector3> points(511, Vector3(1, 2, 3));
    // One odd point makes each bound distinct: x runs from -1 to 1, y from 2 to 5 and z from 0 to
    // 3. Index 7 survives the later cut to 300 points.
    points[7] = Vector3(-1, 5, 0);
    mesh.SetVertices(points);
    const Vector3* storage = mesh.Vertices().data();
    mesh.Clear();
    points.resize(300);
    mesh.SetVertices(points);
    EXPECT_EQ(mesh.Vertices().data(), storage);  // no new allocation
    EXPECT_EQ(mesh.VertexCount(), 300);
    EXPECT_EQ(mesh.GetBounds().Min(), Vector3(-1, 2, 0));
    EXPECT_EQ(mesh.GetBounds().Max(), Vector3(1, 5, 3));
    // With 300 vertices the highest valid index is 299, so 300 is the first one out of range.
    EXPECT_THROW(mesh.SetTriangles({0, 1, 300}), runtime::ArgumentError);
    // Two indices do not make a whole triangle.
    EXPECT_THROW(mesh.SetTriangles({0, 1}), runtime::ArgumentError);
    // Submesh 1 does not exist until SetSubMeshCount(2) below; the same call then succeeds.
    EXPECT_THROW(mesh.SetTriangles({0, 1, 2}, 1), runtime::IndexOutOfRangeError);
    mesh.SetSubMeshCount(2);
    mesh.SetTriangles({0, 1, 2}, 1);
    // Only the accepted call counts: the three rejected ones left no indices behind.
    EXPECT_EQ(mesh.Triangles().size(), 3u);
}
