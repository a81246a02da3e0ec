// Scene-object hierarchy: parents and children, lookups by type, name and path, layers.
#include "CoreTestSupport.h"

using namespace engine;
using coretest::CoreTest;
using coretest::Probe;

namespace {

// The tags of probes, in the order a lookup returned them.
std::vector<std::string> Tags(const std::vector<Probe*>& probes) {
    // Tags are copied out as strings so that a failed comparison prints names instead of
    // addresses. Each pointer is dereferenced unchecked, so the list must hold no null.
    std::vector<std::string> tags;
    for (const Probe* probe : probes) tags.push_back(probe->tag);
    return tags;
}

// Adds nothing to Probe except a type of its own. A lookup for Probe must return it too, while a
// lookup for Special must leave plain Probes out.
class Special : public Probe {
public:
    using Probe::Probe;
};

// An interface that is not a component, found by a cross-cast.
class Marked {
public:
    virtual ~Marked() = default;
    virtual std::string Mark() const = 0;
};

// Marked is the second polymorphic base, so its part of the object lies at a different address
// from the Probe part. A walk for Marked must convert the pointer, not reinterpret it.
class MarkedProbe : public Probe, public Marked {
public:
    using Probe::Probe;
    std::string Mark() const override { return tag; }
};

// A transform subclass, to replace component 0.
class WideTransform : public CopyableComponent<WideTransform, Transform> {};

// The tags of the probes ForEachComponent<T> visits, in order.
template <class T>
std::vector<std::string> Walked(const SceneObject* object) {
    // T needs a tag member, which is why the walks over Transform, Marked and Component below
    // collect their results by hand.
    std::vector<std::string> tags;
    object->ForEachComponent<T>([&](T& found) { tags.push_back(found.tag); });
    return tags;
}

// root ─┬─ a ── a1
//       └─ b ── b1
// each carrying one Probe named after it (b1 carries two).
class Tree : public CoreTest {
protected:
    // A parent must exist before its child, because Create takes the parent's transform. Creating
    // a before b also fixes their sibling indices as 0 and 1.
    void SetUp() override {
        CoreTest::SetUp();
        root = SceneObject::Create("root");
        a = SceneObject::Create("a", root->transform());
        a1 = SceneObject::Create("a1", a->transform());
        b = SceneObject::Create("b", root->transform());
        b1 = SceneObject::Create("b1", b->transform());
        for (SceneObject* o : {root, a, a1, b, b1}) o->AddComponent<Probe>(o->Name());
        // Added last, so b1 holds its transform at position 0, the plain Probe at 1 and the
        // Special at 2. The tests on order and removal depend on this layout.
        b1->AddComponent<Special>("b1-special");
    }
    // These pointers do not own the objects. After a test destroys one, it may be read only until
    // the frame ends.
    SceneObject *root, *a, *a1, *b, *b1;
};

// The whole branch of a comes before b. A breadth-first walk would return root, a, b, a1, b1
// instead.
TEST_F(Tree, ComponentsInChildrenAreDepthFirstInChildOrderSelfFirst) {
    EXPECT_EQ(Tags(root->GetComponentsInChildren<Probe>()),
              (std::vector<std::string>{"root", "a", "a1", "b", "b1", "b1-special"}));
    EXPECT_EQ(root->GetComponentInChildren<Special>()->tag, "b1-special");
    EXPECT_EQ(a->GetComponentInChildren<Probe>()->tag, "a");
}

TEST_F(Tree, InactiveObjectsAreSkippedUnlessAskedFor) {
    // Only a is switched off. a1 keeps its own active flag but still drops out of the lookup,
    // because an ancestor is inactive.
    a->SetActive(false);
    EXPECT_EQ(Tags(root->GetComponentsInChildren<Probe>()), (std::vector<std::string>{"root", "b", "b1", "b1-special"}));
    EXPECT_EQ(Tags(root->GetComponentsInChildren<Probe>(true)),
              (std::vector<std::string>{"root", "a", "a1", "b", "b1", "b1-special"}));
    // The filter applies to the starting object as well, so a1 does not even find its own Probe
    // here.
    EXPECT_EQ(a1->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(a1->GetComponentInChildren<Probe>(true)->tag, "a1");
}

TEST_F(Tree, ComponentInParentWalksUpFromSelf) {
    EXPECT_EQ(b1->GetComponentInParent<Probe>()->tag, "b1");
    EXPECT_EQ(b1->GetComponentInParent<Special>()->tag, "b1-special");
    // The Special sits on b's child, and this search goes only upwards, so it finds nothing.
    EXPECT_EQ(b->GetComponentInParent<Special>(), nullptr);
    Object::DestroyImmediate(b1->GetComponent<Probe>());
    EXPECT_EQ(b1->GetComponentInParent<Probe>()->tag, "b1-special");  // a Special is a Probe
}

TEST_F(Tree, GetComponentsKeepsOrderAndMatchesBaseTypes) {
    EXPECT_EQ(Tags(b1->GetComponents<Probe>()), (std::vector<std::string>{"b1", "b1-special"}));
    EXPECT_EQ(b1->GetComponents<Special>().size(), 1u);
    // The transform is an ordinary component to this lookup, found by type like the others.
    EXPECT_EQ(b1->GetComponent<Transform>(), b1->transform());
}

TEST_F(Tree, ForEachComponentVisitsBaseTypeMatchesInOrder) {
    b1->AddComponent<MarkedProbe>("b1-marked");
    EXPECT_EQ(Walked<Probe>(b1), (std::vector<std::string>{"b1", "b1-special", "b1-marked"}));
    EXPECT_EQ(Walked<Special>(b1), (std::vector<std::string>{"b1-special"}));
    EXPECT_EQ(Walked<Special>(a), (std::vector<std::string>{}));
    std::vector<std::string> marks;
    // Probe and Special do not implement Marked, so only the newest of the three probes is
    // visited.
    b1->ForEachComponent<Marked>([&](const Marked& marked) { marks.push_back(marked.Mark()); });
    EXPECT_EQ(marks, (std::vector<std::string>{"b1-marked"}));
    int transforms = 0;
    // The object's own transform adds 1 and anything else adds 100. A sum of 1 therefore proves
    // both a single visit and the right pointer; a repeated visit would give 2.
    b1->ForEachComponent<Transform>([&](Transform& found) { transforms += &found == b1->transform() ? 1 : 100; });
    EXPECT_EQ(transforms, 1);
}

// Each walk asks after a change made once the types were remembered by an earlier walk.
TEST_F(Tree, ForEachComponentSeesEveryChangeToTheComponents) {
    // Both types are walked before any change, so both have a remembered answer that can go stale.
    // Without this the later checks would only test a first walk.
    ASSERT_EQ(Walked<Probe>(b1), (std::vector<std::string>{"b1", "b1-special"}));
    ASSERT_EQ(Walked<Special>(b1), (std::vector<std::string>{"b1-special"}));

    // The new Special lands at position 3, so the matches for Special grow from position 2 to
    // positions 2 and 3.
    b1->AddComponent<Special>("b1-added");
    EXPECT_EQ(Walked<Probe>(b1), (std::vector<std::string>{"b1", "b1-special", "b1-added"}));
    EXPECT_EQ(Walked<Special>(b1), (std::vector<std::string>{"b1-special", "b1-added"}));

    // Removing one shifts the others: the remembered positions must not be reused.
    Object::DestroyImmediate(b1->GetComponent<Probe>());
    // With position 1 removed, b1-special moves from 2 to 1 and b1-added from 3 to 2. Reusing
    // positions 2 and 3 would miss the first and run past the end.
    EXPECT_EQ(Walked<Probe>(b1), (std::vector<std::string>{"b1-special", "b1-added"}));
    EXPECT_EQ(Walked<Special>(b1), (std::vector<std::string>{"b1-special", "b1-added"}));

    // A deferred destruction keeps it until the end of the frame, as GetComponents does.
    Object::Destroy(b1->GetComponents<Special>().front());
    EXPECT_EQ(Walked<Special>(b1), (std::vector<std::string>{"b1-special", "b1-added"}));
    // One frame is enough to carry out the deferred destruction, which must also invalidate what
    // the walks remembered.
    runner->Step(1);
    EXPECT_EQ(Walked<Special>(b1), (std::vector<std::string>{"b1-added"}));

    // A replaced transform is a new component 0.
    Transform* before = nullptr;
    // The old address is kept for comparison only; it must not be dereferenced after the
    // replacement.
    b1->ForEachComponent<Transform>([&](Transform& found) { before = &found; });
    // Adding a Transform subclass replaces the existing transform rather than adding a second one,
    // so the walk below finds exactly one.
    WideTransform* wide = b1->AddComponent<WideTransform>();
    std::vector<Transform*> after;
    b1->ForEachComponent<Transform>([&](Transform& found) { after.push_back(&found); });
    EXPECT_NE(before, static_cast<Transform*>(wide));
    EXPECT_EQ(after, (std::vector<Transform*>{wide}));
    EXPECT_EQ(Walked<Probe>(b1), (std::vector<std::string>{"b1-added"}));
}

TEST_F(Tree, ForEachComponentSkipsTheDeadOnesOfADestroyedObject) {
    // Walking first makes sure the types are remembered while the components are alive, so the
    // later walk cannot pass merely because nothing was stored.
    ASSERT_EQ(Walked<Probe>(b1).size(), 2u);
    Object::DestroyImmediate(b1);
    int visits = 0;
    // Component is the base of every component, so zero visits means that even the transform is
    // skipped.
    b1->ForEachComponent<Component>([&](Component&) { ++visits; });  // memory kept until the frame ends
    EXPECT_EQ(visits, 0);
    EXPECT_EQ(Walked<Probe>(b), (std::vector<std::string>{"b"}));
}

// The walk ends when the visitor changes the components, instead of reading moved ones.
TEST_F(Tree, ForEachComponentEndsWhenTheVisitorChangesTheComponents) {
    // b1 now carries 22 probes, so a walk that carried on after the change would collect far more
    // than one tag.
    for (int i = 0; i < 20; ++i) b1->AddComponent<Probe>("more");
    std::vector<std::string> seen;
    b1->ForEachComponent<Probe>([&](Probe& probe) {
        seen.push_back(probe.tag);
        // Only the first visit adds a component. If the walk did go on, it would still finish and
        // fail the check rather than grow without end.
        if (seen.size() == 1) b1->AddComponent<Probe>("added-while-walking");
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"b1"}));
    // Ending the walk does not undo the change: the probe added by the visitor stays, last in
    // order.
    EXPECT_EQ(Walked<Probe>(b1).back(), "added-while-walking");
}

// Objects with more components than one mask holds take the plain walk, with the same results.
TEST_F(CoreTest, ForEachComponentOnObjectsWithManyComponents) {
    // The counts sit just below, at and just above 64, and past twice that, so an error at a
    // boundary shows up in one of them.
    for (int count : {63, 64, 65, 130}) {
        SceneObject* object = SceneObject::Create("many");
        std::vector<std::string> expected;
        // Starting at 1 adds count - 1 probes, which with the transform makes count components and
        // lets each tag equal its position.
        for (int i = 1; i < count; ++i) {  // component 0 is the transform
            const std::string tag = std::to_string(i);
            // Every third component is a Special. With count 63 the tags are 3, 6 and so on up to
            // 60, 20 in all; with count 130 they end at 129, 43 in all.
            if (i % 3 == 0) object->AddComponent<Special>(tag);
            else object->AddComponent<Probe>(tag);
            if (i % 3 == 0) expected.push_back(tag);
        }
        ASSERT_EQ(object->ComponentCount(), count);
        EXPECT_EQ(Walked<Special>(object), expected) << count;
        // Removes the Special tagged 3 and shifts every later component down by one, so positions
        // no longer match tags.
        Object::DestroyImmediate(object->GetComponents<Special>().front());
        expected.erase(expected.begin());
        EXPECT_EQ(Walked<Special>(object), expected) << count;
        std::vector<std::string> stopped;
        object->ForEachComponent<Special>([&](Special& special) {
            stopped.push_back(special.tag);
            // The added component is a plain Probe, not the type being walked. Any change to the
            // component list must end the walk, not only one that affects the matches.
            object->AddComponent<Probe>("late");
        });
        EXPECT_EQ(stopped.size(), 1u) << count;
    }
}

TEST_F(Tree, FindByNameAndPath) {
    // A bare name matches at any depth; b1 is two levels below the root.
    EXPECT_EQ(SceneObject::Find("b1"), b1);
    EXPECT_EQ(SceneObject::Find("root/b/b1"), b1);
    EXPECT_EQ(SceneObject::Find("/root/a"), a);
    EXPECT_EQ(SceneObject::Find("/a"), nullptr);          // not a root
    EXPECT_EQ(SceneObject::Find("b/b1"), b1);              // any object can start a path
    EXPECT_EQ(SceneObject::Find("missing"), nullptr);
    // The path is relative to the object asked and leaves out its own name: it starts at b, not at
    // root.
    EXPECT_EQ(root->FindChild("b/b1"), b1);
    EXPECT_EQ(root->transform()->Find("a/a1"), a1->transform());
    // An object called b1 exists, but under b. Each step must match a direct child of the step
    // before.
    EXPECT_EQ(root->FindChild("a/b1"), nullptr);
    b->SetActive(false);
    EXPECT_EQ(SceneObject::Find("b1"), nullptr);           // only active objects
    EXPECT_EQ(root->FindChild("b/b1"), b1);                // child paths see inactive ones
}

TEST_F(Tree, ChildrenKeepOrderAndSiblingIndicesMove) {
    EXPECT_EQ(root->GetChild(0), a);
    EXPECT_EQ(root->GetChild(1), b);
    // With two children the valid indices are 0 and 1, so an index equal to the child count is
    // already refused.
    EXPECT_THROW(root->GetChild(2), runtime::IndexOutOfRangeError);
    // Moving b to the front pushes a from 0 to 1; no other call touches a.
    b->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), b);
    EXPECT_EQ(a->SiblingIndex(), 1);
    b->transform()->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(1), b);
}

TEST_F(Tree, SetParentRefusesCycles) {
    // a1 is a grandchild of root, so the check has to follow the whole chain of ancestors; looking
    // at the direct parent alone would miss this cycle.
    EXPECT_THROW(root->SetParent(a1), runtime::InvalidOperationError);
    EXPECT_THROW(a->SetParent(a), runtime::InvalidOperationError);
    // A refused call must leave the hierarchy as it was, with no half-made link.
    EXPECT_EQ(a1->Parent(), a);
    EXPECT_EQ(root->Parent(), nullptr);
}

TEST_F(Tree, ReparentingMovesToTheEndAndIntoTheParentsActivity) {
    SceneObject* elsewhere = SceneObject::Create("elsewhere");
    elsewhere->SetActive(false);
    // Drops the creation and enabling events of the fixture, so that only those caused by the move
    // are compared.
    coretest::Events().clear();
    a->SetParent(elsewhere);
    EXPECT_EQ(coretest::Events(), (std::vector<std::string>{"a.OnDisable", "a1.OnDisable"}));
    EXPECT_EQ(root->ChildCount(), 1);
    // Without a parent, a becomes a root of the active scene, listed after the existing ones. Its
    // own flag stayed on throughout, so leaving the inactive parent makes it active again.
    a->SetParent(nullptr);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_EQ(SceneManager::ActiveScene()->RootObjects().back(), a);
}

TEST_F(CoreTest, LayersAreLimitedTo0Through31) {
    SceneObject* object = SceneObject::Create("o");
    object->SetLayer(31);
    EXPECT_EQ(object->Layer(), 31);
    EXPECT_THROW(object->SetLayer(32), runtime::ArgumentOutOfRangeError);
    EXPECT_THROW(object->SetLayer(-1), runtime::ArgumentOutOfRangeError);
    // The two refused values, one past each end of the range, leave the last valid layer in place.
    EXPECT_EQ(object->Layer(), 31);
}

TEST_F(CoreTest, FindObjectsOfTypeWalksLoadedScenesAndTheKeptOne) {
    SceneObject* kept = SceneObject::Create("kept");
    kept->AddComponent<Probe>("kept");
    // kept was created first, yet the lookups below list it last: objects of the loaded scene come
    // before those kept across loads.
    Object::DontDestroyOnLoad(kept);
    SceneObject* hidden = SceneObject::Create("hidden");
    hidden->AddComponent<Probe>("hidden");
    hidden->SetActive(false);
    SceneObject::Create("plain")->AddComponent<Probe>("plain");
    EXPECT_EQ(Tags(Object::FindObjectsOfType<Probe>()), (std::vector<std::string>{"plain", "kept"}));
    EXPECT_EQ(Tags(Object::FindObjectsOfType<Probe>(true)), (std::vector<std::string>{"hidden", "plain", "kept"}));
    EXPECT_EQ(Object::FindObjectOfType<Probe>()->tag, "plain");
    // The inactive filter also applies when searching for the objects themselves: plain and kept
    // are counted, hidden is not.
    EXPECT_EQ(Object::FindObjectsOfType<SceneObject>().size(), 2u);
}

TEST_F(CoreTest, TagsAreFoundAmongActiveObjects) {
    SceneObject* object = SceneObject::Create("o");
    object->SetTag("Player");
    EXPECT_TRUE(object->CompareTag("Player"));
    EXPECT_EQ(SceneObject::FindWithTag("Player"), object);
    // The tag stays on the object; only the search by tag passes over it while it is inactive.
    object->SetActive(false);
    EXPECT_EQ(SceneObject::FindWithTag("Player"), nullptr);
}

}  // namespace
