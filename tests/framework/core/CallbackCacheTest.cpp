// One-shot callbacks by key: order, duplicates, firing once, errors keep the list, and a cache
// touched by its own callbacks.
#include "framework/core/CallbackCache.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Checks a cache that keeps one-shot callbacks under string keys. The fixture's two stored
// callbacks write prefixed text into one shared list, so a single comparison shows both which of
// them ran and in what order. Listener has its own list and takes the part of a callback bound to
// an object and a member function. A test adds callbacks, calls the key, then reads the lists and
// asks whether the key still has callers.
class Listener {
public:
    std::vector<std::string> heard;
    void Hear(std::string value) { heard.push_back("listener:" + value); }
};

class CallbackCacheTest : public ::testing::Test {
protected:
    CallbackCache<std::string> cache;
    std::vector<std::string> heard;
    // Held by the fixture, so that a test adding it twice passes equal callbacks.
    CallbackCache<std::string>::Callback first = [this](std::string v) { heard.push_back("first:" + v); };
    CallbackCache<std::string>::Callback second = [this](std::string v) { heard.push_back("second:" + v); };
};

TEST_F(CallbackCacheTest, CallRunsEveryCallbackInOrderOnceThenForgetsTheKey) {
    cache.AddCallback("k", first);
    cache.AddCallback("k", second);
    cache.AddCallback("other", second);
    EXPECT_TRUE(cache.DoesCallersExist("k"));

    EXPECT_TRUE(cache.Call("k", "x"));
    EXPECT_EQ(heard, (std::vector<std::string>{"first:x", "second:x"}));
    EXPECT_FALSE(cache.DoesCallersExist("k"));
    EXPECT_FALSE(cache.Call("k", "y"));
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_TRUE(cache.DoesCallersExist("other"));
}

TEST_F(CallbackCacheTest, EqualCallbackIsAddedOnce) {
    Listener listener;
    cache.AddCallback("k", first);
    cache.AddCallback("k", first);
    cache.AddCallback("k", runtime::Bind(&listener, &Listener::Hear));
    // A second Bind makes a separate callback object; it still counts as a duplicate because the
    // listener and the method are the same.
    cache.AddCallback("k", runtime::Bind(&listener, &Listener::Hear));
    cache.Call("k", "x");
    EXPECT_EQ(heard, (std::vector<std::string>{"first:x"}));
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"listener:x"}));
}

TEST_F(CallbackCacheTest, UnknownKeyAndRemoveAll) {
    EXPECT_FALSE(cache.DoesCallersExist("missing"));
    EXPECT_FALSE(cache.Call("missing", "x"));
    // Removing a key that was never added is accepted and changes nothing.
    cache.RemoveAll("missing");
    cache.AddCallback("k", first);
    cache.RemoveAll("k");
    EXPECT_FALSE(cache.Call("k", "x"));
    EXPECT_TRUE(heard.empty());
}

TEST_F(CallbackCacheTest, ThrowingCallbackStopsTheCallAndTheKeyKeepsItsList) {
    cache.AddCallback("k", first);
    cache.AddCallback("k", [](std::string) { throw std::runtime_error("refused"); });
    cache.AddCallback("k", second);
    EXPECT_THROW(cache.Call("k", "x"), std::runtime_error);
    EXPECT_EQ(heard, (std::vector<std::string>{"first:x"}));
    // After an exception the key still has callers, unlike after a call that ran to its end.
    EXPECT_TRUE(cache.DoesCallersExist("k"));
}

TEST_F(CallbackCacheTest, CallbacksMayTouchTheCacheWhileItCalls) {
    // Removing the key being called: the call still finishes over what it started with.
    cache.AddCallback("k", [this](std::string) { cache.RemoveAll("k"); });
    cache.AddCallback("k", first);
    EXPECT_TRUE(cache.Call("k", "x"));
    EXPECT_EQ(heard, (std::vector<std::string>{"first:x"}));
    EXPECT_FALSE(cache.DoesCallersExist("k"));

    // Adding under the key being called: not run now, kept for the next call.
    heard.clear();
    // Call x runs this callback, which adds second under k. Call y then runs second alone, as this
    // callback has already fired.
    cache.AddCallback("k", [this](std::string) { cache.AddCallback("k", second); });
    EXPECT_TRUE(cache.Call("k", "x"));
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(cache.Call("k", "y"));
    EXPECT_EQ(heard, (std::vector<std::string>{"second:y"}));
    EXPECT_FALSE(cache.DoesCallersExist("k"));
}

}  // namespace
