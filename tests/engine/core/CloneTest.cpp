// Instantiate: deep copies, references remapped inside the copied tree, hooks of the copy.
#include "CoreTestSupport.h"

using namespace engine;
using coretest::CoreTest;
using coretest::Events;
using coretest::Probe;

namespace {

// Holds references into and out of its tree, as content components do.
class Linker : public CopyableComponent<Linker> {
public:
    Ref<SceneObject> object;
    Ref<Probe> probe;
    Transform* rawTransform = nullptr;
    int value = 0;
    // Called with the mapping from the originals to their copies. Ref fields are rewritten in
    // place, while a raw pointer has to be assigned from the result. A field left out here would
    // go on pointing into the original tree.
    void RemapReferences(const CloneContext& context) override {
        context.RemapInPlace(object);
        context.RemapInPlace(probe);
        rawTransform = context.Remap(rawTransform);
    }
};

// Derives from Component directly and not from CopyableComponent, so it brings no way to copy
// itself.
class NotCopyable : public Component {};

// template ─┬─ arm (Probe "arm") ── hand
//           └─ (Linker on the template itself)
class Template : public CoreTest {
protected:
    void SetUp() override {
        // The base fixture goes first because it creates the runner's clean world, in which the
        // objects below are made.
        CoreTest::SetUp();
        original = SceneObject::Create("template");
        arm = SceneObject::Create("arm", original->transform());
        hand = SceneObject::Create("hand", arm->transform());
        armProbe = arm->AddComponent<Probe>("arm");
        outside = SceneObject::Create("outside");
        original->SetLayer(5);
        original->SetTag("T");
        original->transform()->SetLocalPosition({1, 2, 3});
        arm->transform()->SetLocalPosition({0, 1, 0});
        linker = original->AddComponent<Linker>();
        linker->value = 7;
        // Adding the probe has already recorded its creation hooks; they are dropped so that a
        // test sees only what it causes itself.
        Events().clear();
    }
    SceneObject *original, *arm, *hand, *outside;
    Probe* armProbe;
    Linker* linker;
};

TEST_F(Template, CopiesTheSubtreeWithStateAndPose) {
    SceneObject* copy = Object::Instantiate(original);
    EXPECT_EQ(copy->Name(), "template(Clone)");
    EXPECT_NE(copy, original);
    EXPECT_NE(copy->InstanceId(), original->InstanceId());
    EXPECT_EQ(copy->Layer(), 5);
    EXPECT_EQ(copy->Tag(), "T");
    ASSERT_EQ(copy->ChildCount(), 1);
    SceneObject* copyArm = copy->GetChild(0);
    EXPECT_EQ(copyArm->Name(), "arm");
    EXPECT_EQ(copyArm->GetChild(0)->Name(), "hand");
    EXPECT_EQ(copy->GetComponent<Linker>()->value, 7);
    EXPECT_EQ(copy->transform()->Position(), (Vector3{1, 2, 3}));
    // The arm keeps its local offset (0, 1, 0) under the copy at (1, 2, 3), which gives (1, 3, 3)
    // in the world.
    EXPECT_EQ(copyArm->transform()->Position(), (Vector3{1, 3, 3}));
    EXPECT_EQ(original->ChildCount(), 1);  // the template is untouched
}

TEST_F(Template, InternalReferencesPointIntoTheCopyExternalOnesStay) {
    linker->object = hand;
    linker->probe = armProbe;
    linker->rawTransform = arm->transform();
    SceneObject* copy = Object::Instantiate(original);
    const Linker* copied = copy->GetComponent<Linker>();
    SceneObject* copyArm = copy->GetChild(0);
    EXPECT_EQ(copied->object.Get(), copyArm->GetChild(0));
    EXPECT_EQ(copied->probe.Get(), copyArm->GetComponent<Probe>());
    EXPECT_EQ(copied->rawTransform, copyArm->transform());

    // A target outside the tree has no counterpart in the copy, so the second copy shares it with
    // the original, and an empty reference stays empty.
    linker->object = outside;
    linker->probe = nullptr;
    SceneObject* second = Object::Instantiate(original);
    EXPECT_EQ(second->GetComponent<Linker>()->object.Get(), outside);
    EXPECT_FALSE(second->GetComponent<Linker>()->probe);
}

TEST_F(Template, TheCopyGetsItsOwnHooksAndNoneOfTheOriginalsState) {
    // This frame starts the original's probe and raises its update count to 1, so that the copy
    // has something it could wrongly take over.
    runner->Step(1);
    Events().clear();
    SceneObject* copy = Object::Instantiate(original);
    // Creation and enabling happen inside Instantiate, before it returns, while OnStart waits for
    // the next frame.
    EXPECT_EQ(Events(), (std::vector<std::string>{"arm.OnCreate", "arm.OnEnable"}));
    Probe* copied = copy->GetChild(0)->GetComponent<Probe>();
    EXPECT_TRUE(armProbe->HasStarted());
    EXPECT_FALSE(copied->HasStarted());
    EXPECT_EQ(copied->updates, 1);  // plain fields are copied as they were
    Events().clear();
    runner->Step(1);
    EXPECT_EQ(coretest::EventsStartingWith("arm.OnStart").size(), 1u);  // the copy's, once
    // The count goes on from the copied value: 1 from the original plus one update of its own.
    EXPECT_EQ(copied->updates, 2);
}

TEST_F(Template, AnInactiveTemplateGivesAnInactiveCopyWithoutHooks) {
    original->SetActive(false);
    // Deactivating the original records its own OnDisable, which must not be mistaken for a hook
    // of the copy.
    Events().clear();
    SceneObject* copy = Object::Instantiate(original);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_TRUE(Events().empty());
}

TEST_F(Template, UnderAParentTheLocalPoseIsKept) {
    Transform* holder = SceneObject::Create("holder")->transform();
    holder->SetPosition({100, 0, 0});
    SceneObject* copy = Object::Instantiate(original, holder);
    EXPECT_EQ(copy->Parent(), holder->Owner());
    // The local position (1, 2, 3) under a parent at (100, 0, 0) gives (101, 2, 3). The overload
    // with a position replaces the template's own instead of adding to it.
    EXPECT_EQ(copy->transform()->Position(), (Vector3{101, 2, 3}));
    SceneObject* placed = Object::Instantiate(original, Vector3{0, 0, 9}, Quaternion::identity());
    EXPECT_EQ(placed->transform()->Position(), (Vector3{0, 0, 9}));
}

TEST_F(Template, InstantiatingAComponentReturnsTheCopysMatchingComponent) {
    // The copy starts at the probe's owner, the arm, and not at the top of the template. The arm
    // is therefore the root of the new tree and is the one renamed.
    Probe* copied = Object::Instantiate(armProbe);
    EXPECT_NE(copied, armProbe);
    EXPECT_EQ(copied->tag, "arm");
    EXPECT_EQ(copied->Owner()->Name(), "arm(Clone)");
}

TEST_F(Template, AComponentThatCannotCopyFailsTheWholeCopy) {
    // Placed on the deepest object, so the objects above it may already have been copied when the
    // refusal comes. The root count, the event log and one more frame show that nothing of them
    // stays behind.
    hand->AddComponent<NotCopyable>();
    const int roots = SceneManager::ActiveScene()->RootCount();
    EXPECT_THROW(Object::Instantiate(original), runtime::NotSupportedError);
    EXPECT_EQ(SceneManager::ActiveScene()->RootCount(), roots);
    EXPECT_TRUE(Events().empty());
    runner->Step(1);  // nothing half-registered runs
    EXPECT_TRUE(errors.empty());
}

// A derived class that forgot its own Clone would be copied as its base: refused.
class Forgetful : public Probe {};

TEST_F(CoreTest, ASlicedCopyIsRefused) {
    SceneObject* object = SceneObject::Create("o");
    // Forgetful inherits its copying from CopyableComponent<Probe>, which would produce a plain
    // Probe.
    object->AddComponent<Forgetful>();
    EXPECT_THROW(Object::Instantiate(object), runtime::NotSupportedError);
}

TEST_F(CoreTest, InstantiatingNothingIsAnArgumentError) {
    // The cast picks the overload, since a bare nullptr does not say what kind of object is meant.
    EXPECT_THROW(Object::Instantiate(static_cast<SceneObject*>(nullptr)), runtime::ArgumentNullError);
    SceneObject* dead = SceneObject::Create("dead");
    Object::DestroyImmediate(dead);
    // The pointer itself is not null, but a destroyed object is treated as no object at all.
    EXPECT_THROW(Object::Instantiate(dead), runtime::ArgumentNullError);
}

}  // namespace
