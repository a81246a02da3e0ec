// Collection extensions: picking, new collections, comparing with engine objects' liveness,
// filling orders, exclusive adds, sets, queues, linked lists, versions, enumerations, numbers.
#include <gtest/gtest.h>

#include <deque>
#include <list>
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/util/ArrayExtension.h"
#include "framework/util/BaseExtension.h"
#include "framework/util/HashSetExtensions.h"
#include "framework/util/LinkedListExtensions.h"
#include "framework/util/ListExtensions.h"
#include "framework/util/NumericExtension.h"
#include "framework/util/ObjectExtension.h"
#include "runtime/Errors.h"
#include "runtime/Random.h"
#include "runtime/TypeRegistry.h"

namespace utiltest {
// Declared out of numeric order, with a negative value and two names for 1, so that a list of its
// values shows both how it is sorted and how it treats duplicates.
enum class Weight { Light = 5, Heavy = -2, Medium = 1, Alias = 1 };
}  // namespace utiltest

RUNTIME_TYPE(utiltest::Weight, "UtilTest.Weight") {
    using utiltest::Weight;
    // Registered in declaration order. GetEnumValues is expected to give another order, so it
    // can't simply repeat this list.
    type.Enumerator("Light", Weight::Light).Enumerator("Heavy", Weight::Heavy)
        .Enumerator("Medium", Weight::Medium).Enumerator("Alias", Weight::Alias);
}

namespace {

using engine::Ref;
using engine::SceneObject;
using V = std::vector<int>;

// ---- Picking -----------------------------------------------------------------------------------

TEST(ArrayExtensionTest, RandomObjectCoversEveryIndexAndGivesDefaultWhenEmpty) {
    // A fixed seed makes the 200 draws the same on each run, so the test can't fail by chance now
    // and then.
    runtime::Random::InitState(7);
    const std::vector<std::string> words{"a", "b", "c"};
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) seen.insert(ArrayExtension::RandomObject(words));
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
    // An empty source gives the default of its element type: an empty string here, a null pointer
    // on the next line.
    EXPECT_EQ(ArrayExtension::RandomObject(std::vector<std::string>{}), "");
    EXPECT_EQ(ArrayExtension::RandomObject(std::vector<SceneObject*>{}), nullptr);
}

TEST(ArrayExtensionTest, RandomObjectsClampsTheCountAndNeverRepeatsAPosition) {
    runtime::Random::InitState(11);
    // A linked list has no access by index, so the picker has to manage with iteration alone.
    const std::list<int> three{1, 2, 3};
    struct Case { int requested; size_t expected; };
    // The count is held between 1 and the size of the source: 0 and -5 both give one element, and
    // 10 gives three.
    for (const Case& c : {Case{0, 1}, Case{-5, 1}, Case{2, 2}, Case{3, 3}, Case{10, 3}}) {
        const std::vector<int> picked = ArrayExtension::RandomObjects(three, c.requested);
        ASSERT_EQ(picked.size(), c.expected) << c.requested;
        // The three source values differ, so a set as large as the result means that no position
        // was drawn twice.
        EXPECT_EQ(std::set<int>(picked.begin(), picked.end()).size(), picked.size()) << c.requested;
        for (int value : picked) EXPECT_TRUE(value >= 1 && value <= 3);
    }
    // An empty source overrules the lower limit of one and gives an empty result.
    EXPECT_TRUE(ArrayExtension::RandomObjects(std::vector<int>{}, 4).empty());

    // Repeated draws of all three come in more than one order, and every value leads sometimes.
    std::set<std::vector<int>> orders;
    std::set<int> leaders;
    for (int i = 0; i < 100; ++i) {
        const std::vector<int> all = ArrayExtension::RandomObjects(three, 10);
        orders.insert(all);
        leaders.insert(all.front());
    }
    // Three values have 3 * 2 * 1 = 6 orders, and the hundred seeded draws have to produce each of
    // them.
    EXPECT_EQ(orders.size(), 6u);
    EXPECT_EQ(leaders.size(), 3u);
}

TEST(ArrayExtensionTest, FirstAndLastObjectGiveDefaultWhenEmpty) {
    EXPECT_EQ(ArrayExtension::FirstObject(V{4, 5, 6}), 4);
    EXPECT_EQ(ArrayExtension::LastObject(V{4, 5, 6}), 6);
    EXPECT_EQ(ArrayExtension::FirstObject(V{}), 0);
    EXPECT_EQ(ArrayExtension::LastObject(std::deque<std::string>{}), "");
}

// ---- New collections ---------------------------------------------------------------------------

TEST(ArrayExtensionTest, RemoveAtTable) {
    struct Case { int index; V expected; };
    const V source{10, 20, 30};
    // Index 3 is one past the end. It behaves like -1 and 99: the result is a full copy and no
    // error is raised.
    for (const Case& c : {Case{0, {20, 30}}, Case{1, {10, 30}}, Case{2, {10, 20}}, Case{3, {10, 20, 30}},
                          Case{-1, {10, 20, 30}}, Case{99, {10, 20, 30}}}) {
        EXPECT_EQ(ArrayExtension::RemoveAt(source, c.index), c.expected) << c.index;
    }
    // The source is left alone, since the removal happens in the returned collection.
    EXPECT_EQ(source, (V{10, 20, 30}));
    EXPECT_TRUE(ArrayExtension::RemoveAt(V{}, 0).empty());
}

TEST(ArrayExtensionTest, DiffTable) {
    struct Case { V a, b, expected; };
    // The result holds what is in one list but not in the other, first list first, with repeats
    // kept. In the first row the shared 3 drops out, 1, 2, 2 stay from a, and 4 follows from b.
    for (const Case& c : {Case{{1, 2, 2, 3}, {3, 4}, {1, 2, 2, 4}}, Case{{}, {1, 1}, {1, 1}},
                          Case{{5, 6}, {6, 5}, {}}, Case{{1}, {}, {1}}}) {
        EXPECT_EQ(ArrayExtension::Diff(c.a, c.b), c.expected);
    }
}

// ---- Comparing with engine objects -------------------------------------------------------------

class EngineObjectCollectionsTest : public ::testing::Test {
protected:
    // A fixture member outlives the locals of the test body, so the references held there are
    // released while the runner still exists.
    engine::HeadlessRunner runner;
};

TEST_F(EngineObjectCollectionsTest, ArrayEqualSkipsAbsentElementsOfTheFirstList) {
    Ref<SceneObject> a = SceneObject::Create("a");
    Ref<SceneObject> b = SceneObject::Create("b");
    Ref<SceneObject> gone = SceneObject::Create("gone");
    // The reference still points at the object afterwards, so the lists below hold an element that
    // is set but counts as absent.
    engine::Object::DestroyImmediate(gone.Get());
    const std::vector<Ref<SceneObject>> ab{a, b};
    const std::vector<Ref<SceneObject>> withGone{gone, b};
    const std::vector<Ref<SceneObject>> withNull{nullptr, b};
    const std::vector<Ref<SceneObject>> ba{b, a};
    const std::vector<Ref<SceneObject>> justA{a};

    EXPECT_TRUE(ArrayExtension::ArrayEqual(&ab, &ab));
    EXPECT_TRUE(ArrayExtension::ArrayEqual(&withGone, &ab));   // a destroyed element matches anything
    EXPECT_TRUE(ArrayExtension::ArrayEqual(&withNull, &ab));
    EXPECT_FALSE(ArrayExtension::ArrayEqual(&ab, &withGone));  // but not the other way round
    // Elements are compared position by position, so the same two objects in another order are not
    // equal.
    EXPECT_FALSE(ArrayExtension::ArrayEqual(&ab, &ba));
    EXPECT_FALSE(ArrayExtension::ArrayEqual(&ab, &justA));
    // The type is spelled out because a bare nullptr gives the compiler nothing to deduce it from.
    EXPECT_FALSE(ArrayExtension::ArrayEqual<std::vector<Ref<SceneObject>>>(nullptr, &ab));
    EXPECT_FALSE(ArrayExtension::ArrayEqual<std::vector<Ref<SceneObject>>>(&ab, nullptr));
}

TEST_F(EngineObjectCollectionsTest, ArrayContainsRefusesAnAbsentArrayOrValue) {
    SceneObject* a = SceneObject::Create("a");
    SceneObject* gone = SceneObject::Create("gone");
    // The pointer goes into the list before its object is destroyed, so the very same address is
    // there to be found. The search still fails, because the value asked for counts as absent.
    const std::vector<SceneObject*> list{a, gone};
    engine::Object::DestroyImmediate(gone);
    EXPECT_TRUE(ArrayExtension::ArrayContains(&list, a));
    EXPECT_FALSE(ArrayExtension::ArrayContains(&list, gone));   // destroyed: absent
    EXPECT_FALSE(ArrayExtension::ArrayContains(&list, static_cast<SceneObject*>(nullptr)));
    EXPECT_FALSE(ArrayExtension::ArrayContains<std::vector<SceneObject*>>(nullptr, a));
    // Plain numbers have no liveness, so here the comparison alone decides.
    const V numbers{1, 2};
    EXPECT_TRUE(ArrayExtension::ArrayContains(&numbers, 2));
    EXPECT_FALSE(ArrayExtension::ArrayContains(&numbers, 3));
}

TEST_F(EngineObjectCollectionsTest, IsNullTellsDestroyedEngineObjectsFromLiveOnes) {
    Ref<SceneObject> live = SceneObject::Create("live");
    Ref<SceneObject> dead = SceneObject::Create("dead");
    // The test relies on a destroyed object still being readable: ToObjectRef is called through
    // this pointer further down.
    SceneObject* deadPointer = dead.Get();
    engine::Object::DestroyImmediate(deadPointer);
    EXPECT_FALSE(ObjectExtension::IsNull(live));
    EXPECT_FALSE(ObjectExtension::IsNull(live.Get()));
    EXPECT_TRUE(ObjectExtension::IsNull(dead));
    EXPECT_TRUE(ObjectExtension::IsNull(deadPointer));
    EXPECT_TRUE(ObjectExtension::IsNull(nullptr));
    EXPECT_TRUE(ObjectExtension::IsNull(static_cast<const int*>(nullptr)));
    EXPECT_TRUE(ObjectExtension::IsNull(runtime::Value()));
    EXPECT_FALSE(ObjectExtension::IsNull(runtime::Value(3)));
    // The check has to look inside the wrapper. The value itself is set, but the object it refers
    // to is destroyed.
    EXPECT_TRUE(ObjectExtension::IsNull(runtime::Value(deadPointer->ToObjectRef())));
    EXPECT_FALSE(ObjectExtension::IsNull(runtime::Value(live->ToObjectRef())));
    EXPECT_TRUE(ObjectExtension::IsNull(std::shared_ptr<int>()));
    // An empty string and a zero are values, not null. The check is about absence, not emptiness.
    EXPECT_FALSE(ObjectExtension::IsNull(std::string()));
    EXPECT_FALSE(ObjectExtension::IsNull(0));
}

// ---- Filling -----------------------------------------------------------------------------------

TEST(ArrayExtensionTest, EnsureLengthKeepsAFittingArrayAndOtherwiseMakesAFreshOne) {
    struct Case { size_t size; int desired; bool atLeast; V expected; };
    const V five{1, 2, 3, 4, 5};
    // With atLeast a longer array is good enough, so five elements serve for three. Without it the
    // length must be exact, and a misfit is replaced by zeros, not trimmed: asking for 3 gives 0,
    // 0, 0 and not 1, 2, 3.
    for (const Case& c : {Case{5, 3, true, five}, Case{5, 3, false, {0, 0, 0}}, Case{5, 5, false, five},
                          Case{5, 7, true, {0, 0, 0, 0, 0, 0, 0}}, Case{5, 0, false, {}}}) {
        V array = five;
        array.resize(c.size);
        const V* before = &array;
        V& result = ArrayExtension::EnsureLength(array, c.desired, c.atLeast);
        // The returned reference is the caller's own vector. This compares the address of the
        // vector object, not of its buffer, which may change.
        EXPECT_EQ(&result, before);
        EXPECT_EQ(array, c.expected) << c.desired << " " << c.atLeast;
    }
}

TEST(ArrayExtensionTest, InitWithClearsThenAddsValuesOrGeneratedOnes) {
    V list{9, 9};
    // The two nines must be gone afterwards. InitWith sets both the length and the contents.
    EXPECT_EQ(ArrayExtension::InitWith(list, 7, 3), (V{7, 7, 7}));
    int next = 0;
    // A callable without parameters is called once for each element, in order. On the next line
    // the callable takes an int and receives the index instead.
    EXPECT_EQ(ArrayExtension::InitWith(list, [&next] { return ++next; }, 4), (V{1, 2, 3, 4}));
    EXPECT_EQ(ArrayExtension::InitWith(list, [](int i) { return i * i; }, 4), (V{0, 1, 4, 9}));
    std::list<std::string> names{"x"};
    EXPECT_EQ(ArrayExtension::InitWith(names, std::string("n"), 2), (std::list<std::string>{"n", "n"}));
    // A count of zero still clears the list.
    EXPECT_TRUE(ArrayExtension::InitWith(list, 1, 0).empty());
}

TEST(ArrayExtensionTest, FillWithSetsEveryElementInIndexOrder) {
    // FillWith keeps the length it finds, so the four elements have to exist beforehand.
    V array(4);
    EXPECT_EQ(ArrayExtension::FillWith(array, 2), (V{2, 2, 2, 2}));
    int next = 10;
    EXPECT_EQ(ArrayExtension::FillWith(array, [&next] { return next++; }), (V{10, 11, 12, 13}));
    EXPECT_EQ(ArrayExtension::FillWith(array, [](int i) { return -i; }), (V{0, -1, -2, -3}));
}

TEST(ArrayExtensionTest, FillWithOfAGridRunsTheSecondIndexInTheOuterLoop) {
    std::vector<V> grid(2, V(3));   // grid[first][second], 2 by 3
    int next = 0;
    ArrayExtension::FillWith(grid, [&next] { return next++; });
    // The first index runs fastest: 0 and 1 go to grid[0][0] and grid[1][0], then 2 and 3 fill the
    // next column. Swapped loops would give 0, 1, 2 and 3, 4, 5 as rows.
    EXPECT_EQ(grid, (std::vector<V>{{0, 2, 4}, {1, 3, 5}}));
    // The callable gets the indices as first, then second, whatever the loop order. Position
    // [1][2] gives 1 * 10 + 2 = 12.
    ArrayExtension::FillWith(grid, [](int first, int second) { return first * 10 + second; });
    EXPECT_EQ(grid, (std::vector<V>{{0, 1, 2}, {10, 11, 12}}));
    ArrayExtension::FillWith(grid, 8);
    EXPECT_EQ(grid, (std::vector<V>{{8, 8, 8}, {8, 8, 8}}));
}

// ---- Reordering and adding ---------------------------------------------------------------------

TEST(ArrayExtensionTest, ShuffleFollowsTheDrawsOfTheRandomSource) {
    // The same draws, made by hand: for n = count .. 2, k in [0, n), swap k and n - 1.
    runtime::Random::InitState(42);
    V expected{0, 1, 2, 3, 4, 5, 6, 7};
    // The steps have to match Shuffle draw for draw, with n falling from 8 to 2. A different range
    // or direction would consume the same random numbers but end in another order.
    for (int n = 8; n > 1; --n) std::swap(expected[static_cast<size_t>(runtime::Random::Range(0, n))], expected[static_cast<size_t>(n - 1)]);
    // Seeds again so that Shuffle gets the draws just used by hand. Without this it would carry on
    // from where the loop above stopped.
    runtime::Random::InitState(42);
    V list{0, 1, 2, 3, 4, 5, 6, 7};
    ArrayExtension::Shuffle(list);
    EXPECT_EQ(list, expected);
    // Guards against a shuffle that does nothing, which would go unnoticed if the expected order
    // happened to equal the starting one.
    EXPECT_NE(list, (V{0, 1, 2, 3, 4, 5, 6, 7}));
    V empty;
    ArrayExtension::Shuffle(empty);
    V one{1};
    ArrayExtension::Shuffle(one);
    EXPECT_EQ(one, V{1});
}

TEST(ArrayExtensionTest, ExclusiveAddsAndInserts) {
    V list{1, 2};
    EXPECT_TRUE(ArrayExtension::AddExclusive(list, 3));
    EXPECT_FALSE(ArrayExtension::AddExclusive(list, 1));
    // Each value is checked against the list as it grows. 2 is already there, the first 4 is
    // added, the second 4 then counts as present, and 5 is added.
    ArrayExtension::AddRangeExclusive(list, V{2, 4, 4, 5});
    EXPECT_EQ(list, (V{1, 2, 3, 4, 5}));

    struct Case { int index; int element; bool added; V expected; };
    // The index is held between 0 and the size, so 10 appends and -4 goes to the front. In the
    // last row 2 is already in the list, so it is refused although the index is valid.
    for (const Case& c : {Case{10, 9, true, {1, 2, 9}}, Case{-4, 9, true, {9, 1, 2}}, Case{1, 9, true, {1, 9, 2}},
                          Case{2, 9, true, {1, 2, 9}}, Case{0, 2, false, {1, 2}}}) {
        V two{1, 2};
        EXPECT_EQ(ArrayExtension::InsertExclusive(two, c.index, c.element), c.added) << c.index;
        EXPECT_EQ(two, c.expected) << c.index;
    }
}

TEST(ArrayExtensionTest, ForEachStopsAtTheFirstTrue) {
    std::vector<int> visited;
    // Returning true ends the walk, and the element that returned it has been visited by then: 2
    // is recorded, 3 and 4 are not.
    ArrayExtension::ForEach(std::list<int>{1, 2, 3, 4}, [&](const int& value) {
        visited.push_back(value);
        return value == 2;
    });
    EXPECT_EQ(visited, (V{1, 2}));
    ArrayExtension::ForEach(V{1}, std::function<bool(const int&)>());   // nothing happens
}

// ---- Sets, queues, linked lists ----------------------------------------------------------------

TEST(HashSetExtensionsTest, AddingAndReadingByPosition) {
    std::set<int> set;
    EXPECT_TRUE(HashSetExtensions::IsNullOrEmpty(&set));
    EXPECT_TRUE(HashSetExtensions::IsNullOrEmpty<std::set<int>>(nullptr));
    // std::set sorts and drops repeats, so 3, 1, 3 leaves 1 and 3, and the positions read below
    // follow ascending order.
    HashSetExtensions::AddRange(set, V{3, 1, 3});
    HashSetExtensions::AddRangeIfNotContains(set, std::list<int>{2, 1});
    EXPECT_TRUE(HashSetExtensions::AddIfNotContains(set, 5));
    EXPECT_FALSE(HashSetExtensions::AddIfNotContains(set, 5));
    EXPECT_EQ(set, (std::set<int>{1, 2, 3, 5}));

    struct Case { int index; int expected; };
    // Position 3 is the last of 1, 2, 3, 5. Positions 4 and -1 lie outside and give the default 0,
    // which can't be told from a stored 0.
    for (const Case& c : {Case{0, 1}, Case{3, 5}, Case{4, 0}, Case{-1, 0}})
        EXPECT_EQ(HashSetExtensions::ItemAtIndexLinear(&set, c.index), c.expected) << c.index;
    EXPECT_EQ(HashSetExtensions::ItemAtIndexLinear<std::set<int>>(nullptr, 0), 0);

    std::unordered_set<std::string> names{"a", "b"};
    const std::string second = HashSetExtensions::ItemAtIndexLinear(&names, 1);
    // The order of an unordered set isn't specified, so the expected element is taken from the
    // set's own iteration and not written out.
    EXPECT_EQ(second, *std::next(names.begin()));
    EXPECT_EQ(HashSetExtensions::ItemAtIndexLinear(&names, 2), "");
}

TEST(ListExtensionsTest, QueueOperationsAndEnds) {
    V list;
    ListExtensions::Enqueue(list, 1);
    ListExtensions::Enqueue(list, 2);
    // The front of the queue is the start of the vector. Peek leaves the element in place, so
    // Dequeue returns the same 1 right after.
    EXPECT_EQ(ListExtensions::Peek(list), 1);
    EXPECT_EQ(ListExtensions::Dequeue(list), 1);
    EXPECT_EQ(list, V{2});
    EXPECT_EQ(ListExtensions::Dequeue(list), 2);
    // An empty queue throws in Dequeue and Peek, while First and Last below answer an empty or
    // null list with a default value.
    EXPECT_THROW(ListExtensions::Dequeue(list), runtime::ArgumentOutOfRangeError);
    EXPECT_THROW(ListExtensions::Peek(list), runtime::ArgumentOutOfRangeError);

    EXPECT_TRUE(ListExtensions::IsNullOrEmpty(&list));
    EXPECT_TRUE(ListExtensions::IsNullOrEmpty<V>(nullptr));
    EXPECT_EQ(ListExtensions::First<V>(nullptr), 0);
    EXPECT_EQ(ListExtensions::Last(&list), 0);
    const std::vector<std::string> words{"x", "y"};
    EXPECT_EQ(ListExtensions::First(&words), "x");
    EXPECT_EQ(ListExtensions::Last(&words), "y");
}

TEST(LinkedListExtensionsTest, AppendsInOrder) {
    std::list<int> list{1};
    EXPECT_FALSE(LinkedListExtensions::IsNullOrEmpty(&list));
    EXPECT_TRUE(LinkedListExtensions::IsNullOrEmpty<int>(nullptr));
    // The source may be another kind of container, here a vector. Its elements go behind the 1
    // that is already there.
    LinkedListExtensions::AddRangeAsLast(list, V{2, 3});
    EXPECT_EQ(list, (std::list<int>{1, 2, 3}));
    std::list<int> empty;
    EXPECT_TRUE(LinkedListExtensions::IsNullOrEmpty(&empty));
}

// ---- Versions, enumerations, numbers -----------------------------------------------------------

TEST(BaseExtensionTest, VersionsAndEnumerationValues) {
    EXPECT_EQ(BaseExtension::ToVersion("1.2"), runtime::Version(1, 2));
    EXPECT_EQ(BaseExtension::ToVersion("1.2.3.4"), runtime::Version(1, 2, 3, 4));
    // Too few parts and an unreadable part fail with different errors: "1" lacks the second
    // number, and "1.x" has one that can't be parsed.
    EXPECT_THROW(BaseExtension::ToVersion("1"), runtime::ArgumentError);
    EXPECT_THROW(BaseExtension::ToVersion("1.x"), runtime::FormatError);
    using utiltest::Weight;
    // Values come in ascending signed order, so -2 leads. The shared value 1 appears twice, once
    // for each name, and since Medium and Alias are equal the comparison can't tell which of them
    // comes first.
    EXPECT_EQ(BaseExtension::GetEnumValues<Weight>(),
              (std::vector<Weight>{Weight::Heavy, Weight::Medium, Weight::Alias, Weight::Light}));
}

TEST(NumericExtensionTest, ClampTable) {
    struct Case { int value, min, max, expected; };
    // The last three rows have min above max, which raises no error and shows that min is tested
    // first. 3 is below 5 and becomes 5. 5 is not below 5 but above 2 and becomes 2, and so does
    // 9.
    for (const Case& c : {Case{5, 1, 3, 3}, Case{0, 1, 3, 1}, Case{2, 1, 3, 2}, Case{3, 1, 3, 3}, Case{1, 1, 3, 1},
                          Case{3, 5, 2, 5}, Case{5, 5, 2, 2}, Case{9, 5, 2, 2}}) {
        EXPECT_EQ(NumericExtension::Clamp(c.value, c.min, c.max), c.expected) << c.value << " " << c.min << " " << c.max;
    }
    // Clamping needs no arithmetic, just an ordering, so strings work too: "m" sorts after "k" and
    // is cut to it.
    EXPECT_EQ(NumericExtension::Clamp(std::string("m"), std::string("a"), std::string("k")), "k");
}

TEST(NumericExtensionTest, CutTruncatesTowardZero) {
    struct Case { float value; int tail; float expected; };
    // The tail is the number of decimals kept. -3.149 with two of them gives -3.14, where rounding
    // down would give -3.15. For -0.5 the sign of a zero doesn't matter, since -0.0 and 0.0
    // compare equal.
    for (const Case& c : {Case{3.14159f, 2, 3.14f}, Case{-3.149f, 2, -3.14f}, Case{2.999f, 0, 2.0f},
                          Case{-0.5f, 0, 0.0f}, Case{1.23456f, 4, 1.2345f}}) {
        EXPECT_FLOAT_EQ(NumericExtension::Cut(c.value, c.tail), c.expected) << c.value << " " << c.tail;
    }
}

TEST(NumericExtensionTest, ParityByTheLowestBit) {
    for (int value : {-4, -2, 0, 2, 100}) EXPECT_TRUE(NumericExtension::IsEven(value)) << value;
    // Negative odd numbers are the hard case: -3 % 2 is -1 in C++, so a test for a remainder of 1
    // would miss them, while the lowest bit of -3 is set.
    for (int value : {-3, -1, 1, 7}) {
        EXPECT_TRUE(NumericExtension::IsOdd(value)) << value;
        EXPECT_FALSE(NumericExtension::IsEven(value)) << value;
    }
}

}  // namespace
