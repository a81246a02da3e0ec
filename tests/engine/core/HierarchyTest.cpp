// Scene-object hierarchy: parents and children, lookups by type, name and path, layers.
#include "CoreTestSupport.h"

using namespace engine;
using coretest::CoreTest;
using coretest::Probe;

namespace {

// The tags of probes, in the order a lookup returned them.
std::vector<std::string> Tags(const std::vector<Probe*>& probes) {
    std::vector<std::string> tags;
    for (const Probe* probe : probes) tags.push_back(probe->tag);
    return tags;
}

class Special : public Probe {
public:
    using Probe::Probe;
};

// root ─┬─ a ── a1
//       └─ b ── b1
// each carrying one Probe named after it (b1 carries two).
class Tree : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        root = SceneObject::Create("root");
        a = SceneObject::Create("a", root->transform());
        a1 = SceneObject::Create("a1", a->transform());
        b = SceneObject::Create("b", root->transform());
        b1 = SceneObject::Create("b1", b->transform());
        for (SceneObject* o : {root, a, a1, b, b1}) o->AddComponent<Probe>(o->Name());
        b1->AddComponent<Special>("b1-special");
    }
    SceneObject *root, *a, *a1, *b, *b1;
};

TEST_F(Tree, ComponentsInChildrenAreDepthFirstInChildOrderSelfFirst) {
    EXPECT_EQ(Tags(root->GetComponentsInChildren<Probe>()),
              (std::vector<std::string>{"root", "a", "a1", "b", "b1", "b1-special"}));
    EXPECT_EQ(root->GetComponentInChildren<Special>()->tag, "b1-special");
    EXPECT_EQ(a->GetComponentInChildren<Probe>()->tag, "a");
}

TEST_F(Tree, InactiveObjectsAreSkippedUnlessAskedFor) {
    a->SetActive(false);
    EXPECT_EQ(Tags(root->GetComponentsInChildren<Probe>()), (std::vector<std::string>{"root", "b", "b1", "b1-special"}));
    EXPECT_EQ(Tags(root->GetComponentsInChildren<Probe>(true)),
              (std::vector<std::string>{"root", "a", "a1", "b", "b1", "b1-special"}));
    EXPECT_EQ(a1->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(a1->GetComponentInChildren<Probe>(true)->tag, "a1");
}

TEST_F(Tree, ComponentInParentWalksUpFromSelf) {
    EXPECT_EQ(b1->GetComponentInParent<Probe>()->tag, "b1");
    EXPECT_EQ(b1->GetComponentInParent<Special>()->tag, "b1-special");
    EXPECT_EQ(b->GetComponentInParent<Special>(), nullptr);
    Object::DestroyImmediate(b1->GetComponent<Probe>());
    EXPECT_EQ(b1->GetComponentInParent<Probe>()->tag, "b1-special");  // a Special is a Probe
}

TEST_F(Tree, GetComponentsKeepsOrderAndMatchesBaseTypes) {
    EXPECT_EQ(Tags(b1->GetComponents<Probe>()), (std::vector<std::string>{"b1", "b1-special"}));
    EXPECT_EQ(b1->GetComponents<Special>().size(), 1u);
    EXPECT_EQ(b1->GetComponent<Transform>(), b1->transform());
}

TEST_F(Tree, FindByNameAndPath) {
    EXPECT_EQ(SceneObject::Find("b1"), b1);
    EXPECT_EQ(SceneObject::Find("root/b/b1"), b1);
    EXPECT_EQ(SceneObject::Find("/root/a"), a);
    EXPECT_EQ(SceneObject::Find("/a"), nullptr);          // not a root
    EXPECT_EQ(SceneObject::Find("b/b1"), b1);              // any object can start a path
    EXPECT_EQ(SceneObject::Find("missing"), nullptr);
    EXPECT_EQ(root->FindChild("b/b1"), b1);
    EXPECT_EQ(root->transform()->Find("a/a1"), a1->transform());
    EXPECT_EQ(root->FindChild("a/b1"), nullptr);
    b->SetActive(false);
    EXPECT_EQ(SceneObject::Find("b1"), nullptr);           // only active objects
    EXPECT_EQ(root->FindChild("b/b1"), b1);                // child paths see inactive ones
}

TEST_F(Tree, ChildrenKeepOrderAndSiblingIndicesMove) {
    EXPECT_EQ(root->GetChild(0), a);
    EXPECT_EQ(root->GetChild(1), b);
    EXPECT_THROW(root->GetChild(2), runtime::IndexOutOfRangeError);
    b->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), b);
    EXPECT_EQ(a->SiblingIndex(), 1);
    b->transform()->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(1), b);
}

TEST_F(Tree, SetParentRefusesCycles) {
    EXPECT_THROW(root->SetParent(a1), runtime::InvalidOperationError);
    EXPECT_THROW(a->SetParent(a), runtime::InvalidOperationError);
    EXPECT_EQ(a1->Parent(), a);
    EXPECT_EQ(root->Parent(), nullptr);
}

TEST_F(Tree, ReparentingMovesToTheEndAndIntoTheParentsActivity) {
    SceneObject* elsewhere = SceneObject::Create("elsewhere");
    elsewhere->SetActive(false);
    coretest::Events().clear();
    a->SetParent(elsewhere);
    EXPECT_EQ(coretest::Events(), (std::vector<std::string>{"a.OnDisable", "a1.OnDisable"}));
    EXPECT_EQ(root->ChildCount(), 1);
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
    EXPECT_EQ(object->Layer(), 31);
}

TEST_F(CoreTest, FindObjectsOfTypeWalksLoadedScenesAndTheKeptOne) {
    SceneObject* kept = SceneObject::Create("kept");
    kept->AddComponent<Probe>("kept");
    Object::DontDestroyOnLoad(kept);
    SceneObject* hidden = SceneObject::Create("hidden");
    hidden->AddComponent<Probe>("hidden");
    hidden->SetActive(false);
    SceneObject::Create("plain")->AddComponent<Probe>("plain");
    EXPECT_EQ(Tags(Object::FindObjectsOfType<Probe>()), (std::vector<std::string>{"plain", "kept"}));
    EXPECT_EQ(Tags(Object::FindObjectsOfType<Probe>(true)), (std::vector<std::string>{"hidden", "plain", "kept"}));
    EXPECT_EQ(Object::FindObjectOfType<Probe>()->tag, "plain");
    EXPECT_EQ(Object::FindObjectsOfType<SceneObject>().size(), 2u);
}

TEST_F(CoreTest, TagsAreFoundAmongActiveObjects) {
    SceneObject* object = SceneObject::Create("o");
    object->SetTag("Player");
    EXPECT_TRUE(object->CompareTag("Player"));
    EXPECT_EQ(SceneObject::FindWithTag("Player"), object);
    object->SetActive(false);
    EXPECT_EQ(SceneObject::FindWithTag("Player"), nullptr);
}

}  // namespace
