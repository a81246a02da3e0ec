// Scene-object extensions: component searches up and down, layers and sorting, immediate
// drawing at a pose (with a replacement shader), transform components, resets and global
// scale, UI filling, scene lookups, template loading and light-map textures of materials.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture2D.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/util/MaterialExtension.h"
#include "framework/util/SceneClassesExtension.h"
#include "framework/util/SceneObjectExtension.h"
#include "framework/util/TransformExtension.h"

namespace utiltest {

// A component to look for, remembering where it sits.
class Marker : public engine::CopyableComponent<Marker> {
public:
    // Tells markers apart in the assertions. It starts at 0, so the tests use non-zero ids to
    // recognise a marker they set up themselves.
    int id = 0;
};
// Not attached to any object here, so a search for it has to come back empty even where a Marker
// is present.
class OtherMarker : public engine::CopyableComponent<OtherMarker> {};

}  // namespace utiltest

namespace {

using engine::Color;
using engine::Color32;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;
using utiltest::Marker;
using SOE = SceneObjectExtension;

class SceneObjectExtensionTest : public ::testing::Test {
protected:
    // replaceShader is static and outlives the fixture, so a shader set by one test would
    // otherwise still be in force for the next one.
    void TearDown() override { SOE::replaceShader.Reset(); }

    // The parent is dereferenced and must not be null; roots are made with SceneObject::Create
    // directly.
    static SceneObject* Child(const char* name, SceneObject* parent) { return SceneObject::Create(name, parent->transform()); }
    // Adds a new component on every call instead of reusing one, so marking the same object twice
    // leaves two markers on it.
    static Marker* Mark(SceneObject* object, int id) {
        auto* marker = object->AddComponent<Marker>();
        marker->id = id;
        return marker;
    }

    // A fixture member, so every test runs with a runner of its own, already constructed when
    // SetUp starts. Step() moves it on by a frame, which deferred destruction depends on.
    engine::HeadlessRunner runner;
};

TEST_F(SceneObjectExtensionTest, SearchesDownTheTreeInChildOrder) {
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* a = Child("A", root);
    SceneObject* a1 = Child("A1", a);
    SceneObject* b = Child("B", root);
    Mark(a1, 11);
    Mark(b, 2);
    Mark(b, 3);   // a second one on the same object is not listed
    a->SetActive(false);   // inactive objects are searched too
    // A1 lies two levels down and B only one, yet A1 wins: the search finishes A's whole branch
    // before it turns to B. A level-by-level search would return 2 here.
    EXPECT_EQ(SOE::FindComponentInChildren<Marker>(root)->id, 11);
    EXPECT_EQ(SOE::FindComponentInChildren<Marker>(b)->id, 2);
    EXPECT_EQ(SOE::FindComponentInChildren<utiltest::OtherMarker>(root), nullptr);
    EXPECT_EQ(SOE::FindComponentInChildren<Marker>(nullptr), nullptr);

    std::vector<Marker*> found;
    SOE::FindComponentsInChildren(root, found);
    // Three markers exist below the root, but B contributes only its first one, the same one the
    // single search returned.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->id, 11);
    EXPECT_EQ(found[1]->id, 2);
    // A null root leaves the list as it was, neither cleared nor extended.
    SOE::FindComponentsInChildren<Marker>(nullptr, found);
    EXPECT_EQ(found.size(), 2u);
}

TEST_F(SceneObjectExtensionTest, ChainListsRootChildGrandchildInOrder) {
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* child = Child("Child", root);
    SceneObject* grandchild = Child("Grandchild", child);
    // Markers are added from the bottom up, so the expected 1, 2, 3 can only come from the
    // position in the tree and not from the order of creation.
    Mark(grandchild, 3);
    Mark(child, 2);
    Mark(root, 1);
    std::vector<Marker*> found;
    SOE::FindComponentsInChildren(root, found);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0]->id, 1);
    EXPECT_EQ(found[1]->id, 2);
    EXPECT_EQ(found[2]->id, 3);
}

// Contrasts the two upward searches: FindComponentInParent begins with the object it is given,
// while GetComponentOnlyInParent begins with that object's parent.
TEST_F(SceneObjectExtensionTest, SearchesUpTheTree) {
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* middle = Child("Middle", root);
    SceneObject* leaf = Child("Leaf", middle);
    Mark(root, 1);
    Mark(leaf, 3);
    EXPECT_EQ(SOE::FindComponentInParent<Marker>(leaf)->id, 3);
    EXPECT_EQ(SOE::FindComponentInParent<Marker>(middle)->id, 1);
    EXPECT_EQ(SOE::FindComponentInParent<Marker>(nullptr), nullptr);

    EXPECT_EQ(SOE::GetComponentOnlyInParent<Marker>(root), nullptr);   // the root itself is not searched
    // The leaf carries marker 3 itself, but the walk starts at Middle, which has none yet, and
    // ends at the root's marker 1.
    EXPECT_EQ(SOE::GetComponentOnlyInParent<Marker>(leaf)->id, 1);
    // The overload taking a runtime type has to find the very same component as the template, and
    // null for a type that no ancestor has.
    EXPECT_EQ(SOE::GetComponentOnlyInParent(leaf, typeid(Marker)), root->GetComponent<Marker>());
    EXPECT_EQ(SOE::GetComponentOnlyInParent(leaf, typeid(utiltest::OtherMarker)), nullptr);
    // With a marker on Middle as well, the nearest ancestor wins over the root.
    Mark(middle, 2);
    EXPECT_EQ(SOE::GetComponentOnlyInParent<Marker>(leaf)->id, 2);
    middle->SetActive(false);   // an inactive ancestor is skipped; the walk goes on above it
    EXPECT_EQ(SOE::GetComponentOnlyInParent<Marker>(leaf)->id, 1);
    // Both ancestors still carry markers, but neither is active now, so nothing is left to find.
    root->SetActive(false);
    EXPECT_EQ(SOE::GetComponentOnlyInParent<Marker>(leaf), nullptr);
}

TEST_F(SceneObjectExtensionTest, RequiredComponentIsFoundOrAddedAndRemembered) {
    SceneObject* object = SceneObject::Create("Object");
    Marker* cached = nullptr;
    // The second argument is read and written: a live component in it is handed back, otherwise
    // the result of looking up or adding is stored there.
    Marker* added = SOE::GetRequiredComponent(object, cached);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(cached, added);
    EXPECT_EQ(SOE::GetRequiredComponent(object, cached), added);
    // Counting the components shows that the second call reused the remembered marker and did not
    // add another.
    EXPECT_EQ(object->GetComponents<Marker>().size(), 1u);

    SceneObject* other = SceneObject::Create("Other");
    Marker* existing = Mark(other, 5);
    // Points at the marker of the first object while the call below asks about the other one. If
    // the remembered pointer were still accepted after the destruction, the wrong component would
    // come back instead of the existing one. The variables added and cached refer to the same
    // destroyed marker, so don't use them past this point.
    Marker* stale = added;
    engine::Object::DestroyImmediate(stale);   // a destroyed component counts as absent
    EXPECT_EQ(SOE::GetRequiredComponent(other, stale), existing);
}

TEST_F(SceneObjectExtensionTest, LayersAndSortingReachEveryDescendant) {
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* child = Child("Child", root);
    SceneObject* grandchild = Child("Grandchild", child);
    SOE::SetLayerRecursively(root, 7);
    for (SceneObject* object : {root, child, grandchild}) EXPECT_EQ(object->Layer(), 7);
    // A null root is accepted and does nothing.
    SOE::SetLayerRecursively(nullptr, 3);

    // The renderer and the canvas sit at different depths, and the root has neither, so one call
    // has to pass through a bare object and handle both kinds of component.
    auto* renderer = grandchild->AddComponent<engine::MeshRenderer>();
    renderer->SetSortingOrder(4);
    auto* canvas = child->AddComponent<engine::Canvas>();
    canvas->SetSortOrder(1);
    // Without an order only the layer changes: the renderer keeps its 4 and the canvas its 1.
    SOE::SetSortingLayerRecursively(root, 9, std::nullopt);
    EXPECT_EQ(renderer->SortingLayerID(), 9);
    EXPECT_EQ(renderer->SortingOrder(), 4);
    EXPECT_EQ(canvas->SortOrder(), 1);
    // A given order overwrites both earlier values, however different they were.
    SOE::SetSortingLayerRecursively(root, 2, 6);
    EXPECT_EQ(renderer->SortingLayerID(), 2);
    EXPECT_EQ(renderer->SortingOrder(), 6);
    EXPECT_EQ(canvas->SortOrder(), 6);
}

// ---- Immediate drawing -------------------------------------------------------------------------

class RenderTest : public SceneObjectExtensionTest {
protected:
    // Prepares a black 64 by 64 target and a blue textured quad. Tests then draw with SOE::Render
    // and read single pixels back through At().
    void SetUp() override {
        engine::Graphics::SetThreadCount(1);
        // With identity matrices world coordinates are clip coordinates, so a quad drawn at x =
        // -0.5 can be looked up with At(-0.5, y). Any other view would break the expected
        // positions.
        engine::Graphics::SetViewProjection(engine::Matrix4x4::identity(), engine::Matrix4x4::identity());
        target.Clear(false, true, Color(0, 0, 0, 1));
        engine::RenderTexture::SetActive(&target);
        // A square of half-width 0.125 in clip space, wound both ways so culling keeps one.
        quad.SetVertices({{-0.125f, -0.125f, 0.5f}, {0.125f, -0.125f, 0.5f}, {0.125f, 0.125f, 0.5f}, {-0.125f, 0.125f, 0.5f}});
        quad.SetTriangles({0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2});
        blue.SetPixels(std::vector<Color>(4, Color(0, 0, 1, 1)));
        blue.Apply();
        material.SetMainTexture(&blue);
        // A white tint leaves the texture's blue unchanged, and it is also what a shader without
        // the texture would show. Blue or white therefore tells which shader drew a pixel.
        material.SetColor(Color(1, 1, 1, 1));
    }
    void TearDown() override {
        // The active target points at a member of this fixture, so it has to be cleared before
        // that member is destroyed.
        engine::RenderTexture::SetActive(nullptr);
        // Overriding hides the base version, so it is called explicitly; without it the
        // replacement shader would stay set for later tests.
        SceneObjectExtensionTest::TearDown();
    }

    // An object with the quad drawn by a mesh filter and renderer.
    SceneObject* MakeQuadObject(const char* name, engine::Transform* parent = nullptr) {
        // All quads share the fixture's one mesh and one material by pointer, so a change to the
        // material shows on every object made here.
        SceneObject* object = SceneObject::Create(name, parent);
        object->AddComponent<engine::MeshFilter>()->SetSharedMesh(&quad);
        object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(&material);
        return object;
    }
    // The pixel at clip-space point (x, y).
    Color32 At(float x, float y) const {
        // Maps -1..1 to 0..64: -0.5 gives column 16, 0 gives 32 and 0.5 gives 48. The value 1
        // would give 64, one past the last pixel, so keep both coordinates at -1 or above and
        // below 1.
        const int px = static_cast<int>((x * 0.5f + 0.5f) * 64.0f);
        const int py = static_cast<int>((y * 0.5f + 0.5f) * 64.0f);
        return target.Row(py)[px];
    }

    // The size is repeated as 64.0f in At(); change both together.
    engine::RenderTexture target{64, 64};
    engine::Mesh quad;
    engine::Texture2D blue{2, 2};
    // Base class members are constructed first, so the runner already exists when the shader is
    // looked up here, and it is destroyed after these members.
    engine::Material material{engine::Shader::Find("Unlit/Texture")};
};

TEST_F(RenderTest, DrawsEachPartAtThePoseWithItsUnrotatedOffset) {
    SceneObject* body = MakeQuadObject("Body");
    body->transform()->SetPosition(Vector3(5, 5, 0));   // the object's own place does not matter
    SceneObject* arm = MakeQuadObject("Arm", body->transform());
    arm->transform()->SetLocalPosition(Vector3(0.5f, 0, 0));

    // The body lands at (-0.5, 0) and the arm at -0.5 + 0.5 = 0. A quarter turn maps the square
    // onto itself, so only the arm's place can reveal whether the offset was turned.
    SOE::Render(body, Vector3(-0.5f, 0, 0), Quaternion::Euler(0, 0, 90));
    EXPECT_EQ(At(-0.5f, 0), Color32(0, 0, 255, 255));
    EXPECT_EQ(At(0, 0), Color32(0, 0, 255, 255));        // the arm: offset (0.5, 0, 0), not turned
    // Would be blue if the arm were placed by its offset alone, without the pose's position.
    EXPECT_EQ(At(0.5f, 0), Color32(0, 0, 0, 255));
    // Would be blue if the offset were turned too: (0.5, 0) rotated by 90 degrees is (0, 0.5),
    // which puts the arm at (-0.5, 0.5).
    EXPECT_EQ(At(-0.5f, 0.5f), Color32(0, 0, 0, 255));
}

TEST_F(RenderTest, ScaleGrowsThePartsAndTheReplacementShaderIsPutBack) {
    SceneObject* body = MakeQuadObject("Body");
    SOE::Render(body, Vector3(0, 0, 0), Quaternion::identity(), Vector3(3, 1, 1));
    EXPECT_EQ(At(0.3f, 0), Color32(0, 0, 255, 255));     // 0.125 * 3 reaches past 0.3
    // Height keeps a scale of 1, so the quad ends at 0.125 and 0.2 stays background.
    EXPECT_EQ(At(0, 0.2f), Color32(0, 0, 0, 255));

    SOE::replaceShader = engine::Shader::Find("Unlit/Color");
    // The first draw covered y only up to 0.125, so the pixel at (0.5, 0.5) was still black and
    // its colour comes from this draw alone.
    SOE::Render(body, Vector3(0.5f, 0.5f, 0), Quaternion::identity());
    EXPECT_EQ(At(0.5f, 0.5f), Color32(255, 255, 255, 255));   // drawn with the replacement
    // The swap happens on the shared material itself, so leaving the replacement on it would
    // change every other object that uses it.
    EXPECT_EQ(material.GetShader(), engine::Shader::Find("Unlit/Texture"));
}

TEST_F(RenderTest, MissingMeshesMaterialsAndSubMeshesAreSkipped) {
    SceneObject* body = SceneObject::Create("Body");
    body->AddComponent<engine::MeshFilter>();                                     // no mesh
    SceneObject* bare = MakeQuadObject("Bare", body->transform());
    // The first entry has a sub-mesh but no material, the second a material but no sub-mesh, so
    // neither draws anything.
    bare->GetComponent<engine::MeshRenderer>()->SetSharedMaterials({nullptr, &material});   // no sub-mesh 1
    SOE::Render(body, Vector3(0, 0, 0), Quaternion::identity());
    SOE::Render(nullptr, Vector3(0, 0, 0), Quaternion::identity());
    // Bare sits at the centre with a valid quad, so any part drawn by mistake would turn this
    // pixel blue.
    EXPECT_EQ(At(0, 0), Color32(0, 0, 0, 255));
}

// ---- Transforms --------------------------------------------------------------------------------

TEST_F(SceneObjectExtensionTest, PositionComponentsAndFullNames) {
    SceneObject* body = SceneObject::Create("Body");
    SceneObject* arm = Child("Arm", body);
    SceneObject* hand = Child("Hand", arm);
    // The ancestors have no rotation or scale, so local and world positions of the hand differ by
    // exactly (10, 20, 30).
    body->transform()->SetPosition(Vector3(10, 20, 30));
    engine::Transform* t = hand->transform();
    t->SetLocalPosition(Vector3(1, 2, 3));
    TransformExtension::SetLocalPositionX(t, 7);
    TransformExtension::SetLocalPositionY(t, 8);
    EXPECT_EQ(t->LocalPosition(), Vector3(7, 8, 3));
    TransformExtension::SetLocalPositionZ(t, 9);
    EXPECT_EQ(t->LocalPosition(), Vector3(7, 8, 9));
    // The world position before this call is (10 + 7, 20 + 8, 30 + 9) = (17, 28, 39); only x may
    // change, although the setter has to go through the parent's offset.
    TransformExtension::SetGlobalPositionX(t, 0);
    EXPECT_EQ(t->Position(), Vector3(0, 28, 39));
    TransformExtension::SetGlobalPositionY(t, 1);
    TransformExtension::SetGlobalPositionZ(t, 2);
    EXPECT_EQ(t->Position(), Vector3(0, 1, 2));
    // Every level, the root included, is preceded by a slash; a null transform gives an empty
    // string instead.
    EXPECT_EQ(TransformExtension::FullTransformName(t), "/Body/Arm/Hand");
    EXPECT_EQ(TransformExtension::FullTransformName(body->transform()), "/Body");
    EXPECT_EQ(TransformExtension::FullTransformName(nullptr), "");
}

// The local scale is the wanted global scale divided by the parent's, axis by axis, which needs
// care where the parent is flattened to 0.
TEST_F(SceneObjectExtensionTest, GlobalScaleUnderAFlatParentStaysFinite) {
    SceneObject* parent = SceneObject::Create("Parent");
    parent->transform()->SetLocalScale(Vector3(2, 0, 4));
    SceneObject* child = Child("Child", parent);
    SceneClassesExtension::SetGlobalScale(child->transform(), Vector3(1, 1, 1));
    const Vector3 local = child->transform()->LocalScale();
    EXPECT_FLOAT_EQ(local.x, 0.5f);
    EXPECT_FLOAT_EQ(local.z, 0.25f);
    // Nothing can undo a parent scale of 0, so y ends up very large but finite. Only that range is
    // checked, not an exact value.
    EXPECT_GT(local.y, 1e30f);
    EXPECT_TRUE(std::isfinite(local.y));

    parent->transform()->SetLocalScale(Vector3(2, 4, 8));
    // The parent has no flat axis now, so the division is exact: 4/2 = 2, 4/4 = 1, 4/8 = 0.5.
    // Multiplied by the parent's scale it gives 4 on all axes again.
    SceneClassesExtension::SetGlobalScale(child->transform(), Vector3(4, 4, 4));
    EXPECT_EQ(child->transform()->LocalScale(), Vector3(2, 1, 0.5f));
    EXPECT_EQ(child->transform()->LossyScale(), Vector3(4, 4, 4));
}

TEST_F(SceneObjectExtensionTest, LocalAndGlobalResets) {
    SceneObject* parent = SceneObject::Create("Parent");
    // The parent is moved, turned and scaled so that a local and a global reset lead to different
    // results.
    parent->transform()->SetPosition(Vector3(1, 2, 3));
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    parent->transform()->SetLocalScale(Vector3(2, 2, 2));
    SceneObject* child = Child("Child", parent);
    child->transform()->SetLocalPosition(Vector3(4, 5, 6));
    child->transform()->SetLocalScale(Vector3(3, 3, 3));

    // The second argument becomes z, while x and y go to 0. The child then simply follows its
    // parent, so its world pose is still not neutral.
    SceneClassesExtension::LocalReset(child->transform(), 7);
    EXPECT_EQ(child->transform()->LocalPosition(), Vector3(0, 0, 7));
    EXPECT_EQ(child->transform()->LocalScale(), Vector3::one());
    EXPECT_TRUE(child->transform()->LocalRotation() == Quaternion::identity());

    // Here the parent has to be cancelled out: a world scale of 1 under a parent scaled by 2 needs
    // a local scale of 0.5, and the child must turn back against the parent's 90 degrees.
    SceneClassesExtension::GlobalReset(child->transform(), -2);
    EXPECT_EQ(child->transform()->Position(), Vector3(0, 0, -2));
    EXPECT_EQ(child->transform()->LossyScale(), Vector3::one());
    EXPECT_TRUE(child->transform()->Rotation() == Quaternion::identity());
}

TEST_F(SceneObjectExtensionTest, FillParentOnlyStretchesUiRectangles) {
    SceneObject* canvas = SceneObject::CreateWith<engine::RectTransform>("Canvas");
    SceneObject* panel = SceneObject::CreateWith<engine::RectTransform>("Panel", canvas->transform());
    // static_cast checks nothing at run time; it is valid because CreateWith made this object with
    // a RectTransform.
    auto* rect = static_cast<engine::RectTransform*>(panel->transform());
    rect->SetSizeDelta({30, 40});
    rect->SetAnchoredPosition({5, 6});
    rect->SetLocalScale(Vector3(2, 2, 2));
    // Anchors at opposite corners with no extra size and no offset make the rectangle match its
    // parent's. The scale must return to 1 as well, or the panel would be drawn twice as large as
    // that.
    SceneClassesExtension::FillParent(rect);
    EXPECT_EQ(rect->AnchorMin(), engine::Vector2(0, 0));
    EXPECT_EQ(rect->AnchorMax(), engine::Vector2(1, 1));
    EXPECT_EQ(rect->SizeDelta(), engine::Vector2(0, 0));
    EXPECT_EQ(rect->AnchoredPosition(), engine::Vector2(0, 0));
    EXPECT_EQ(rect->LocalScale(), Vector3::one());

    SceneObject* plain = SceneObject::Create("Plain");
    plain->transform()->SetLocalScale(Vector3(2, 2, 2));
    // A plain transform has no anchors and is left alone entirely, its scale included.
    SceneClassesExtension::FillParent(plain->transform());
    EXPECT_EQ(plain->transform()->LocalScale(), Vector3(2, 2, 2));
}

// ---- Scenes and templates ----------------------------------------------------------------------

TEST_F(SceneObjectExtensionTest, RootComponentPrefersActiveOnesOfTheScene) {
    engine::Scene* first = engine::SceneManager::ActiveScene();
    SceneObject* hidden = SceneObject::Create("Hidden");
    Marker* hiddenMarker = Mark(hidden, 1);
    hidden->SetActive(false);
    // Also shows that an inactive object is an acceptable answer when there is nothing better.
    EXPECT_EQ(SceneClassesExtension::GetRootComponent<Marker>(first), hiddenMarker);   // only an inactive one

    engine::Scene* second = engine::SceneManager::CreateScene("Second");
    // New objects go to the active scene, so it is switched around the creation of Elsewhere and
    // switched back before Shown is made.
    engine::SceneManager::SetActiveScene(second);
    Mark(SceneObject::Create("Elsewhere"), 2);
    engine::SceneManager::SetActiveScene(first);
    Marker* shown = Mark(SceneObject::Create("Shown"), 3);
    // Hidden was created first, so being active counts for more than order. Marker 2 is left out
    // because it belongs to the other scene.
    EXPECT_EQ(SceneClassesExtension::GetRootComponent<Marker>(first), shown);
    EXPECT_EQ(SceneClassesExtension::GetRootComponent<Marker>(second)->id, 2);
    EXPECT_EQ(SceneClassesExtension::GetRootComponent<utiltest::OtherMarker>(first), nullptr);
    EXPECT_EQ(SceneClassesExtension::GetRootComponent<Marker>(nullptr), nullptr);
    engine::SceneManager::UnloadScene(second);
    // An unloaded scene answers like a null one.
    EXPECT_EQ(SceneClassesExtension::GetRootComponent<Marker>(second), nullptr);

    // The two are Hidden and Shown: inactive objects count, and Elsewhere went away with its
    // scene.
    EXPECT_EQ(SOE::GetAllObjectsInScene<Marker>().size(), 2u);
    EXPECT_EQ(SOE::GetAllObjectsInScene(typeid(Marker)).size(), 2u);
}

TEST_F(SceneObjectExtensionTest, InstantiateLoadsATemplateUnderTheParent) {
    engine::Resources::RegisterTemplate("Tests/Gem", [] {
        SceneObject* gem = SceneObject::Create("Gem");
        gem->transform()->SetLocalPosition(Vector3(1, 0, 0));
        // An id other than the default 0 shows that state set while building the template reaches
        // the instance.
        gem->AddComponent<Marker>()->id = 8;
        return gem;
    });
    SceneObject* holder = SceneObject::Create("Holder");
    holder->transform()->SetPosition(Vector3(10, 0, 0));
    // The type argument selects what is returned: a component of the new instance here, the
    // instance itself for SceneObject further down.
    Marker* marker = SceneClassesExtension::Instantiate<Marker>("Tests/Gem", holder->transform());
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->id, 8);
    EXPECT_EQ(marker->Owner()->Parent(), holder);
    // The template's local position is kept under the new parent: 10 + 1 = 11.
    EXPECT_EQ(marker->transform()->Position(), Vector3(11, 0, 0));
    SceneObject* loose = SceneClassesExtension::Instantiate<SceneObject>("Tests/Gem", nullptr);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->Parent(), nullptr);
    // An unknown path is reported by a null result, so callers have to check it.
    EXPECT_EQ(SceneClassesExtension::Instantiate<Marker>("Tests/NoSuchTemplate", nullptr), nullptr);

    // A raw pointer can't tell that its object is gone; the Ref turns false once it is destroyed.
    // After the Step() below, loose must not be used any more.
    engine::Ref<SceneObject> doomed = loose;
    SceneClassesExtension::SafeDestroy(loose);
    EXPECT_TRUE(doomed);   // at the end of the frame
    runner.Step();
    EXPECT_FALSE(doomed);
    SceneClassesExtension::SafeDestroy(nullptr);
}

// ---- Materials ---------------------------------------------------------------------------------

TEST_F(SceneObjectExtensionTest, LightmapTextureTable) {
    // Declared before the materials that point to them, so they are destroyed after those.
    engine::Texture2D lightmap(2, 2), occlusion(2, 2), replacement(2, 2);
    engine::Material both(engine::Shader::Find("Unlit/Texture"));
    both.SetTexture(MaterialExtension::LIGHTMAP_KEY, &lightmap);
    both.SetTexture(MaterialExtension::AO_KEY, &occlusion);
    engine::Material aoOnly(engine::Shader::Find("Unlit/Texture"));
    aoOnly.SetTexture("_AO", &occlusion);
    engine::Material neither(engine::Shader::Find("Unlit/Texture"));

    // The light map has priority when both textures are set; occlusion is used only when there is
    // no light map.
    EXPECT_EQ(MaterialExtension::GetLightmapTexture(&both), &lightmap);
    EXPECT_EQ(MaterialExtension::GetLightmapTexture(&aoOnly), &occlusion);
    EXPECT_EQ(MaterialExtension::GetLightmapTexture(&neither), nullptr);
    EXPECT_TRUE(MaterialExtension::IsAOMaterial(&both));
    EXPECT_FALSE(MaterialExtension::IsAOMaterial(&neither));

    // Writing follows the same choice as reading: the light map is replaced and the occlusion
    // texture stays. Reading back by literal name also ties the key constants to those names.
    MaterialExtension::SetLightmapTexture(&both, &replacement);
    EXPECT_EQ(both.GetTexture("_Lightmap"), &replacement);
    EXPECT_EQ(both.GetTexture("_AO"), &occlusion);
    MaterialExtension::SetLightmapTexture(&aoOnly, &replacement);
    EXPECT_EQ(aoOnly.GetTexture("_AO"), &replacement);
    // With neither texture present nothing is written, and no new property appears on the
    // material.
    MaterialExtension::SetLightmapTexture(&neither, &replacement);
    EXPECT_FALSE(neither.HasProperty("_Lightmap"));
    EXPECT_FALSE(neither.HasProperty("_AO"));
}

}  // namespace
