// Component hooks across creation, activation, the frame and destruction; Ref handles.
#include <stdexcept>

#include "CoreTestSupport.h"

using namespace engine;
using coretest::CoreTest;
using coretest::Events;
using coretest::Probe;
using coretest::Record;

namespace {

using Strings = std::vector<std::string>;

TEST_F(CoreTest, OnCreateAndOnEnableRunInsideAddComponentOnAnActiveObject) {
    SceneObject* object = SceneObject::Create("o");
    object->AddComponent<Probe>("p");
    // No frame has run, so both hooks ran before AddComponent returned. The tag is already in the
    // events, so constructor arguments are in place before OnCreate.
    EXPECT_EQ(Events(), (Strings{"p.OnCreate", "p.OnEnable"}));
}

TEST_F(CoreTest, AComponentOnAnInactiveObjectIsCreatedWhenTheObjectFirstBecomesActive) {
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* child = SceneObject::Create("child", parent->transform());
    // The child's own flag stays on; it is inactive only through its parent, and that alone must
    // hold back creation.
    parent->SetActive(false);
    child->AddComponent<Probe>("p");
    // A whole frame passes, which shows that creation waits for activation and not just for the
    // next frame.
    runner->Step(1);
    EXPECT_TRUE(Events().empty());
    parent->SetActive(true);
    EXPECT_EQ(Events(), (Strings{"p.OnCreate", "p.OnEnable"}));
    parent->SetActive(false);
    parent->SetActive(true);  // created once only
    EXPECT_EQ(Events(), (Strings{"p.OnCreate", "p.OnEnable", "p.OnDisable", "p.OnEnable"}));
}

TEST_F(CoreTest, OnStartRunsOnceBeforeTheFirstUpdate) {
    SceneObject::Create("o")->AddComponent<Probe>("p");
    Events().clear();
    // OnStart precedes only the first of the two updates.
    runner->Step(2);
    EXPECT_EQ(Events(), (Strings{"p.OnStart", "p.OnUpdate", "p.OnUpdate"}));
}

TEST_F(CoreTest, ADisabledComponentStartsWhenItIsFirstEnabled) {
    Probe* probe = SceneObject::Create("o")->AddComponent<Probe>("p");
    probe->SetEnabled(false);
    // Clearing here removes the events of creation and of the disabling itself, leaving only what
    // the two frames add.
    Events().clear();
    runner->Step(2);
    EXPECT_EQ(Events(), Strings{});
    // OnEnable runs within this call, before the next frame. OnStart and OnUpdate follow in that
    // frame, so the start was postponed, not lost.
    probe->SetEnabled(true);
    runner->Step(1);
    EXPECT_EQ(Events(), (Strings{"p.OnEnable", "p.OnStart", "p.OnUpdate"}));
}

// Adds a Probe to its own object during its first update.
class Spawner : public CopyableComponent<Spawner> {
public:
    void OnUpdate() override {
        Record("spawner.OnUpdate");
        // The flag is set before the component is added. Without it every frame would add another
        // Probe and the events of the second frame would not match.
        if (!spawned) {
            spawned = true;
            Owner()->AddComponent<Probe>("late");
        }
    }
    bool spawned = false;
};

TEST_F(CoreTest, AComponentAddedDuringUpdateIsCreatedAtOnceAndStartsNextFrame) {
    SceneObject::Create("o")->AddComponent<Spawner>();
    runner->Step(1);
    // late.OnCreate and late.OnEnable run nested inside the spawner's update. late.OnStart is
    // absent, as the new component takes no further part in this frame.
    EXPECT_EQ(Events(), (Strings{"spawner.OnUpdate", "late.OnCreate", "late.OnEnable"}));
    Events().clear();
    runner->Step(1);
    // late.OnStart comes before the spawner's update, not just before its own: starting is a step
    // of the frame that precedes the updates.
    EXPECT_EQ(Events(), (Strings{"late.OnStart", "spawner.OnUpdate", "late.OnUpdate"}));
}

TEST_F(CoreTest, UpdatesRunInCreationOrderAcrossObjects) {
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b");
    // Object a is older than b, but b gets its component first. Updates follow the age of
    // components, so the third one also runs after a's although it shares an object with the
    // first.
    b->AddComponent<Probe>("first");
    a->AddComponent<Probe>("second");
    b->AddComponent<Probe>("third");
    Events().clear();
    runner->Step(2);
    EXPECT_EQ(coretest::EventsStartingWith("first.OnUpdate").size(), 2u);
    // Keeps only the update events, because the first of the two frames also records each probe's
    // OnStart.
    const Strings updates = [] {
        Strings list;
        for (const auto& e : Events())
            if (e.find("OnUpdate") != std::string::npos) list.push_back(e);
        return list;
    }();
    EXPECT_EQ(updates, (Strings{"first.OnUpdate", "second.OnUpdate", "third.OnUpdate", "first.OnUpdate",
                                "second.OnUpdate", "third.OnUpdate"}));
}

TEST_F(CoreTest, SetActivePropagatesEnableAndDisableThroughTheSubtree) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* child = SceneObject::Create("child", root->transform());
    SceneObject* grandchild = SceneObject::Create("grandchild", child->transform());
    SceneObject* sleeper = SceneObject::Create("sleeper", root->transform());
    root->AddComponent<Probe>("root");
    child->AddComponent<Probe>("child");
    Probe* grand = grandchild->AddComponent<Probe>("grand");
    sleeper->AddComponent<Probe>("sleeper");
    // The sleeper is switched off by its own flag, while grand is a disabled component on an
    // active object. Both must stay quiet, for different reasons.
    sleeper->SetActive(false);
    grand->SetEnabled(false);
    Events().clear();

    root->SetActive(false);
    EXPECT_EQ(Events(), (Strings{"root.OnDisable", "child.OnDisable"}));  // disabled and inactive ones stay quiet
    EXPECT_FALSE(grandchild->ActiveInHierarchy());
    // The object's own flag is untouched by an ancestor; only the state in the hierarchy changes.
    EXPECT_TRUE(grandchild->ActiveSelf());
    Events().clear();
    // The sleeper does not wake with its parent, because its own flag is still off.
    root->SetActive(true);
    EXPECT_EQ(Events(), (Strings{"root.OnEnable", "child.OnEnable"}));
    Events().clear();
    sleeper->SetActive(true);
    EXPECT_EQ(Events(), (Strings{"sleeper.OnEnable"}));
}

TEST_F(CoreTest, InactiveObjectsGetNoUpdates) {
    Probe* probe = SceneObject::Create("o")->AddComponent<Probe>("p");
    runner->Step(1);
    probe->Owner()->SetActive(false);
    runner->Step(3);
    // One update came from the first frame; the three frames after deactivation add none.
    EXPECT_EQ(probe->updates, 1);
}

// ---- Destruction -------------------------------------------------------------------------------

// Destroys a target during its update and checks it is still usable afterwards.
class Destroyer : public CopyableComponent<Destroyer> {
public:
    // Held as a Ref, so that once the target is destroyed it reads as absent and later updates
    // return early instead of using a stale pointer.
    Ref<SceneObject> target;
    void OnUpdate() override {
        if (!target) return;
        // The raw pointer is taken before Destroy, so the record shows the state of the object
        // itself rather than the answer of the Ref.
        SceneObject* raw = target.Get();
        Object::Destroy(raw);
        Record(std::string("after Destroy: alive=") + (raw->IsAlive() ? "1" : "0") + " name=" + raw->Name());
    }
};

TEST_F(CoreTest, DestroyWaitsForTheEndOfTheFrameThenRefsReadAbsent) {
    SceneObject* victim = SceneObject::Create("victim");
    victim->AddComponent<Probe>("victim");
    SceneObject::Create("killer")->AddComponent<Destroyer>()->target = victim;
    Ref<SceneObject> ref(victim);
    Ref<Probe> probeRef(victim->GetComponent<Probe>());
    Events().clear();
    runner->Step(1);
    // The victim is older, so it updates before the killer runs. Its OnDisable and OnDestroy come
    // after the killer's record, since Destroy only marks it for the end of the frame.
    EXPECT_EQ(Events(), (Strings{"victim.OnStart", "victim.OnUpdate", "after Destroy: alive=1 name=victim",
                                 "victim.OnDisable", "victim.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_FALSE(probeRef);
    // Going through an absent Ref throws before Name is reached. The cast to void only discards
    // the result.
    EXPECT_THROW((void)ref->Name(), runtime::NullReferenceError);
    // The killer is the one root left; the victim is gone from the scene as well as from its Refs.
    EXPECT_EQ(SceneManager::ActiveScene()->RootCount(), 1);
}

TEST_F(CoreTest, DestroyImmediateRunsHooksNowAndTakesChildrenAlong) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* child = SceneObject::Create("child", root->transform());
    root->AddComponent<Probe>("root");
    child->AddComponent<Probe>("child");
    Ref<SceneObject> childRef(child);
    Events().clear();
    Object::DestroyImmediate(root);
    // The whole subtree is disabled before anything in it is destroyed, parents first in both
    // passes. When root.OnDestroy runs, the child has therefore already been disabled.
    EXPECT_EQ(Events(), (Strings{"root.OnDisable", "child.OnDisable", "root.OnDestroy", "child.OnDestroy"}));
    EXPECT_FALSE(childRef);
    EXPECT_EQ(SceneManager::ActiveScene()->RootCount(), 0);
    EXPECT_EQ(child->Name(), "child");  // memory stays until the end of the frame
    // This frame frees the memory, so child must not be read after it.
    runner->Step(1);
}

TEST_F(CoreTest, DestroyingAComponentLeavesItsObject) {
    SceneObject* object = SceneObject::Create("o");
    Probe* probe = object->AddComponent<Probe>("p");
    Events().clear();
    Object::DestroyImmediate(probe);
    EXPECT_EQ(Events(), (Strings{"p.OnDisable", "p.OnDestroy"}));
    EXPECT_EQ(object->GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(object->IsAlive());
    // The one component left is the transform.
    EXPECT_EQ(object->ComponentCount(), 1);
}

TEST_F(CoreTest, AnObjectNeverActivatedGetsNoDestroyHook) {
    SceneObject* object = SceneObject::Create("o");
    object->SetActive(false);
    object->AddComponent<Probe>("p");
    // OnDestroy is paired with OnCreate: the probe was added while its object was inactive and was
    // never created, so it has nothing to undo.
    Object::DestroyImmediate(object);
    EXPECT_TRUE(Events().empty());
}

TEST_F(CoreTest, TheTransformCannotBeDestroyedAlone) {
    SceneObject* object = SceneObject::Create("o");
    // The request is refused with one reported error rather than an exception, and the transform
    // stays alive.
    Object::DestroyImmediate(object->transform());
    EXPECT_TRUE(object->transform()->IsAlive());
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(CoreTest, DestroyTwiceAndDestroyNullAreHarmless) {
    SceneObject* object = SceneObject::Create("o");
    object->AddComponent<Probe>("p");
    Events().clear();
    Object::Destroy(object);
    // The first call is deferred, so the second meets an object that is still alive but already
    // due for destruction. It must not run the hooks twice.
    Object::Destroy(object);
    Object::Destroy(nullptr);
    Object::DestroyImmediate(nullptr);
    runner->Step(1);
    // The prefix p.OnD matches OnDisable and OnDestroy but leaves out the OnStart and OnUpdate of
    // the same frame.
    EXPECT_EQ(coretest::EventsStartingWith("p.OnD"), (Strings{"p.OnDisable", "p.OnDestroy"}));
}

// Destroys another object from its OnDestroy.
class Chain : public CopyableComponent<Chain> {
public:
    Ref<SceneObject> next;
    void OnDestroy() override {
        Record("chain.OnDestroy");
        // Get returns null when the target is already gone, and Destroy accepts null, so no check
        // is needed here.
        Object::Destroy(next.Get());
    }
};

TEST_F(CoreTest, DestroyCalledFromOnDestroyIsHandledInTheSameFrame) {
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b");
    a->AddComponent<Chain>()->next = b;
    Ref<SceneObject> refB(b);
    Object::Destroy(a);
    // Only one frame runs. b is queued while a is being destroyed, so the destruction step must
    // also take work that is added during that step.
    runner->Step(1);
    EXPECT_FALSE(refB);
}

class ThrowingUpdate : public CopyableComponent<ThrowingUpdate> {
public:
    // Throws in every frame, so each frame must yield its own report.
    void OnUpdate() override { throw std::runtime_error("update failed"); }
};

TEST_F(CoreTest, AHookExceptionIsReportedAndTheFrameGoesOn) {
    // The failing component is created first and so updates first; the good one only gets its
    // updates if the exception stops at the hook.
    SceneObject::Create("bad")->AddComponent<ThrowingUpdate>();
    Probe* probe = SceneObject::Create("good")->AddComponent<Probe>("p");
    runner->Step(2);
    EXPECT_EQ(probe->updates, 2);
    // Two frames give two errors, so a failure does not switch the component off. The assertion
    // also guards the access to errors[0] below.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("OnUpdate"), std::string::npos);
    EXPECT_NE(errors[0].find("update failed"), std::string::npos);
    EXPECT_NE(errors[0].find("'bad'"), std::string::npos);
}

// ---- Ref ---------------------------------------------------------------------------------------

TEST_F(CoreTest, RefComparesByLiveObject) {
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b");
    Ref<SceneObject> refA(a), otherA(a), refB(b), empty;
    EXPECT_TRUE(refA == otherA);
    EXPECT_FALSE(refA == refB);
    EXPECT_TRUE(empty == nullptr);
    EXPECT_TRUE(refA == a);
    // A Ref to a derived type converts to a Ref to its base, and the two still compare equal.
    Ref<Object> widened = refA;
    EXPECT_TRUE(widened == refA);
    Object::DestroyImmediate(a);
    EXPECT_TRUE(refA == empty);  // a destroyed object equals null
    // The address is still available for comparison after destruction, though Get and
    // dereferencing treat the object as absent.
    EXPECT_EQ(refA.RawPointer(), a);
    EXPECT_THROW(*refA, runtime::NullReferenceError);
}

TEST_F(CoreTest, RefOutlivesTheObjectsMemory) {
    Ref<SceneObject> ref(SceneObject::Create("o"));
    Object::Destroy(ref.Get());
    // The second frame runs with the memory already gone, so the Ref has to answer without reading
    // the object.
    runner->Step(2);  // memory freed in the first frame's destruction step
    EXPECT_FALSE(ref);
}

}  // namespace
