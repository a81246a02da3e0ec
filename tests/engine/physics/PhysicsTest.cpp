// Physics ray casts against box colliders on real scene objects: nearest hit, poses with
// rotation and scale, liveness rules, misses, distance limits and layer masks.
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"

namespace engine {
namespace {

// Builds small scenes of box colliders and casts rays at them, comparing the collider, distance,
// point and normal with values worked out from the box faces. The fixture shuts the frame loop
// down around each of its tests, and its helpers make a posed box and a standard ray from the
// origin along +z. Scene changes are made between casts without running a frame, so each cast must
// see the state left by the statement before it. The last test covers layer names and masks on
// their own, without a scene.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class PhysicsTest : public ::testing::Test {
protected:
    // Shutting down before as well as after means a test does not depend on what ran earlier in
    // the process. Some tests count the live colliders, and leftovers would break them.
    void SetUp() override { FrameLoop::Shutdown(); }
    void TearDown() override { FrameLoop::Shutdown(); }

    // A box of the given size at a world position.
    static BoxCollider* Box(const char* name, Vector3 position, Vector3 size = Vector3::one()) {
        // The returned pointer is borrowed: tests reach the object through Owner() and never
        // delete it directly. The size is the full edge length, so a unit box reaches 0.5 either
        // side of its position.
        SceneObject* object = SceneObject::Create(name);
        object->transform()->SetPosition(position);
        BoxCollider* box = object->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }

    // Starting at the origin with a unit direction makes the hit distance equal to the z of the
    // face that was struck, which keeps the expected numbers below easy to check.
    static Ray AlongZ() { return Ray(Vector3::zero(), Vector3::forward()); }
};

TEST_F(PhysicsTest, NearestOfStackedBoxesIsHitWhateverTheirOrder) {
    // The far box is created first, so a cast that simply took the first collider in creation
    // order would fail. The near box is 2 deep around z = 10, which puts its front face at 9.
    BoxCollider* far = Box("Far", {0, 0, 20});
    BoxCollider* near = Box("Near", {0, 0, 10}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(AlongZ(), hit));
    EXPECT_EQ(hit.collider, near);
    EXPECT_EQ(hit.transform(), near->transform());
    EXPECT_FLOAT_EQ(hit.distance, 9.0f);
    ExpectNear(hit.point, {0, 0, 9});
    ExpectNear(hit.normal, {0, 0, -1});

    std::vector<RaycastHit> all;
    // The return value is the number of hits, and the list is expected nearest first. The far box
    // is a unit box at z = 20, so its face is at 19.5.
    ASSERT_EQ(Physics::RaycastAll(AlongZ(), all), 2);
    EXPECT_EQ(all[0].collider, near);
    EXPECT_EQ(all[1].collider, far);
    EXPECT_FLOAT_EQ(all[1].distance, 19.5f);

    // From the other side the far box is first, entered through its +z face.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 40), Vector3(0, 0, -3), hit));
    // The direction passed in was (0, 0, -3), so this also checks that a direction that is not
    // unit length is accepted.
    EXPECT_EQ(hit.collider, far);
    ExpectNear(hit.normal, {0, 0, 1});
}

TEST_F(PhysicsTest, RotationAndScaleOfTheTransformPoseTheBox) {
    // Scaled 4 along local x, then turned 90 degrees about y: the long side lies along world z.
    BoxCollider* box = Box("Beam", {0, 0, 10});
    box->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    box->transform()->SetLocalScale({4, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(AlongZ(), hit));
    // The scaled box is 4 long, so it reaches 2 from its centre and its near end is at 10 - 2 = 8.
    EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
    ExpectNear(hit.normal, {0, 0, -1});
    ASSERT_TRUE(Physics::Raycast(Ray({-10, 0, 10}, Vector3::right()), hit));
    // Across the beam the half width is still 0.5, so a ray from x = -10 travels 9.5.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    ExpectNear(hit.normal, {-1, 0, 0});
    EXPECT_FALSE(Physics::Raycast(Ray({0.7f, 0, 0}, Vector3::forward())));  // beside the narrow side

    // The collider's own center and size are in local units, scaled with the object.
    box->SetCenter({0.5f, 0, 0});  // local +x is world -z after the turn; 0.5 local is 2 world
    ASSERT_TRUE(Physics::Raycast(AlongZ(), hit));
    // The centre moves from z = 10 to z = 8, and the near end from 8 to 6.
    EXPECT_NEAR(hit.distance, 6.0f, 1e-4f);
    const Bounds bounds = box->WorldBounds();
    ExpectNear(bounds.center, {0, 0, 8});
    // Extents are half sizes along the world axes. The long half of 2 therefore appears under z,
    // although the scale was set on local x.
    ExpectNear(bounds.extents, {0.5f, 0.5f, 2});
}

TEST_F(PhysicsTest, TiltedFaceGivesTiltedNormal) {
    BoxCollider* box = Box("Tilted", Vector3::zero());
    const Quaternion tilt = Quaternion::Euler(30, 0, 0);
    box->transform()->SetRotation(tilt);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 10, 0}, Vector3::down()), hit));
    ExpectNear(hit.normal, tilt * Vector3::up());
    // The tilted top face lies 0.5 from the centre, measured along its normal. A vertical line
    // through the centre meets it at 0.5 / cos 30, about 0.577 up, so the ray travels about 9.423.
    // That point is about 0.289 along the face from its middle, still inside the half width of
    // 0.5.
    EXPECT_NEAR(hit.distance, 10.0f - 0.5f / std::cos(Deg2Rad(30)), 1e-4f);
}

TEST_F(PhysicsTest, DisabledCollidersAndInactiveObjectsAreNotHit) {
    BoxCollider* box = Box("Box", {0, 0, 10});
    ASSERT_TRUE(Physics::Raycast(AlongZ()));

    box->SetEnabled(false);
    // Disabling takes the collider out of the registered set at once; enabling it again must bring
    // it back without being added anew.
    EXPECT_FALSE(box->IsRegistered());
    EXPECT_FALSE(Physics::Raycast(AlongZ()));
    box->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(AlongZ()));

    // Here the collider itself stays enabled and only its object is switched off, so liveness
    // depends on both.
    box->Owner()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(AlongZ()));
    box->Owner()->SetActive(true);
    EXPECT_TRUE(Physics::Raycast(AlongZ()));

    SceneObject* parent = SceneObject::Create("Parent");
    box->Owner()->SetParent(parent);
    parent->SetActive(false);  // inactive ancestor
    EXPECT_FALSE(Physics::Raycast(AlongZ()));
    parent->SetActive(true);
    EXPECT_TRUE(Physics::Raycast(AlongZ()));

    // A collider added to an inactive object stays out until the object is activated.
    SceneObject* hidden = SceneObject::Create("Hidden");
    hidden->SetActive(false);
    // At z = 5 this box would be nearer than the one at 10. Hitting the farther box therefore
    // proves that the hidden one is left out.
    hidden->transform()->SetPosition({0, 0, 5});
    BoxCollider* late = hidden->AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(AlongZ(), hit));
    EXPECT_EQ(hit.collider, box);
    hidden->SetActive(true);
    ASSERT_TRUE(Physics::Raycast(AlongZ(), hit));
    EXPECT_EQ(hit.collider, late);

    // This destroys the whole object, while the call further down destroys only the collider
    // component. Both must take effect before the next cast.
    Object::DestroyImmediate(late->Owner());
    ASSERT_TRUE(Physics::Raycast(AlongZ(), hit));
    EXPECT_EQ(hit.collider, box);
    Object::DestroyImmediate(box);
    EXPECT_FALSE(Physics::Raycast(AlongZ(), hit));
    // The hit still held the box from the cast before, so a miss has to clear the out parameter
    // and not just return false.
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_TRUE(Collider::LiveColliders().empty());
}

TEST_F(PhysicsTest, MissesAndDistanceLimits) {
    Box("Box", {0, 0, 10}, {2, 2, 2});
    struct Case {
        const char* name;
        Ray ray;
        float maxDistance;
        bool hits;
    };
    // The box spans x from -1 to 1 and z from 9 to 11. Its boundary counts as part of it: a limit
    // of exactly 9 reaches the face, and a ray at x = 1 hits while x = 1.5 misses. A ray that
    // starts inside the box does not hit that box.
    const Case cases[] = {
        {"beside", Ray({1.5f, 0, 0}, Vector3::forward()), kInfinity, false},
        {"pointing away", Ray({0, 0, 0}, Vector3::back()), kInfinity, false},
        {"box behind the origin", Ray({0, 0, 20}, Vector3::forward()), kInfinity, false},
        {"short of the box", AlongZ(), 8.99f, false},
        {"exactly at the face", AlongZ(), 9.0f, true},
        {"grazing an edge", Ray({1, 0, 0}, Vector3::forward()), kInfinity, true},
        {"zero direction", Ray({0, 0, 0}, Vector3::zero()), kInfinity, false},
        {"negative limit", AlongZ(), -1.0f, false},
        {"starting inside", Ray({0, 0, 10}, Vector3::forward()), kInfinity, false},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        EXPECT_EQ(Physics::Raycast(c.ray, hit, c.maxDistance), c.hits) << c.name;
        if (!c.hits) {
            EXPECT_EQ(hit.collider, nullptr) << c.name;
        }
    }
    // From inside one box the next one along is still found.
    Box("Next", {0, 0, 20});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 10}, Vector3::forward()), hit));
    // The ray starts at z = 10, inside the first box, and the next box has its face at 19.5.
    EXPECT_FLOAT_EQ(hit.distance, 9.5f);
}

TEST_F(PhysicsTest, ZeroScaleBoxIsNeverHit) {
    BoxCollider* box = Box("Flat", {0, 0, 10});
    // The ray runs straight through the object's position and must still miss, because a box with
    // a zero scale on one axis has no volume. A BoxCollider2D is different: it is flat by design
    // and can be hit.
    box->transform()->SetLocalScale({0, 1, 1});
    EXPECT_FALSE(Physics::Raycast(AlongZ()));
}

TEST_F(PhysicsTest, LayerMasksSelectObjects) {
    BoxCollider* ignored = Box("Ignored", {0, 0, 5});
    ignored->Owner()->SetLayer(kIgnoreRaycastLayer);
    BoxCollider* onEight = Box("Eight", {0, 0, 10});
    onEight->Owner()->SetLayer(8);
    // This box sets no layer and is later found through the default layer's mask, so new objects
    // start on that layer.
    BoxCollider* plain = Box("Plain", {0, 0, 15});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(AlongZ(), hit));  // default mask skips "Ignore Raycast"
    EXPECT_EQ(hit.collider, onEight);
    ASSERT_TRUE(Physics::Raycast(AlongZ(), hit, kInfinity, Physics::AllLayers));
    EXPECT_EQ(hit.collider, ignored);
    // The two nearer boxes are passed over, because a mask filters colliders before the nearest is
    // chosen. An empty mask, further down, selects nothing.
    ASSERT_TRUE(Physics::Raycast(AlongZ(), hit, kInfinity, LayerMask::Bit(kDefaultLayer)));
    EXPECT_EQ(hit.collider, plain);
    EXPECT_FALSE(Physics::Raycast(AlongZ(), hit, kInfinity, LayerMask::Bit(9)));
    EXPECT_FALSE(Physics::Raycast(AlongZ(), hit, kInfinity, 0));
    // The layer is read at cast time.
    onEight->Owner()->SetLayer(kDefaultLayer);
    ASSERT_TRUE(Physics::Raycast(AlongZ(), hit, kInfinity, LayerMask::Bit(kDefaultLayer)));
    // Once moved to the default layer, this box at z = 10 comes before the plain one at 15.
    EXPECT_EQ(hit.collider, onEight);
}

TEST_F(PhysicsTest, FlatBoxIsHitFromEitherSideWithinItsRectangle) {
    SceneObject* object = SceneObject::Create("Panel");
    object->transform()->SetPosition({0, 0, 5});
    BoxCollider2D* panel = object->AddComponent<BoxCollider2D>();
    panel->SetSize({4, 2});
    panel->SetOffset({1, 0});  // spans x from -1 to 3

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(AlongZ(), hit));
    EXPECT_EQ(hit.collider, panel);
    EXPECT_FLOAT_EQ(hit.distance, 5.0f);
    // The normal faces back towards the ray, so the same panel reports -z from the front and +z
    // from behind.
    ExpectNear(hit.normal, {0, 0, -1});
    ASSERT_TRUE(Physics::Raycast(Ray({2.5f, 0.5f, 9}, Vector3::back()), hit));
    EXPECT_FLOAT_EQ(hit.distance, 4.0f);
    ExpectNear(hit.normal, {0, 0, 1});
    EXPECT_FALSE(Physics::Raycast(Ray({-1.5f, 0, 0}, Vector3::forward())));  // left of the offset box
    // The height is 2 and there is no vertical offset, so y = 1.5 is above the upper edge at 1.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 1.5f, 0}, Vector3::forward())));

    // Turned to face +x, the same rectangle is edge-on to a ray along z.
    object->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_FALSE(Physics::Raycast(Ray({0.5f, 0, 0}, Vector3::forward())));
    // After the turn the panel lies in the plane x = 0, and world z is 5 minus local x, so it
    // covers z from 2 to 6. A ray at z = 4 meets it after 5 units.
    ASSERT_TRUE(Physics::Raycast(Ray({-5, 0, 4}, Vector3::right()), hit));
    EXPECT_FLOAT_EQ(hit.distance, 5.0f);

    EXPECT_TRUE(panel->OverlapPoint({0, 0.5f, 4}));    // local x = 1 after the turn
    EXPECT_FALSE(panel->OverlapPoint({0, 0.5f, 7}));   // local x = -2
}

TEST_F(PhysicsTest, CopiesOfCollidersAreLiveOnTheirOwn) {
    BoxCollider* original = Box("Original", {0, 0, 10});
    original->SetSize({2, 2, 2});
    SceneObject* copy = Object::Instantiate(original->Owner(), Vector3(0, 0, 5), Quaternion::identity());
    BoxCollider* copied = copy->GetComponent<BoxCollider>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->Size() == Vector3(2, 2, 2));
    EXPECT_TRUE(copied->IsRegistered());
    // Exactly two means that the copy registered itself and the original stayed registered.
    EXPECT_EQ(Collider::LiveColliders().size(), 2u);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(AlongZ(), hit));
    // The copy was placed at z = 5, in front of the original at 10, so it must win.
    EXPECT_EQ(hit.collider, copied);
}

TEST(Layers, NamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), kIgnoreRaycastLayer);
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("nope"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    // Unknown names add no bits: "Default" gives 1 and "UI" gives 32, so the mask is 33.
    EXPECT_EQ(LayerMask::GetMask({"Default", "UI", "nope"}), (1 << 0) | (1 << 5));
    EXPECT_FALSE(LayerMask::Contains(Physics::DefaultRaycastLayers, kIgnoreRaycastLayer));
    for (int layer = 0; layer < kLayerCount; ++layer) {
        if (layer != kIgnoreRaycastLayer) {
            EXPECT_TRUE(LayerMask::Contains(Physics::DefaultRaycastLayers, layer)) << layer;
        }
    }
    EXPECT_TRUE(LayerMask::Contains(Physics::AllLayers, 31));
    // Shifting a 32-bit int by 32 is undefined in C++, so an out-of-range layer has to be turned
    // into an empty mask first.
    EXPECT_EQ(LayerMask::Bit(32), 0);
    LayerMask::SetLayerName(12, "Snow");
    EXPECT_EQ(LayerMask::NameToLayer("Snow"), 12);
    // Lookups answer a bad layer with a neutral value, but naming one throws.
    EXPECT_THROW(LayerMask::SetLayerName(32, "x"), runtime::ArgumentOutOfRangeError);
}

} // namespace
} // namespace engine
