// Callback proxies: overloads, immediate delivery on the plugin's thread, deferred delivery on
// the main thread through the scheduler, and the dummy object.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <thread>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/java/JavaBridge.h"
#include "framework/android/ZuAndroidCallback.h"
#include "framework/android/ZuAndroidJavaCallback.h"
#include "framework/core/EngineSingleton.h"
#include "framework/core/Scheduler.h"
#include "support/RecordingPlugin.h"

namespace {

using runtime::Action;
using runtime::Value;
using testsupport::RecordingPlugin;

// What delegates saw: one text per run, with the thread it ran on and the unscaled time.
class Received {
public:
    // The three lists grow together under one lock, so index i in Texts(), Threads() and Times()
    // describes the same run even when delegates run on several threads.
    void Add(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex);
        texts.push_back(text);
        threads.push_back(std::this_thread::get_id());
        // The engine clock is read only on the thread that built this object. A run on another
        // thread stores -1.0 instead, which keeps the lists the same length.
        times.push_back(std::this_thread::get_id() == mainThread ? engine::Time::UnscaledTime() : -1.0);
    }
    // Returns a copy made under the lock, so a test can go through it while another thread may
    // still be adding.
    std::vector<std::string> Texts() const {
        std::lock_guard<std::mutex> lock(mutex);
        return texts;
    }
    std::vector<std::thread::id> Threads() const {
        std::lock_guard<std::mutex> lock(mutex);
        return threads;
    }
    std::vector<double> Times() const {
        std::lock_guard<std::mutex> lock(mutex);
        return times;
    }
    size_t Count() const {
        std::lock_guard<std::mutex> lock(mutex);
        return texts.size();
    }

private:
    // Taken when the fixture is built, which happens on the thread that runs the test and steps
    // the frames.
    const std::thread::id mainThread = std::this_thread::get_id();
    mutable std::mutex mutex;
    std::vector<std::string> texts;
    std::vector<std::thread::id> threads;
    std::vector<double> times;
};

// Spells the value out, since std::to_string would turn true into "1" and make it look like an int
// argument.
std::string B(bool value) { return value ? "true" : "false"; }

class CallbackProxyTest : public ::testing::Test {
protected:
    // A new world for the scheduler too: its bookkeeping outlives the previous test's objects.
    void SetUp() override { InternalSingleton::EngineSingleton<Scheduler>::Reset(); }

    // Members are built in this order and destroyed in reverse. The host is made from the plugin,
    // so it must stay below it, and it goes away before both the plugin and the runner.
    engine::HeadlessRunner runner;
    std::shared_ptr<RecordingPlugin> plugin = std::make_shared<RecordingPlugin>();
    engine::ScopedJavaHost host{plugin};
    Received received;
};

// Each row pairs a proxy with matching arguments and the text its delegate should record. The
// values in a row are chosen so that a swap shows: (a, b, 1, 2) gives "a|b|1|2", and exchanged
// ints would give "a|b|2|1".
TEST_F(CallbackProxyTest, EachDelegateTypeReceivesItsParameterList) {
    Received& r = received;
    struct Case {
        ZuAndroidJavaCallback::Proxy proxy;
        engine::JavaArgs args;
        std::string expected;
    };
    // A negative delay makes the delegate run during the plugin's call. That is why the texts can
    // be compared after the loop without stepping a frame.
    const float now = -1.0f;
    const std::vector<Case> cases = {
        {ZuAndroidJavaCallback::ProxyCallback(Action<>([&] { r.Add("()"); }), now), {}, "()"},
        {ZuAndroidJavaCallback::ProxyCallback(Action<std::string>([&](std::string m) { r.Add(m); }), now),
         {Value("m")}, "m"},
        {ZuAndroidJavaCallback::ProxyCallback(Action<std::string, bool>([&](std::string s, bool b) { r.Add(s + B(b)); }), now),
         {Value("s"), Value(true)}, "strue"},
        {ZuAndroidJavaCallback::ProxyCallback(
             Action<std::string, int>([&](std::string s, int i) { r.Add(s + std::to_string(i)); }), now),
         {Value("s"), Value(int32_t{7})}, "s7"},
        {ZuAndroidJavaCallback::ProxyCallback(
             Action<std::string, std::string>([&](std::string a, std::string b) { r.Add(a + "|" + b); }), now),
         {Value("a"), Value("b")}, "a|b"},
        {ZuAndroidJavaCallback::ProxyCallback(Action<std::string, std::string, bool, bool>(
                                                  [&](std::string a, std::string b, bool c, bool d) {
                                                      r.Add(a + "|" + b + "|" + B(c) + "|" + B(d));
                                                  }),
                                              now),
         {Value("a"), Value("b"), Value(true), Value(false)}, "a|b|true|false"},
        {ZuAndroidJavaCallback::ProxyCallback(Action<bool>([&](bool b) { r.Add(B(b)); }), now), {Value(false)}, "false"},
        {ZuAndroidJavaCallback::ProxyCallback(Action<int>([&](int i) { r.Add(std::to_string(i)); }), now),
         {Value(int32_t{-3})}, "-3"},
        {ZuAndroidJavaCallback::ProxyCallback(Action<std::string, std::string, std::string, int>(
                                                  [&](std::string a, std::string b, std::string c, int i) {
                                                      r.Add(a + "|" + b + "|" + c + "|" + std::to_string(i));
                                                  }),
                                              now),
         {Value("a"), Value("b"), Value("c"), Value(int32_t{4})}, "a|b|c|4"},
        {ZuAndroidJavaCallback::ProxyCallback(
             Action<std::string, std::string, int>(
                 [&](std::string a, std::string b, int i) { r.Add(a + "|" + b + "|" + std::to_string(i)); }),
             now),
         {Value("a"), Value("b"), Value(int32_t{5})}, "a|b|5"},
        {ZuAndroidJavaCallback::ProxyCallback(Action<std::string, std::string, int, int>(
                                                  [&](std::string a, std::string b, int i, int j) {
                                                      r.Add(a + "|" + b + "|" + std::to_string(i) + "|" +
                                                            std::to_string(j));
                                                  }),
                                              now),
         {Value("a"), Value("b"), Value(int32_t{1}), Value(int32_t{2})}, "a|b|1|2"},
        {ZuAndroidJavaCallback::ProxyCallback(
             Action<int, bool>([&](int i, bool b) { r.Add(std::to_string(i) + B(b)); }), now),
         {Value(int32_t{9}), Value(true)}, "9true"},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_EQ(c.proxy->InterfaceName(), "com.zucore.ZuActivity.IZuCoreCallback");
        // Every proxy offers all twelve parameter lists, one for each row above, whatever its own
        // delegate takes. A call can therefore match an overload and still not fit the delegate,
        // which later tests rely on.
        EXPECT_EQ(c.proxy->Overloads("OnCallback").size(), 12u);
        plugin->CallBack(c.proxy, c.args);
        expected.push_back(c.expected);
    }
    // Comparing the whole list checks the order of the runs as well, and that no call ran its
    // delegate twice.
    EXPECT_EQ(received.Texts(), expected);
}

// A proxy is not used up by its first call, and each call carries its own arguments to the
// delegate.
TEST_F(CallbackProxyTest, ImmediateProxyCalledTwiceRunsTwiceOnThePluginThread) {
    auto proxy = ZuAndroidJavaCallback::ProxyCallback(
        Action<std::string, int>([this](std::string s, int i) { received.Add(s + std::to_string(i)); }), -1.0f);
    plugin->CallBack(proxy, {Value("first"), Value(int32_t{1})});
    plugin->CallBack(proxy, {Value("second"), Value(int32_t{2})});
    EXPECT_EQ(received.Texts(), (std::vector<std::string>{"first1", "second2"}));
    for (std::thread::id thread : received.Threads()) EXPECT_EQ(thread, plugin->PluginThreadId());
}

// Ordered comparisons with NaN are false, so a NaN delay falls to whichever branch a comparison
// leaves over. This pins the result to the immediate path, as for a negative delay.
TEST_F(CallbackProxyTest, ANotANumberDelayAlsoRunsAtOnce) {
    auto proxy = ZuAndroidJavaCallback::ProxyCallback(Action<bool>([this](bool b) { received.Add(B(b)); }),
                                                      std::numeric_limits<float>::quiet_NaN());
    plugin->CallBack(proxy, {Value(true)});
    // Must be an ASSERT, because the next line reads element 0 and would index an empty vector if
    // nothing had run.
    ASSERT_EQ(received.Count(), 1u);
    EXPECT_EQ(received.Threads()[0], plugin->PluginThreadId());
}

// Value() is a Java null. The brackets make the empty string visible in the recorded text: null
// and "x" become "[][x]".
TEST_F(CallbackProxyTest, ANullStringReachesTheDelegateAsEmpty) {
    auto proxy = ZuAndroidJavaCallback::ProxyCallback(
        Action<std::string, std::string>([this](std::string a, std::string b) { received.Add("[" + a + "][" + b + "]"); }),
        -1.0f);
    plugin->CallBack(proxy, {Value(), Value("x")});
    EXPECT_EQ(received.Texts(), std::vector<std::string>{"[][x]"});
}

// Two stages can turn a call down. A list that matches no overload fails with JavaError; one that
// matches an overload but not the delegate's own parameters fails with ArgumentError.
TEST_F(CallbackProxyTest, ACallNoOverloadTakesIsRefused) {
    auto proxy = ZuAndroidJavaCallback::ProxyCallback(Action<int>([this](int i) { received.Add(std::to_string(i)); }), -1);
    const std::vector<engine::JavaArgs> refused = {
        {Value(int64_t{1})},                         // long
        {Value(true), Value(true)},                  // (bool, bool)
        {Value("a"), Value("b"), Value("c")},        // (string, string, string)
        {Value(int32_t{1}), Value(int32_t{2})},      // (int, int)
        {Value()},                                   // null fits only the (string) overload... see below
    };
    // Stops before the last entry, since the null is expected to fail differently: with five
    // lists, i runs from 0 to 3.
    for (size_t i = 0; i + 1 < refused.size(); ++i)
        EXPECT_THROW(plugin->CallBack(proxy, refused[i]), engine::JavaError) << i;
    // A null takes the (string) overload, which the int delegate does not fit.
    EXPECT_THROW(plugin->CallBack(proxy, refused.back()), runtime::ArgumentError);
    EXPECT_EQ(received.Count(), 0u);
}

// Both argument lists match an existing overload, (bool) and (string, int), but neither fits a
// delegate that takes one string. The deferred proxy must report this during the call as well, not
// when its delay is over.
TEST_F(CallbackProxyTest, ArgumentsThatDoNotFitTheDelegateFailOnTheCallingThread) {
    auto now = ZuAndroidJavaCallback::ProxyCallback(Action<std::string>([this](std::string m) { received.Add(m); }), -1);
    auto later = ZuAndroidJavaCallback::ProxyCallback(Action<std::string>([this](std::string m) { received.Add(m); }), 0);
    EXPECT_THROW(plugin->CallBack(now, {Value(true)}), runtime::ArgumentError);
    EXPECT_THROW(plugin->CallBack(later, {Value("a"), Value(int32_t{1})}), runtime::ArgumentError);
    // Gives a wrongly queued task the chance to run, so the zero count covers the deferred proxy
    // too.
    runner.Step(3);
    EXPECT_EQ(received.Count(), 0u);
    EXPECT_TRUE(Scheduler::Instance()->PendingTasks().empty());
}

TEST_F(CallbackProxyTest, AnEmptyDelegateAcceptsCallsAndIgnoresThem) {
    auto proxy = ZuAndroidJavaCallback::ProxyCallback(Action<std::string>(), -1);
    EXPECT_NO_THROW(plugin->CallBack(proxy, {Value("ignored")}));
    // An int does not fit Action<std::string>, yet no ArgumentError comes: with no delegate set,
    // the arguments are not held against its parameter list.
    EXPECT_NO_THROW(plugin->CallBack(proxy, {Value(int32_t{1})}));
    auto deferred = ZuAndroidJavaCallback::ProxyCallback(Action<>(), 0.5f);
    EXPECT_NO_THROW(plugin->CallBack(deferred, {}));
    // No frame has been stepped since the call, so an empty list means that no task was queued,
    // not that one has already finished.
    EXPECT_TRUE(Scheduler::Instance()->PendingTasks().empty());
}

TEST_F(CallbackProxyTest, ADeferredProxyRunsOnTheMainThreadAfterUnscaledTime) {
    engine::Time::SetTimeScale(0.0f);  // game time stands still; the delay counts real time
    auto proxy = ZuAndroidJavaCallback::ProxyCallback(
        Action<std::string, int>([this](std::string s, int i) { received.Add(s + std::to_string(i)); }), 0.5f);
    runner.Step();
    // Both calls are made before the next frame, so this one reading is the start of the wait for
    // each of them.
    const double calledAt = engine::Time::UnscaledTime();
    plugin->CallBack(proxy, {Value("a"), Value(int32_t{1})});
    plugin->CallBack(proxy, {Value("b"), Value(int32_t{2})});
    EXPECT_EQ(received.Count(), 0u);  // nothing runs on the plugin thread

    // The limit of 120 frames turns a call that never arrives into a failed test instead of an
    // endless loop.
    ASSERT_TRUE(runner.RunUntil([&] { return received.Count() >= 2; }, 120));
    EXPECT_EQ(received.Texts(), (std::vector<std::string>{"a1", "b2"}));
    const double frame = runner.FixedStep();
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(received.Threads()[i], std::this_thread::get_id());
        // Add() stored real times here only because the runs were on the main thread; a run
        // elsewhere would show -1.0 and fail the lower bound.
        const double waited = received.Times()[i] - calledAt;
        // The small tolerance absorbs rounding. The upper bound allows two frames, since a task
        // can only run when a frame does: with a step of 0.02 the wait may last up to 0.54.
        EXPECT_GE(waited, 0.5 - 1e-6);
        EXPECT_LE(waited, 0.5 + 2 * frame);
    }
    runner.Step(60);
    EXPECT_EQ(received.Count(), 2u);  // one run per plugin call
}

// Zero is not "at once" as a negative delay is: the call goes through the scheduler and runs on
// the main thread in the next frame.
TEST_F(CallbackProxyTest, AZeroDelayRunsAtTheSchedulersNextUpdate) {
    auto proxy = ZuAndroidJavaCallback::ProxyCallback(Action<int>([this](int i) { received.Add(std::to_string(i)); }), 0);
    runner.Step();
    plugin->CallBack(proxy, {Value(int32_t{5})});
    runner.Step();
    EXPECT_EQ(received.Texts(), std::vector<std::string>{"5"});
    EXPECT_EQ(received.Threads()[0], std::this_thread::get_id());
}

TEST_F(CallbackProxyTest, TheDummyObjectIsMadeOnceAndAgainAfterASceneChange) {
    // The returned proxy is dropped on purpose. Making a proxy creates the dummy even for an
    // immediate one, and the dummy does not depend on that proxy staying alive.
    ZuAndroidJavaCallback::ProxyCallback(Action<>(), -1);
    engine::Ref<engine::SceneObject> first = ZuAndroidJavaCallback::DummyObject();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Name(), "AndroidCallbacksDummy");
    EXPECT_FALSE(first->IsKeptAcrossLoads());
    ZuAndroidJavaCallback::ProxyCallback(Action<>(), -1);
    EXPECT_EQ(ZuAndroidJavaCallback::DummyObject(), first);

    engine::SceneManager::LoadScene("Next");
    // The load gets one frame to take effect before the old dummy is checked.
    runner.Step();
    // The Ref tests false once its object is destroyed. DummyObject() only looks the dummy up and
    // does not make one, so it stays empty until the next ProxyCallback.
    EXPECT_FALSE(first);
    EXPECT_FALSE(ZuAndroidJavaCallback::DummyObject());
    ZuAndroidJavaCallback::ProxyCallback(Action<>(), -1);
    engine::Ref<engine::SceneObject> fresh = ZuAndroidJavaCallback::DummyObject();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->Name(), "AndroidCallbacksDummy");
    EXPECT_EQ(fresh->GetScene(), engine::SceneManager::ActiveScene());
}

// The proxy outlives the dummy that was made with it. No further proxy is created here, so the
// dummy found at the end was made by the deferred call itself.
TEST_F(CallbackProxyTest, ADeferredCallAfterTheDummyWentStillRuns) {
    auto proxy = ZuAndroidJavaCallback::ProxyCallback(Action<std::string>([this](std::string m) { received.Add(m); }), 0.1f);
    engine::SceneManager::LoadScene("Next");
    runner.Step();
    plugin->CallBack(proxy, {Value("late")});
    ASSERT_TRUE(runner.RunUntil([&] { return received.Count() == 1; }, 60));
    EXPECT_EQ(received.Texts(), std::vector<std::string>{"late"});
    EXPECT_TRUE(ZuAndroidJavaCallback::DummyObject());
}

TEST_F(CallbackProxyTest, ADeferredCallHandedOverBeforeASceneLoadRunsOnceInTheNextScene) {
    auto proxy = ZuAndroidJavaCallback::ProxyCallback(Action<std::string>([this](std::string m) { received.Add(m); }), 0.25f);
    runner.Step();
    // Three frames pass before the load. A wait that started over afterwards would end no sooner
    // than 0.25 plus three frames, beyond the two frames allowed below.
    const double calledAt = engine::Time::UnscaledTime();
    plugin->CallBack(proxy, {Value("before the load")});
    runner.Step(3);   // waiting on the first dummy
    engine::SceneManager::LoadScene("Next");
    ASSERT_TRUE(runner.RunUntil([&] { return received.Count() == 1; }, 60));
    EXPECT_EQ(received.Texts(), std::vector<std::string>{"before the load"});
    EXPECT_EQ(received.Threads()[0], std::this_thread::get_id());
    // The time waited before the load counts, give or take the frame of the move.
    EXPECT_LE(received.Times()[0] - calledAt, 0.25 + 2 * runner.FixedStep());
    engine::Ref<engine::SceneObject> dummy = ZuAndroidJavaCallback::DummyObject();
    ASSERT_TRUE(dummy);
    EXPECT_EQ(dummy->GetScene(), engine::SceneManager::ActiveScene());
    // Thirty more frames, longer than any remaining wait, would bring out a second run left behind
    // by the move to the new scene.
    runner.Step(30);
    EXPECT_EQ(received.Count(), 1u);
    EXPECT_TRUE(Scheduler::Instance()->ActiveTasks().empty());
    EXPECT_TRUE(Scheduler::Instance()->PendingTasks().empty());
}

// Plugin threads hand over deferred calls while the main thread runs frames and loads scenes
// (each load takes the dummy with it): every call runs exactly once, on the main thread, and
// no task is left behind. Run under ThreadSanitizer too.
TEST_F(CallbackProxyTest, DeferredCallsFromPluginThreadsRunOnceEachAcrossSceneLoads) {
    constexpr int kThreads = 3;
    constexpr int kCallsPerThread = 600;
    constexpr int kCalls = kThreads * kCallsPerThread;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<int> runs(kCalls, 0);    // touched only on the main thread
    std::atomic<int> offMainThread{0};
    int delivered = 0;
    // A run on the wrong thread returns before it touches runs or delivered, which are plain ints.
    // Only the atomic is written there, so the failure is counted without adding a data race.
    Action<int> count([&](int id) {
        if (std::this_thread::get_id() != mainThread) {
            ++offMainThread;
            return;
        }
        ++runs[static_cast<size_t>(id)];
        ++delivered;
    });
    // All four share one delegate. Mixed delays make neighbouring ids fall due in different
    // frames, so some tasks are still waiting when a scene load comes.
    const std::vector<ZuAndroidJavaCallback::Proxy> proxies = {
        ZuAndroidJavaCallback::ProxyCallback(count, 0.0f), ZuAndroidJavaCallback::ProxyCallback(count, 0.0f),
        ZuAndroidJavaCallback::ProxyCallback(count, 0.02f), ZuAndroidJavaCallback::ProxyCallback(count, 0.05f)};

    std::atomic<int> producing{kThreads};
    std::vector<std::thread> pluginThreads;
    for (int t = 0; t < kThreads; ++t)
        pluginThreads.emplace_back([&, t] {
            for (int i = 0; i < kCallsPerThread; ++i) {
                // Gives each call its own index into runs: thread 0 uses 0 to 599, thread 1 uses
                // 600 to 1199 and thread 2 uses 1200 to 1799.
                const int id = t * kCallsPerThread + i;
                // Invoke runs on this producer thread, without going through the plugin's
                // CallBack, so three threads hand over calls at the same time. The id picks the
                // proxy: 1799 % 4 is 3, the one with the delay of 0.05.
                proxies[static_cast<size_t>(id) % proxies.size()]->Invoke("OnCallback", {Value(int32_t{id})});
                if (i % 16 == 0) std::this_thread::yield();
            }
            --producing;
        });

    int frames = 0;
    // Goes on until the producers are done and all 1800 calls have arrived. The frame limit ends
    // the loop if a call is lost.
    for (; (producing > 0 || delivered < kCalls) && frames < 20000; ++frames) {
        runner.Step();
        // Loads on frames 0, 3, 6 and so on, under the names Even, Odd, Even in turn, so
        // consecutive loads never ask for the same scene.
        if (frames % 3 == 0) engine::SceneManager::LoadScene(frames % 2 == 0 ? "Even" : "Odd");
    }
    // Must come before any ASSERT that could leave the test: the threads use its locals by
    // reference, and destroying a joinable std::thread ends the program.
    for (std::thread& thread : pluginThreads) thread.join();
    runner.Step(10);

    EXPECT_EQ(offMainThread.load(), 0);
    EXPECT_EQ(delivered, kCalls);
    // The total alone could hide one lost call and one doubled call, so each id is checked. ASSERT
    // stops at the first bad id instead of reporting up to 1800.
    for (int id = 0; id < kCalls; ++id) ASSERT_EQ(runs[static_cast<size_t>(id)], 1) << "call " << id;
    EXPECT_TRUE(Scheduler::Instance()->ActiveTasks().empty());
    EXPECT_TRUE(Scheduler::Instance()->PendingTasks().empty());
}

// The holder is used on its own, without a plugin or a scheduler. DynamicInvoke runs the delegate
// directly, so the two calls add 2 and 3 to make 5, and the delay is only stored.
TEST(ZuAndroidCallback, SetupKeepsTheDelegateAndTheDelay) {
    int runs = 0;
    Action<int> action([&](int i) { runs += i; });
    ZuAndroidCallback holder;
    holder.Setup(ZuAndroidCallback::Delegate(action), -1.0f);
    EXPECT_EQ(holder.Time(), -1.0f);
    // As<T>() gives a null pointer when the delegate has another parameter list, so this must hold
    // before the next line dereferences it.
    ASSERT_NE(holder.ProxyCallback().As<int>(), nullptr);
    EXPECT_EQ(*holder.ProxyCallback().As<int>(), action);
    EXPECT_EQ(holder.ProxyCallback().As<bool>(), nullptr);
    holder.DynamicInvoke({Value(int32_t{2})});
    holder.DynamicInvoke({Value(int32_t{3})});
    EXPECT_EQ(runs, 5);
    EXPECT_THROW(holder.DynamicInvoke({}), runtime::ArgumentError);
    // A 64-bit value is not narrowed to fit an int parameter, even when it is as small as 1.
    EXPECT_THROW(holder.DynamicInvoke({Value(int64_t{1})}), runtime::ArgumentError);
}

}  // namespace
