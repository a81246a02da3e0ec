// Component singletons: automatic creation under the shared kept root, duplicates, destruction
// and the end of automatic creation once every instance is gone.
#include "framework/core/SingletonComponent.h"

#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

using engine::LogLevel;
using engine::SceneObject;
using InternalSingleton::EngineSingleton;

namespace coretest {

// Checks how a component singleton is found, created on demand, duplicated and destroyed.
// Components enter the bookkeeping when they wake and leave it when they are destroyed, while
// Instance creates an object under the shared "AutoSingletons" root if none is registered. Once
// the last registered instance is gone, Instance returns null until another component wakes. That
// state is static per type and outlives a test, so SetUp resets it for the four component types
// used here. Most checks pair the returned pointer with the exact number of log messages and of
// objects by name.
class Probe : public SingletonComponent<Probe> {};
class OtherProbe : public SingletonComponent<OtherProbe> {};

// Stays out of the bookkeeping while `joins` is false.
class Optional : public SingletonComponent<Optional> {
public:
    // Static, because the component wakes inside AddComponent, before a caller could set a field
    // on the new object.
    static inline bool joins = true;
    bool IsSingletonObject() const override { return joins; }
};

// Destroys itself as soon as it is created, so an automatically made object ends up without it.
class SelfDestroying : public SingletonComponent<SelfDestroying> {
public:
    void OnCreate() override {
        // Runs first, so the component has gone through its normal singleton creation before it is
        // taken away again.
        SingletonComponent::OnCreate();
        // Kept as the last statement, so nothing here touches the component after its destruction.
        DestroyImmediate(this);
    }
};

}  // namespace coretest

namespace {

using coretest::CountExactly;
using coretest::ScopedDevelopmentBuild;
using coretest::Optional;
using coretest::OtherProbe;
using coretest::Probe;
using coretest::SelfDestroying;

class SingletonComponentTest : public coretest::WorldTest {
protected:
    void SetUp() override {
        // Without this, a test that ends with its last Probe destroyed would leave automatic
        // creation switched off, and the next test would get null.
        EngineSingleton<Probe>::Reset();
        EngineSingleton<OtherProbe>::Reset();
        EngineSingleton<Optional>::Reset();
        EngineSingleton<SelfDestroying>::Reset();
        // One test sets this to false, so it is restored here even if that test stopped early.
        Optional::joins = true;
    }

    // Every object named name in the loaded scenes, active or not.
    static int CountObjectsNamed(const std::string& name) {
        int count = 0;
        for (SceneObject* object : engine::Object::FindObjectsOfType<SceneObject>(true))
            if (object->Name() == name) ++count;
        return count;
    }
};

TEST_F(SingletonComponentTest, InstanceCreatesOneObjectUnderTheKeptRootAndReusesIt) {
    Probe* first = Probe::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Owner()->Name(), "Probe");
    SceneObject* root = first->Owner()->Parent();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "AutoSingletons");
    EXPECT_TRUE(root->IsKeptAcrossLoads());
    EXPECT_TRUE(Probe::HasFoundInstance());

    EXPECT_EQ(Probe::Instance(), first);
    EXPECT_EQ(Probe::InstanceIfExist(), first);
    // Still one object after three lookups: creation happened in the first call alone.
    EXPECT_EQ(CountObjectsNamed("Probe"), 1);
    EXPECT_EQ(CountExactly(log, LogLevel::Warning, "Create singleton : Probe"), 1);
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST_F(SingletonComponentTest, EverySingletonTypeSharesTheOneRoot) {
    Probe* probe = Probe::Instance();
    OtherProbe* other = OtherProbe::Instance();
    EXPECT_EQ(CountObjectsNamed("AutoSingletons"), 1);
    EXPECT_EQ(probe->Owner()->Parent(), other->Owner()->Parent());
    // Two children under one parent: the root is shared across types, while the instance is kept
    // per type.
    EXPECT_EQ(probe->Owner()->Parent()->ChildCount(), 2);
}

TEST_F(SingletonComponentTest, AutomaticSingletonSurvivesASceneLoad) {
    Probe* probe = Probe::Instance();
    // The singleton's object hangs below a root that is kept across loads, and that is what
    // carries it over.
    engine::SceneManager::LoadScene("Next");
    EXPECT_EQ(Probe::InstanceIfExist(), probe);
    EXPECT_TRUE(probe->IsAlive());
}

TEST_F(SingletonComponentTest, InstanceIfExistNeverCreates) {
    // InstanceIfExist is the lookup without side effects: neither the root nor the object appears,
    // and nothing is logged.
    EXPECT_EQ(Probe::InstanceIfExist(), nullptr);
    EXPECT_FALSE(Probe::HasFoundInstance());
    EXPECT_EQ(CountObjectsNamed("AutoSingletons"), 0);
    EXPECT_EQ(CountObjectsNamed("Probe"), 0);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SingletonComponentTest, AComponentPlacedInTheSceneIsTheInstance) {
    // The component registers itself during AddComponent, so the Instance call that follows finds
    // it and has no reason to build a root.
    Probe* placed = SceneObject::Create("Placed")->AddComponent<Probe>();
    EXPECT_EQ(Probe::Instance(), placed);
    EXPECT_EQ(CountObjectsNamed("AutoSingletons"), 0);
}

TEST_F(SingletonComponentTest, SecondComponentIsWarnedAboutAndNeverReplacesTheFirst) {
    Probe* first = SceneObject::Create("First")->AddComponent<Probe>();
    Probe* second = SceneObject::Create("Second")->AddComponent<Probe>();
    EXPECT_EQ(CountExactly(log, LogLevel::Warning, "More than one awake of SingletonComponent Probe"), 1);
    EXPECT_EQ(Probe::Instance(), first);

    // Destroying a duplicate must not clear the registered instance, so the first one is still
    // returned.
    engine::Object::DestroyImmediate(second->Owner());
    EXPECT_EQ(Probe::Instance(), first);
    // Automatic objects are named after the type and the placed ones are called First and Second,
    // so 0 means that none was created.
    EXPECT_EQ(CountObjectsNamed("Probe"), 0);
}

TEST_F(SingletonComponentTest, DestroyingTheInstanceWhileADuplicateLivesMakesAFreshOne) {
    Probe* first = SceneObject::Create("First")->AddComponent<Probe>();
    SceneObject::Create("Second")->AddComponent<Probe>();
    engine::Object::DestroyImmediate(first->Owner());
    // Drops the warning caused by Second waking, so the counts of 1 below belong to the fresh
    // instance.
    log.Clear();

    // Second is still alive but is not promoted. Because one component remains, creation is still
    // allowed, so a new object is made.
    Probe* fresh = Probe::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Owner()->Name(), "Probe");
    EXPECT_EQ(Probe::Instance(), fresh);
    // The fresh component wakes while Second exists, so it is itself reported as one too many, yet
    // it becomes the instance.
    EXPECT_EQ(CountExactly(log, LogLevel::Warning, "More than one awake of SingletonComponent Probe"), 1);
    EXPECT_EQ(CountExactly(log, LogLevel::Warning, "Create singleton : Probe"), 1);
}

TEST_F(SingletonComponentTest, OnceEveryInstanceIsGoneNothingIsCreatedAnyMore) {
    Probe* probe = Probe::Instance();
    engine::Object::DestroyImmediate(probe->Owner());
    log.Clear();
    EXPECT_FALSE(Probe::HasFoundInstance());
    // Unlike the case above, no component is left, so the request gives null without a warning.
    // Callers must expect null here, for instance during shutdown.
    EXPECT_EQ(Probe::Instance(), nullptr);
    EXPECT_EQ(CountObjectsNamed("Probe"), 0);
    EXPECT_TRUE(log.Entries().empty());

    // One that wakes later still registers itself.
    Probe* late = SceneObject::Create("Late")->AddComponent<Probe>();
    EXPECT_EQ(Probe::Instance(), late);
}

TEST_F(SingletonComponentTest, DeferredDestructionCountsAtTheEndOfTheFrame) {
    Probe* probe = Probe::Instance();
    engine::Object::Destroy(probe->Owner());
    // Destroy merely schedules the removal, so the component stays registered for the rest of the
    // frame.
    EXPECT_EQ(Probe::InstanceIfExist(), probe);
    // Finishes the frame and carries out the pending destruction; as this was the last instance,
    // the next request gives null.
    runner.Step();
    EXPECT_EQ(Probe::Instance(), nullptr);
}

TEST_F(SingletonComponentTest, ObjectsOutsideTheBookkeepingAreNeitherCountedNorWarnedAbout) {
    // Has to be set before AddComponent, since the component decides whether to register as it
    // wakes.
    Optional::joins = false;
    Optional* outside = SceneObject::Create("Outside")->AddComponent<Optional>();
    EXPECT_EQ(Optional::InstanceIfExist(), nullptr);
    // joins is still false here, so creation and destruction are both left out. Flipping it in
    // between would make the two disagree.
    engine::Object::DestroyImmediate(outside->Owner());
    EXPECT_TRUE(log.Entries().empty());

    Optional::joins = true;
    Optional* inside = SceneObject::Create("Inside")->AddComponent<Optional>();
    EXPECT_EQ(Optional::InstanceIfExist(), inside);
}

TEST_F(SingletonComponentTest, UnbalancedDestroyIsWarnedAbout) {
    // Called with no component registered, so there is nothing to balance it.
    EngineSingleton<Probe>::InternalDestroy();
    EXPECT_EQ(CountExactly(log, LogLevel::Warning, "More than one destroy of SingletonComponent Probe"), 1);
    // The stray destroy changed nothing: a first instance is still made on demand.
    EXPECT_NE(Probe::Instance(), nullptr);
}

TEST_F(SingletonComponentTest, AutomaticObjectThatLosesItsComponentIsAnError) {
    // The object is made and its component added, the component destroys itself while waking, and
    // the check afterwards finds none: a warning for the creation, an error for the result, and
    // null.
    EXPECT_EQ(SelfDestroying::Instance(), nullptr);
    EXPECT_EQ(CountExactly(log, LogLevel::Error, "Auto created object does not have component SelfDestroying"), 1);
    EXPECT_EQ(CountExactly(log, LogLevel::Warning, "Create singleton : SelfDestroying"), 1);
}

TEST_F(SingletonComponentTest, WarningsAreSilentInReleaseBuilds) {
    // Overrides the fixture's development mode for the rest of this test. Creation and duplicates
    // behave as before, but their messages are not logged.
    ScopedDevelopmentBuild release(false);
    EXPECT_NE(Probe::Instance(), nullptr);
    SceneObject::Create("Second")->AddComponent<Probe>();
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
