// Transform: world pose through parents, conversions, cached matrices, reparenting, motion,
// and replacing the transform with a subclass.
#include "CoreTestSupport.h"

using namespace engine;
using coretest::CoreTest;

namespace {

// Each component has its own absolute tolerance, and EXPECT_NEAR does not stop the test, so one
// call can report all three. A failure is located inside this helper rather than at its caller,
// which is why loops over samples add a SCOPED_TRACE.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A rotated, scaled parent with a child: the pose every conversion below is checked on.
class Posed : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        parent = SceneObject::Create("parent")->transform();
        parent->SetLocalPosition({10, 0, 0});
        parent->SetLocalRotation(Quaternion::Euler(0, 90, 0));  // +z turns into +x
        parent->SetLocalScale({2, 2, 2});
        child = SceneObject::Create("child", parent)->transform();
        child->SetLocalPosition({0, 0, 1});
    }
    // Both are set in SetUp and never deleted by the fixture. The child starts one unit along the
    // parent's local +z, and the worked numbers in the tests below depend on that pose.
    Transform* parent;
    Transform* child;
};

TEST_F(Posed, WorldPoseComposesTheParents) {
    ExpectNear(child->Position(), {12, 0, 0});  // 1 forward, scaled by 2, turned onto +x
    ExpectNear(child->Forward(), {1, 0, 0});
    ExpectNear(child->LossyScale(), {2, 2, 2});
    EXPECT_TRUE(child->Rotation() == Quaternion::Euler(0, 90, 0));
}

TEST_F(Posed, ConversionsRoundTrip) {
    // The child gets its own rotation and uneven scale under the parent's uniform 2. The uniform
    // parent scale keeps the combined matrix free of shear, so separate rotation and scale still
    // describe it.
    child->SetLocalRotation(Quaternion::Euler(30, -20, 10));
    child->SetLocalScale({1, 3, 0.5f});
    const Vector3 samples[] = {{0, 0, 0}, {1, 2, 3}, {-5, 0.25f, 8}, {100, -100, 1}};
    for (const Vector3& v : samples) {
        SCOPED_TRACE(testing::Message() << v.x << "," << v.y << "," << v.z);
        // The tolerance is ten times the default because samples reach 100, where neighbouring
        // floats are already about 8e-6 apart, and each check goes through two conversions. Points
        // are tried in both orders, so neither function can hide an error in the other.
        ExpectNear(child->InverseTransformPoint(child->TransformPoint(v)), v, 1e-3f);
        ExpectNear(child->TransformPoint(child->InverseTransformPoint(v)), v, 1e-3f);
        ExpectNear(child->InverseTransformDirection(child->TransformDirection(v)), v, 1e-3f);
        ExpectNear(child->InverseTransformVector(child->TransformVector(v)), v, 1e-3f);
        // Directions ignore scale, vectors do not.
        EXPECT_NEAR(child->TransformDirection(v).Magnitude(), v.Magnitude(), 1e-3f);
    }
    ExpectNear(child->TransformVector({0, 0, 1}), child->Forward() * 1.0f);  // z scale 0.5 x parent 2
}

TEST_F(Posed, MovingTheParentUpdatesCachedChildMatrices) {
    // Reading the matrix before the move gives the child a chance to cache it. Without this read,
    // a child that misses its parent's change could still pass by computing the matrix for the
    // first time afterwards.
    const Matrix4x4 before = child->LocalToWorldMatrix();
    parent->SetPosition({0, 5, 0});
    ExpectNear(child->Position(), {2, 5, 0});
    EXPECT_FALSE(child->LocalToWorldMatrix() == before);
    ExpectNear(child->WorldToLocalMatrix().MultiplyPoint3x4({2, 5, 0}), {0, 0, 0});
    // Worked backwards: (2, 5, 0) less the parent's position is (2, 0, 0), which turns back to (0,
    // 0, 2) and, divided by the scale of 2, gives the child's local (0, 0, 1).
    ExpectNear(parent->WorldToLocalMatrix().MultiplyPoint3x4({2, 5, 0}), {0, 0, 1});
    // A scale change must reach the child as well: its offset shrinks from 2 to 1 along +x.
    parent->SetLocalScale({1, 1, 1});
    ExpectNear(child->Position(), {1, 5, 0});
}

TEST_F(Posed, SetParentKeepsTheWorldPoseOrTheLocalPose) {
    Transform* other = SceneObject::Create("other")->transform();
    other->SetLocalPosition({0, 0, -3});
    other->SetLocalRotation(Quaternion::Euler(0, 0, 45));
    other->SetLocalScale({4, 4, 4});
    // The world pose is saved before reparenting, since the child must reach it through different
    // local values. Under other, (12, 0, 0) becomes (12, 0, 3) relative to it, and after undoing
    // the 45 degree turn and the scale of 4 about (2.12, -2.12, 0.75).
    const Vector3 position = child->Position();
    const Quaternion rotation = child->Rotation();
    const Vector3 scale = child->LossyScale();

    child->SetParent(other, true);
    ExpectNear(child->Position(), position);
    EXPECT_TRUE(child->Rotation() == rotation);
    ExpectNear(child->LossyScale(), scale);

    const Vector3 local = child->LocalPosition();
    // With false the local numbers stay and the world pose follows the new parent.
    child->SetParent(parent, false);
    ExpectNear(child->LocalPosition(), local);
    EXPECT_EQ(child->Parent(), parent);

    child->SetParent(nullptr, true);
    // The parent has not moved since, so transforming the saved local position still gives the
    // world position the child had just before it was detached.
    ExpectNear(child->Position(), parent->TransformPoint(local));
    EXPECT_EQ(child->Parent(), nullptr);
}

TEST_F(Posed, WorldSettersRespectTheParent) {
    child->SetPosition({0, 0, 0});
    ExpectNear(child->Position(), {0, 0, 0});
    ExpectNear(child->LocalPosition(), {0, 0, -5});  // 10 back along the parent's +z, over its scale of 2
    // A world rotation of identity needs a local one that undoes the parent's 90 degrees about y.
    child->SetRotation(Quaternion::identity());
    EXPECT_TRUE(child->LocalRotation() == Quaternion::Euler(0, -90, 0));
}

TEST_F(CoreTest, LookAtTranslateAndRotate) {
    Transform* t = SceneObject::Create("t")->transform();
    t->SetPosition({1, 0, 0});
    // The argument is a point, not a direction: from (1, 0, 0) to (1, 0, 10) is straight along +z.
    // Read as a direction it would tilt forward towards +x.
    t->LookAt(Vector3{1, 0, 10});
    ExpectNear(t->Forward(), {0, 0, 1});
    t->LookAt(Vector3{5, 0, 0});
    ExpectNear(t->Forward(), {1, 0, 0});
    t->Translate({0, 0, 2});                   // along its own forward (+x)
    ExpectNear(t->Position(), {3, 0, 0});
    t->Translate({0, 0, 2}, Space::World);
    ExpectNear(t->Position(), {3, 0, 2});
    t->Rotate({0, 90, 0});                     // forward +x turns to -z
    ExpectNear(t->Forward(), {0, 0, -1});
    // The offset from the pivot is (3, 0, 0), and half a turn makes it (-3, 0, 0), hence position
    // (-3, 0, 2). The orientation turns too, taking forward from -z to +z.
    t->RotateAround({0, 0, 2}, {0, 1, 0}, 180);
    ExpectNear(t->Position(), {-3, 0, 2});
    ExpectNear(t->Forward(), {0, 0, 1});
}

// A transform subclass that counts pose changes, as a UI rectangle transform would.
class CountingTransform : public CopyableComponent<CountingTransform, Transform> {
public:
    int changes = 0;
    int parentChanges = 0;
protected:
    void OnPoseChanged() override { ++changes; }
    void OnParentChanged() override { ++parentChanges; }
};

TEST_F(CoreTest, ATransformSubclassReplacesThePlainOneKeepingPoseAndChildren) {
    SceneObject* object = SceneObject::Create("o");
    SceneObject* child = SceneObject::Create("child", object->transform());
    object->transform()->SetLocalPosition({1, 2, 3});
    // This reference is taken before the swap and must read as empty after it, showing that the
    // old transform is gone and not left beside the new one.
    Ref<Transform> old(object->transform());
    auto* counting = object->AddComponent<CountingTransform>();
    EXPECT_EQ(object->transform(), counting);
    EXPECT_FALSE(old);
    ExpectNear(counting->LocalPosition(), {1, 2, 3});
    EXPECT_EQ(child->transform()->Parent(), counting);
    ExpectNear(child->transform()->Position(), {1, 2, 3});
    // The count is taken after the swap, so any pose changes reported during replacement do not
    // matter; only the single step caused by the next setter is checked.
    const int before = counting->changes;
    counting->SetLocalPosition({0, 0, 0});
    EXPECT_EQ(counting->changes, before + 1);
    EXPECT_EQ(object->AddComponent<CountingTransform>(), counting);  // already one

    SceneObject* rect = SceneObject::CreateWith<CountingTransform>("rect", counting);
    auto* rectTransform = dynamic_cast<CountingTransform*>(rect->transform());
    ASSERT_NE(rectTransform, nullptr);
    rect->SetParent(nullptr);
    // The counter starts at zero with the object, so a total of one covers both its creation under
    // a parent and this detach.
    EXPECT_EQ(rectTransform->parentChanges, 1);
}

}  // namespace
