// Tests of runtime::Action and runtime::Func: identity of entries, raising order and changes
// made by handlers while a slot is being raised.
#include "runtime/Delegate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using runtime::Action;
using runtime::Bind;
using runtime::Func;

// Not owned. It is null outside a running DelegateTest, and the free handlers dereference it
// unchecked, so they may be raised only from tests that use that fixture.
std::vector<std::string>* journal = nullptr;  // where the free handlers below write

void FreeA(int value) { journal->push_back("A" + std::to_string(value)); }
void FreeB(int value) { journal->push_back("B" + std::to_string(value)); }

// A bound target whose log entries show who was called: the name, then a "c" for the const method,
// then the value. The log belongs to the fixture and must outlive the listener's calls.
struct Listener {
    std::string name;
    std::vector<std::string>* log;
    void OnValue(int value) { log->push_back(name + std::to_string(value)); }
    void OnValueConst(int value) const { log->push_back(name + "c" + std::to_string(value)); }
    int Twice(int value) const { return value * 2; }
};

// Free functions and bound or lambda handlers write to the same log, so one vector shows the order
// across kinds. GoogleTest builds a new fixture for each test, so the log starts empty.
class DelegateTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &log; }
    // Clears the pointer while log still exists, so it is not left pointing at a destroyed vector.
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> log;
};

TEST_F(DelegateTest, EmptySlotIsNullAndRaisingItDoesNothing) {
    Action<int> slot;
    EXPECT_FALSE(slot);
    EXPECT_TRUE(slot == nullptr);
    // Raising with no entries is a silent no-op, so callers need no null check first.
    slot(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(DelegateTest, RaisesEveryKindOfEntryInSubscriptionOrder) {
    Listener first{"L", &log};
    // A const object, so binding must accept a pointer to const together with a const method.
    const Listener second{"K", &log};
    Action<int> slot;
    // FreeB goes in before FreeA so that the expected order can come only from subscription, not
    // from names or handler kinds.
    slot += FreeB;
    slot += Bind(&first, &Listener::OnValue);
    slot += [this](int value) { log.push_back("lambda" + std::to_string(value)); };
    slot += Bind(&second, &Listener::OnValueConst);
    slot += FreeA;
    slot(7);
    EXPECT_EQ(log, (std::vector<std::string>{"B7", "L7", "lambda7", "Kc7", "A7"}));
}

TEST_F(DelegateTest, BindEqualsBindOfSameMethodOnSameObjectOnly) {
    Listener a{"a", &log}, b{"b", &log};
    using Handler = Action<int>::Handler;
    // Two separate Bind results are equal when object and method both match. This is what lets a
    // caller unsubscribe with a fresh Bind instead of keeping the first one.
    EXPECT_TRUE(Handler(Bind(&a, &Listener::OnValue)) == Handler(Bind(&a, &Listener::OnValue)));
    EXPECT_FALSE(Handler(Bind(&a, &Listener::OnValue)) == Handler(Bind(&b, &Listener::OnValue)));
    EXPECT_FALSE(Handler(Bind(&a, &Listener::OnValue)) == Handler(Bind(&a, &Listener::OnValueConst)));
    EXPECT_TRUE(Handler(FreeA) == Handler(&FreeA));
    EXPECT_FALSE(Handler(FreeA) == Handler(FreeB));
}

TEST_F(DelegateTest, LambdaEqualsOnlyCopiesOfItsOwnEntry) {
    // Lambdas have no equality operator, so identity comes from the entry made when one is
    // wrapped. Copying a slot shares that identity; wrapping again does not.
    auto body = [this](int) { log.push_back("x"); };
    Action<int> one = body;
    Action<int> copy = one;
    Action<int> again = body;  // same lambda object wrapped a second time: a new entry
    EXPECT_TRUE(one == copy);
    EXPECT_FALSE(one == again);

    Action<int> slot;
    slot += one;
    slot -= again;  // not equal: nothing removed
    EXPECT_EQ(slot.Count(), 1);
    // A copy of the added entry matches and is removed. With its last entry gone, the slot counts
    // as null again.
    slot -= copy;
    EXPECT_FALSE(slot);
}

TEST_F(DelegateTest, RemovingTakesTheLastEqualEntryAndIgnoresMissingOnes) {
    Listener a{"a", &log};
    Action<int> slot;
    slot += FreeA;
    slot += Bind(&a, &Listener::OnValue);
    slot += FreeA;
    slot += FreeB;
    // Removal searches from the end: A, a, A, B becomes A, a, B. Taking the first match would have
    // left a, A, B.
    slot -= FreeA;
    slot(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A1", "a1", "B1"}));

    log.clear();
    Listener other{"o", &log};
    // Same method but another object, so it matches nothing and the slot is unchanged.
    slot -= Bind(&other, &Listener::OnValue);  // never added
    slot -= FreeA;
    slot -= FreeA;                             // no more: no change
    slot(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "B2"}));
}

TEST_F(DelegateTest, RemovingASlotTakesItsLastRunOfEntries) {
    Action<int> slot;
    slot += FreeA;
    slot += FreeB;
    slot += FreeA;
    slot += FreeB;
    Action<int> pair = FreeA;
    pair += FreeB;
    // The subtracted slot is matched as one consecutive sequence: A, B, A, B minus A, B leaves A,
    // B.
    slot -= pair;
    EXPECT_EQ(slot.Count(), 2);
    Action<int> expected = FreeA;
    expected += FreeB;
    EXPECT_TRUE(slot == expected);
}

TEST_F(DelegateTest, HandlersMayChangeTheSlotWhileItIsRaised) {
    Action<int> slot;
    Listener late{"late", &log};
    // The first handler removes the second and adds a third; the raise that is running
    // still calls the second (it is in the snapshot) and not the third.
    slot += [&](int value) {
        log.push_back("first" + std::to_string(value));
        slot -= FreeA;
        slot += Bind(&late, &Listener::OnValue);
    };
    slot += FreeA;
    slot(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first1", "A1"}));

    log.clear();
    // The slot now holds the lambda and one late entry. This raise finds no FreeA to remove and
    // adds a second late entry, which its own snapshot lacks, so "late2" appears once.
    slot(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first2", "late2"}));
}

TEST_F(DelegateTest, CopiesOfASlotAreIndependentValues) {
    Action<int> slot = FreeA;
    Action<int> copy = slot;
    // Adding to the copy must not reach the original, so raising slot still logs just "A1".
    copy += FreeB;
    slot(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A1"}));
    EXPECT_FALSE(slot == copy);
}

TEST_F(DelegateTest, FuncCallsItsTargetAndNullFuncThrows) {
    Listener a{"a", &log};
    Func<int, int> twice = Bind(&a, &Listener::Twice);
    EXPECT_EQ(twice(21), 42);
    // The extra parentheses keep the comma in Func<int, int> from splitting the macro's argument.
    EXPECT_TRUE((twice == Func<int, int>(Bind(&a, &Listener::Twice))));

    Func<int, int> empty;
    EXPECT_FALSE(empty);
    // An Action can skip an empty call, but a Func owes its caller a result, so calling an empty
    // one throws.
    EXPECT_THROW(empty(1), runtime::NullReferenceError);
}

TEST_F(DelegateTest, NoArgumentSlotAndHandlersTakingConstReferences) {
    int calls = 0;
    Action<> ping = [&calls] { ++calls; };
    ping();
    ping();
    EXPECT_EQ(calls, 2);

    std::string seen;
    // The slot's parameter is a std::string by value; a handler taking a const reference still
    // fits, as its signature only has to be callable with that argument.
    Action<std::string> text = [&seen](const std::string& value) { seen = value; };
    text("snow");
    EXPECT_EQ(seen, "snow");
}

}  // namespace
