// Object pools: pre-made copies, the stack order, clone and return through the helper, the
// callbacks' order, refusals, pools that survive a scene load, and a round trip of thousands of
// copies that allocates nothing once warm.
#include "framework/core/ObjectPool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "CoreTestSupport.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "framework/core/IPoolCallback.h"
#include "framework/core/ObjectPoolHelper.h"
#include "framework/core/PoolManager.h"
#include "framework/core/PoolableObjectInfo.h"
#include "runtime/Errors.h"

using engine::LogLevel;
using engine::SceneObject;
using engine::Vector3;

namespace coretest {

// Writes "<label>.<hook>" into a shared journal for every pool callback.
class JournalCallback : public engine::CopyableComponent<JournalCallback>, public IPoolCallback {
public:
    // Static, so the template and the copies made from it write into one list and their order can
    // be compared. With null nothing is recorded. The list belongs to the test that sets it.
    static inline std::vector<std::string>* journal = nullptr;
    // Copied along with the component, so a copy reports under the label given to its template.
    std::string label;

    void OnCreateFromPool() override { Write("OnCreateFromPool"); }
    void OnReturnToPool() override { Write("OnReturnToPool"); }
    void OnPop() override { Write("OnPop"); }
    void OnPush() override { Write("OnPush"); }

private:
    // Builds strings and therefore allocates, which is why the allocation test uses
    // CountingCallback.
    void Write(const char* hook) {
        if (journal) journal->push_back(label + "." + hook);
    }
};

// Counts the callbacks without allocating.
class CountingCallback : public engine::CopyableComponent<CountingCallback>, public IPoolCallback {
public:
    // Plain members, so each copy counts its own callbacks.
    int created = 0, returned = 0, popped = 0, pushed = 0;
    void OnCreateFromPool() override { ++created; }
    void OnReturnToPool() override { ++returned; }
    void OnPop() override { ++popped; }
    void OnPush() override { ++pushed; }
};

}  // namespace coretest

namespace {

using coretest::CountExactly;
using coretest::CountingCallback;
using coretest::JournalCallback;

// Gives each test a clean manager and the helpers to build a template and a pool for it. MakePool
// only sets the pool up; its copies are made in the first frame, so a test that needs them runs
// runner.Step() before it pops.
class ObjectPoolTest : public coretest::WorldTest {
protected:
    // The manager is reached through a static singleton while the world is new for each test.
    // Without the reset a test could find a manager from an earlier world.
    void SetUp() override { InternalSingleton::EngineSingleton<PoolManager>::Reset(); }
    // The journal is a local of the test body and is gone by now. The world is destroyed after
    // this, so a callback running then must not find the old pointer.
    void TearDown() override { JournalCallback::journal = nullptr; }

    // A template "Coin" with a child "Sparkle".
    static SceneObject* MakeTemplate(const std::string& name = "Coin") {
        SceneObject* coin = SceneObject::Create(name);
        SceneObject::Create("Sparkle", coin->transform());
        return coin;
    }

    // A pool object with an ObjectPool of blueprint (its first frame not yet run).
    static ObjectPool* MakePool(SceneObject* blueprint, int preInstantiate, bool autoExtend) {
        SceneObject* object = SceneObject::Create(blueprint->Name() + "Pool");
        auto* pool = object->AddComponent<ObjectPool>();
        pool->blueprint = blueprint;
        pool->preInstantiateCount = preInstantiate;
        pool->autoExtend = autoExtend;
        return pool;
    }

    static int CountObjectsNamed(const std::string& name) {
        int count = 0;
        for (SceneObject* object : engine::Object::FindObjectsOfType<SceneObject>(true))
            if (object->Name() == name) ++count;
        return count;
    }

    // States what parked means: the marker says the copy is in a pool and names this pool, the
    // copy is inactive, it stands at (0, 0, -1000) and it is a child of the pool. The marker is
    // tested for null first, since a plain object has none.
    static bool IsParkedIn(SceneObject* copy, ObjectPool* pool) {
        auto* info = copy->GetComponent<PoolableObjectInfo>();
        return info != nullptr && info->inPool && info->poolReference == pool && !copy->ActiveSelf() &&
               copy->transform()->Position() == Vector3(0, 0, -1000) &&
               copy->transform()->Parent() == pool->transform();
    }
};

TEST_F(ObjectPoolTest, FirstFrameParksThePreMadeCopiesUnderThePool) {
    SceneObject* coin = MakeTemplate();
    // Moved away from the origin so that the parked position cannot simply be the template's.
    coin->transform()->SetPosition(Vector3(5, 6, 7));
    ObjectPool* pool = MakePool(coin, 3, false);
    // Nothing is made before the first frame, even though three copies were asked for.
    EXPECT_EQ(pool->GetObjectsCount(), 0);
    runner.Step();

    // A pool given no Parent takes its own transform, and that is where the copies are parked.
    EXPECT_EQ(pool->Parent.Get(), pool->transform());
    EXPECT_EQ(pool->currentCount, 3);
    EXPECT_EQ(pool->GetStackLenght(), 3);
    ASSERT_EQ(pool->transform()->ChildCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SceneObject* copy = pool->transform()->GetChild(i)->Owner();
        EXPECT_EQ(copy->Name(), "Coin");   // no "(Clone)" suffix
        EXPECT_TRUE(IsParkedIn(copy, pool)) << i;
        // The Sparkle child came along, so the whole tree is copied.
        EXPECT_EQ(copy->ChildCount(), 1);
    }
}

TEST_F(ObjectPoolTest, PopTakesTheLastParkedCopyAndPushPutsItBackOnTop) {
    ObjectPool* pool = MakePool(MakeTemplate(), 3, false);
    runner.Step();
    SceneObject* first = pool->Pop();
    SceneObject* second = pool->Pop();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // The count covers parked copies: three were made, two are out, one is left.
    EXPECT_EQ(pool->currentCount, 1);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_FALSE(first->GetComponent<PoolableObjectInfo>()->inPool);

    pool->Push(first);
    EXPECT_EQ(pool->currentCount, 2);
    EXPECT_TRUE(IsParkedIn(first, pool));
    // The pool is a stack: the copy just pushed comes out before the one that was left in it.
    EXPECT_EQ(pool->Pop(), first);
}

TEST_F(ObjectPoolTest, AnEmptyPoolGrowsOnlyWhenAllowed) {
    // Both pools start empty, so autoExtend alone decides between null and a new copy.
    ObjectPool* fixed = MakePool(MakeTemplate("Fixed"), 0, false);
    ObjectPool* growing = MakePool(MakeTemplate("Growing"), 0, true);
    runner.Step();
    EXPECT_EQ(fixed->Pop(), nullptr);
    SceneObject* made = growing->Pop();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Name(), "Growing");
    EXPECT_EQ(made->GetComponent<PoolableObjectInfo>()->poolReference.Get(), growing);
    // The new copy went straight to the caller and was not counted as parked.
    EXPECT_EQ(growing->currentCount, 0);
}

TEST_F(ObjectPoolTest, PreActionSeesTheActiveCopyBeforeTheCallbacks) {
    std::vector<std::string> journal;
    JournalCallback::journal = &journal;
    SceneObject* coin = MakeTemplate();
    coin->AddComponent<JournalCallback>()->label = "root";
    ObjectPool* pool = MakePool(coin, 1, false);
    runner.Step();
    // Drops whatever was written while the copy was made and parked, so that the comparison below
    // covers the pop alone.
    journal.clear();
    SceneObject* seen = nullptr;
    // The action runs on a copy that is already active and marked as out of the pool, but before
    // its hooks, so it can prepare what they will read.
    SceneObject* copy = pool->Pop([&](SceneObject* object) {
        seen = object;
        EXPECT_TRUE(object->ActiveSelf());
        EXPECT_FALSE(object->GetComponent<PoolableObjectInfo>()->inPool);
        journal.push_back("preAction");
    });
    EXPECT_EQ(seen, copy);
    EXPECT_EQ(journal, (std::vector<std::string>{"preAction", "root.OnCreateFromPool", "root.OnPop"}));
}

TEST_F(ObjectPoolTest, CallbacksRunInOrderOnTheRootAndOnlyTheTreeHooksOnActiveChildren) {
    std::vector<std::string> journal;
    JournalCallback::journal = &journal;
    SceneObject* coin = MakeTemplate();
    coin->AddComponent<JournalCallback>()->label = "root";
    SceneObject* sparkle = coin->transform()->GetChild(0)->Owner();
    sparkle->AddComponent<JournalCallback>()->label = "child";
    SceneObject* hidden = SceneObject::Create("Hidden", coin->transform());
    hidden->AddComponent<JournalCallback>()->label = "hidden";
    // Switched off in the template, so its copy is inactive too; "hidden" must appear in neither
    // journal.
    hidden->SetActive(false);
    ObjectPool* pool = MakePool(coin, 0, true);
    runner.Step();

    SceneObject* copy = pool->Pop();
    // OnCreateFromPool goes down the tree with the root first, then OnPop runs on the root alone.
    EXPECT_EQ(journal, (std::vector<std::string>{"root.OnCreateFromPool", "child.OnCreateFromPool", "root.OnPop"}));
    journal.clear();
    pool->Push(copy);
    EXPECT_EQ(journal, (std::vector<std::string>{"root.OnReturnToPool", "child.OnReturnToPool", "root.OnPush"}));
}

TEST_F(ObjectPoolTest, CloneMakesTheTemplatesPoolOnceAndReusesIt) {
    SceneObject* coin = MakeTemplate();
    // The first call makes a pool named after the template and the second finds it through the
    // manager.
    SceneObject* a = ObjectPoolHelper::Clone(coin, true);
    SceneObject* b = ObjectPoolHelper::Clone(coin, true);
    EXPECT_EQ(CountObjectsNamed("CoinPool"), 1);
    EXPECT_EQ(a->Name(), "Coin");
    ObjectPool* pool = PoolManager::Instance()->FindPool(coin);
    ASSERT_NE(pool, nullptr);
    // A pool made this way may grow, so Clone is not limited to a fixed number of copies.
    EXPECT_TRUE(pool->autoExtend);
    EXPECT_EQ(pool->Owner()->Parent(), PoolManager::Instance()->Owner());
    EXPECT_EQ(pool->transform()->Position(), Vector3::zero());
    EXPECT_EQ(a->GetComponent<PoolableObjectInfo>()->poolReference.Get(), pool);
    EXPECT_EQ(b->GetComponent<PoolableObjectInfo>()->poolReference.Get(), pool);

    ObjectPoolHelper::ReturnToPool(a);
    // Getting the same object back shows that the copy was parked and not destroyed.
    EXPECT_EQ(ObjectPoolHelper::Clone(coin, true), a);
    EXPECT_EQ(CountObjectsNamed("CoinPool"), 1);
    EXPECT_EQ(PoolManager::Instance()->pools.size(), 1u);
}

TEST_F(ObjectPoolTest, CloneWithoutAutomaticPoolMakesPlainCopies) {
    SceneObject* coin = MakeTemplate();
    bool called = false;
    // The action belongs to the pool's pop, so a plain copy is made without running it.
    SceneObject* a = ObjectPoolHelper::Clone(coin, false, [&](SceneObject*) { called = true; });
    SceneObject* b = ObjectPoolHelper::Clone(coin, false);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Name(), "Coin");
    EXPECT_EQ(a->GetComponent<PoolableObjectInfo>(), nullptr);
    EXPECT_FALSE(called);
    // Asked this way because Instance() would itself create a manager.
    EXPECT_FALSE(PoolManager::HasFoundInstance());
    EXPECT_EQ(CountObjectsNamed("CoinPool"), 0);
}

TEST_F(ObjectPoolTest, CloneFromAnEmptyFixedPoolFallsBackToAPlainCopy) {
    SceneObject* coin = MakeTemplate();
    // The marker on the template points to the pool to use. That pool is empty and may not grow,
    // so it has nothing to give, and Clone makes a plain copy without running the action.
    coin->AddComponent<PoolableObjectInfo>()->poolReference = MakePool(coin, 0, false);
    bool called = false;
    SceneObject* copy = ObjectPoolHelper::Clone(coin, true, [&](SceneObject*) { called = true; });
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Coin");
    EXPECT_FALSE(called);
}

TEST_F(ObjectPoolTest, ReturningAnObjectWithoutMarkerDestroysIt) {
    engine::Ref<SceneObject> stray = SceneObject::Create("Stray");
    ObjectPoolHelper::ReturnToPool(stray.Get());
    // Destruction is delayed: the object is marked now and is gone after the next frame.
    EXPECT_TRUE(stray->IsDestroyPending());
    runner.Step();
    EXPECT_FALSE(stray);
    ObjectPoolHelper::ReturnToPool(nullptr);   // nothing
}

TEST_F(ObjectPoolTest, ReturningTwiceOrToAGonePoolDoesNothing) {
    ObjectPool* pool = MakePool(MakeTemplate(), 0, true);
    runner.Step();
    SceneObject* copy = pool->Pop();
    ObjectPoolHelper::ReturnToPool(copy);
    // Through the helper a second return passes without a log entry, whereas a second direct Push
    // logs an error.
    ObjectPoolHelper::ReturnToPool(copy);
    EXPECT_EQ(pool->GetObjectsCount(), 1);
    EXPECT_TRUE(log.Entries().empty());

    SceneObject* handedOut = pool->Pop();
    // Taken out of the hierarchy first, so that destroying the pool's object cannot take the copy
    // with it as a child.
    handedOut->transform()->SetParent(nullptr);
    engine::Object::DestroyImmediate(pool->Owner());
    // The marker still exists but its pool does not. The copy is left as it is: alive, active and
    // not marked for destruction.
    ObjectPoolHelper::ReturnToPool(handedOut);
    EXPECT_TRUE(handedOut->IsAlive());
    EXPECT_TRUE(handedOut->ActiveSelf());
    EXPECT_FALSE(handedOut->IsDestroyPending());
}

TEST_F(ObjectPoolTest, PushRefusesACopyThatIsParkedOrBelongsToAnotherPool) {
    ObjectPool* pool = MakePool(MakeTemplate(), 0, true);
    ObjectPool* other = MakePool(MakeTemplate("Gem"), 0, true);
    runner.Step();
    SceneObject* copy = pool->Pop();
    pool->Push(copy);
    // If a copy were stacked twice, two later pops would hand the same object to two users.
    pool->Push(copy);
    EXPECT_EQ(pool->GetObjectsCount(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Object is already in pool : Coin"));
    EXPECT_NE(pool->Pop(), nullptr);
    EXPECT_EQ(pool->Pop()->Name(), "Coin");   // a new one: the copy was stacked once only

    SceneObject* gem = other->Pop();
    pool->Push(gem);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Object belongs to another pool : Gem"));
    // A refused copy is left untouched, so the object stays in use where it was.
    EXPECT_TRUE(gem->ActiveSelf());
    EXPECT_EQ(pool->GetObjectsCount(), 0);
}

TEST_F(ObjectPoolTest, PushWithoutMarkerIsRefusedWithAnError) {
    ObjectPool* pool = MakePool(MakeTemplate(), 0, true);
    SceneObject* plain = SceneObject::Create("Plain");
    // A missing marker or a null argument raises, whereas a marked copy in the wrong state is only
    // logged.
    EXPECT_THROW(pool->Push(plain), runtime::InvalidOperationError);
    EXPECT_THROW(pool->Push(nullptr), runtime::ArgumentNullError);
    EXPECT_EQ(pool->GetObjectsCount(), 0);
    EXPECT_TRUE(plain->ActiveSelf());
}

TEST_F(ObjectPoolTest, AnOrphanedCopyJoinsThePoolItIsPushedTo) {
    ObjectPool* pool = MakePool(MakeTemplate(), 0, true);
    runner.Step();
    SceneObject* orphan = SceneObject::Create("Orphan");
    // This marker has no pool yet, so the push does not count as one to a foreign pool, and the
    // pool it is pushed to becomes its owner.
    orphan->AddComponent<PoolableObjectInfo>();
    pool->Push(orphan);
    EXPECT_TRUE(IsParkedIn(orphan, pool));
    EXPECT_EQ(pool->Pop(), orphan);
}

TEST_F(ObjectPoolTest, MissingBlueprintRaisesWhenACopyIsNeeded) {
    SceneObject* object = SceneObject::Create("Empty");
    auto* pool = object->AddComponent<ObjectPool>();
    // Growing makes the empty pool try to create a copy, which is the point where the missing
    // blueprint matters.
    pool->autoExtend = true;
    // A try block is used because the text is checked too: it must name the pool's object.
    try {
        pool->Pop();
        FAIL() << "no error";
    } catch (const runtime::InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "Missing blueprint in pool : Empty");
    }
}

TEST_F(ObjectPoolTest, ManagerCollectsItsPoolsAndLogsTheBadOnes) {
    SceneObject* coin = MakeTemplate();
    SceneObject* holder = SceneObject::Create("Pools");
    // Places each pool under holder, because the manager gathers the pools among the children of
    // its own object.
    auto makeChildPool = [&](const std::string& name, SceneObject* blueprint) {
        SceneObject* object = SceneObject::Create(name, holder->transform());
        auto* pool = object->AddComponent<ObjectPool>();
        pool->blueprint = blueprint;
        return pool;
    };
    ObjectPool* coins = makeChildPool("Coins", coin);
    makeChildPool("Nothing", nullptr);
    ObjectPool* again = makeChildPool("MoreCoins", coin);
    SceneObject* inactive = SceneObject::Create("Off", holder->transform());
    inactive->AddComponent<ObjectPool>();
    inactive->SetActive(false);

    // Added after the children are complete: no frame runs before the checks, so the pools must
    // already be there to be collected.
    auto* manager = holder->AddComponent<PoolManager>();
    EXPECT_EQ(PoolManager::Instance(), manager);
    // Coins, Nothing and MoreCoins are listed, though two of them are faulty; Off is inactive and
    // is skipped, so no error is logged for it either.
    EXPECT_EQ(manager->pools.size(), 3u);
    // Of two pools with the same blueprint, the first one keeps the entry.
    EXPECT_EQ(manager->FindPool(coin), coins);
    EXPECT_EQ(CountExactly(log, LogLevel::Error, "Missing blueprint in pool : Nothing"), 1);
    EXPECT_EQ(CountExactly(log, LogLevel::Error, "Duplicate : Coin"), 1);
    EXPECT_EQ(manager->PoolForObject(coin), coins);

    manager->RemoveObjectPool(coins);
    // Removal does not put the duplicate in its place: MoreCoins is still listed, but the lookup
    // by template finds nothing.
    EXPECT_EQ(manager->FindPool(coin), nullptr);
    EXPECT_EQ(manager->pools.size(), 2u);
    // The manager forgets the pool but does not destroy it.
    EXPECT_TRUE(coins->IsAlive());
    EXPECT_NE(again, nullptr);
}

TEST_F(ObjectPoolTest, ManagerMadeOnDemandIsAKeptRootWithoutASingletonWarning) {
    PoolManager* manager = PoolManager::Instance();
    EXPECT_EQ(manager->Owner()->Name(), "PoolManager");
    EXPECT_EQ(manager->Owner()->Parent(), nullptr);
    // The manager has to be kept across loads, since the pools it makes on demand are its
    // children.
    EXPECT_TRUE(manager->Owner()->IsKeptAcrossLoads());
    EXPECT_EQ(PoolManager::Instance(), manager);
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "Create singleton"));
    engine::Transform* root = manager->PoolObjectsRoot();
    EXPECT_EQ(root->Owner()->Name(), "PoolObjectsRoot");
    EXPECT_EQ(root->Parent(), nullptr);
    EXPECT_TRUE(root->Owner()->IsKeptAcrossLoads());
    // The root is made once and then handed out again.
    EXPECT_EQ(manager->PoolObjectsRoot(), root);
}

TEST_F(ObjectPoolTest, PoolsMadeOnDemandAndTheirParkedCopiesSurviveASceneLoad) {
    SceneObject* coin = MakeTemplate();
    // Pools are looked up by their template, so the template has to survive the load as well.
    engine::Object::DontDestroyOnLoad(coin);
    SceneObject* copy = ObjectPoolHelper::Clone(coin, true);
    SceneObject* second = ObjectPoolHelper::Clone(coin, true);
    ObjectPoolHelper::ReturnToPool(copy);   // the new pool has no Parent before its first frame
    EXPECT_EQ(copy->transform()->Parent(), PoolManager::Instance()->PoolObjectsRoot());
    runner.Step();
    ObjectPoolHelper::ReturnToPool(second);
    ObjectPool* pool = PoolManager::Instance()->FindPool(coin);
    // After the first frame the pool has its own Parent, so this copy is parked under the pool and
    // not under the shared root.
    EXPECT_EQ(second->transform()->Parent(), pool->transform());

    engine::Ref<SceneObject> parked = copy;
    engine::SceneManager::LoadScene("Next");
    runner.Step();
    ASSERT_TRUE(parked);
    EXPECT_FALSE(parked->ActiveSelf());
    EXPECT_EQ(PoolManager::Instance()->FindPool(coin), pool);
    // second was returned last and so comes out first, which shows that the stack kept its order
    // through the load.
    EXPECT_EQ(ObjectPoolHelper::Clone(coin, true), second);
    EXPECT_EQ(ObjectPoolHelper::Clone(coin, true), copy);
}

TEST_F(ObjectPoolTest, CopiesDestroyedWhileParkedAreSkipped) {
    ObjectPool* pool = MakePool(MakeTemplate(), 2, false);
    runner.Step();
    // Copies are parked in the order they are made, so child 0 is at the bottom of the stack and
    // child 1 on top.
    SceneObject* bottom = pool->transform()->GetChild(0)->Owner();
    SceneObject* top = pool->transform()->GetChild(1)->Owner();
    engine::Object::DestroyImmediate(top);
    // The destroyed copy on top is passed over within the same Pop; the caller does not get null
    // while a live copy is left.
    EXPECT_EQ(pool->Pop(), bottom);
    EXPECT_EQ(pool->Pop(), nullptr);
}

TEST_F(ObjectPoolTest, CopyingAPoolObjectKeepsOnlyTheParkedCopiesInsideTheCopy) {
    ObjectPool* pool = MakePool(MakeTemplate(), 2, false);
    runner.Step();
    // Copying the pool's object copies the parked children inside it as well. The new pool must
    // work on those and not share copies with the original.
    SceneObject* twin = engine::Object::Instantiate(pool->Owner());
    auto* twinPool = twin->GetComponent<ObjectPool>();
    ASSERT_NE(twinPool, nullptr);
    EXPECT_EQ(twinPool->GetObjectsCount(), 2);
    SceneObject* popped = twinPool->Pop();
    ASSERT_NE(popped, nullptr);
    EXPECT_TRUE(popped->transform()->IsChildOf(twin->transform()));
    // The marker inside the copied child names the twin, so a later return goes to the right pool.
    EXPECT_EQ(popped->GetComponent<PoolableObjectInfo>()->poolReference.Get(), twinPool);
    EXPECT_EQ(pool->GetObjectsCount(), 2);
}

TEST_F(ObjectPoolTest, ThousandsOfCopiesTakenAndReturnedAllocateNothingOnceWarm) {
    constexpr int kCopies = 3000;
    SceneObject* coin = MakeTemplate();
    coin->AddComponent<CountingCallback>();
    ObjectPool* pool = MakePool(coin, 0, true);
    runner.Step();
    std::vector<SceneObject*> out;
    // Reserved up front, and clear() keeps the capacity, so this list causes no allocation during
    // the measured round.
    out.reserve(kCopies);
    int seen = 0;
    // Made once and passed by name, so that the loop does not build a function object from the
    // lambda for each pop.
    const ObjectPool::PreAction preAction = [&seen](SceneObject*) { ++seen; };
    auto round = [&] {
        for (int i = 0; i < kCopies; ++i) out.push_back(pool->Pop(preAction));
        for (SceneObject* copy : out) ObjectPoolHelper::ReturnToPool(copy);
        out.clear();
    };
    const coretest::AllocationCount firstRound;
    round();   // makes the copies and grows the stack and the child lists
    // Also proves that the counter works: if it stood still, the zero expected below would mean
    // nothing.
    EXPECT_GT(firstRound.Since(), kCopies);
    ASSERT_EQ(pool->GetObjectsCount(), kCopies);

    const coretest::AllocationCount allocations;
    round();
    // The second round takes the 3000 parked copies and puts them back into storage that has
    // already grown to that size.
    EXPECT_EQ(allocations.Since(), 0);
    EXPECT_EQ(seen, 2 * kCopies);
    EXPECT_EQ(pool->currentCount, kCopies);
    auto* counts = pool->transform()->GetChild(0)->Owner()->GetComponent<CountingCallback>();
    // Each round takes out the full set of copies, so whichever one is looked at has gone through
    // each hook once per round, twice in all.
    EXPECT_EQ(counts->created, 2);
    EXPECT_EQ(counts->popped, 2);
    EXPECT_EQ(counts->returned, 2);
    EXPECT_EQ(counts->pushed, 2);
}

}  // namespace
