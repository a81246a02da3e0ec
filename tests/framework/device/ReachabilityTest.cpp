// Network reachability on the recording plugin: one handler and one subscription, the first
// answer stored silently, one event per change read after the value, values kept unmapped,
// and the polling source over the scheduler.
#include "framework/device/ReachabilityHandler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/HeadlessRunner.h"
#include "engine/java/JavaBridge.h"
#include "engine/platform/Log.h"
#include "framework/android/ZuNativePlugin.h"
#include "framework/core/EngineSingleton.h"
#include "framework/core/Scheduler.h"
#include "framework/device/ReachabilityAndroid.h"
#include "framework/device/ReachabilityEditor.h"
#include "framework/device/ReachabilityEditorHandler.h"
#include "support/RecordingPlugin.h"
#include "support/ScopedDevelopmentBuild.h"

namespace {

using Modules::Networking::NetworkStatus;
using Modules::Networking::ReachabilityEditor;
using Modules::Networking::ReachabilityEditorHandler;
using Modules::Networking::ReachabilityHandler;
using testsupport::RecordingPlugin;

// Checks two ways of learning the network status: a handler fed by callbacks from the plugin, and
// an editor source that polls an engine value. In the handler tests the first Instance() call
// passes a proxy to the recording plugin, and the tests push later changes through that proxy.
// Subscribers write what they hear into Heard under its mutex, because the callbacks run on the
// plugin's thread. The polling tests swap in a lambda as the engine value, count its reads, and
// advance a headless runner in fixed steps of 0.1 s.
constexpr const char* kClass = ZuNativePlugin::REACHABILITY_CLASS;

// What the subscribers heard: the status, the value readable at that moment and the thread.
struct Heard {
    // Guards the vectors below: the subscriber appends on the plugin's thread while the test body
    // reads them on its own.
    std::mutex mutex;
    std::vector<NetworkStatus> statuses;
    // Filled by calling NetworkStatus() from inside the event, so it matches statuses only when
    // the new value is stored before the subscribers are called.
    std::vector<NetworkStatus> readable;
    std::vector<std::thread::id> threads;
};

// The members exist before the constructor body runs and are destroyed after the destructor body.
// Both resets of the handler therefore happen while the recording plugin is installed and while
// heard, which subscribers write to, is still alive.
class ReachabilityHandlerTest : public ::testing::Test {
protected:
    ReachabilityHandlerTest() {
        ReachabilityHandler::ResetForTesting();
        plugin->AddClass(kClass);
        // The start value 2 reads back as ReachableViaWiFi. Tests depend on it: a first callback
        // carrying 2 must count as no change.
        plugin->Answer(kClass, "ZuNetworkReachabilityNetworkStatus", runtime::Value(int32_t(2)));
    }
    ~ReachabilityHandlerTest() override { ReachabilityHandler::ResetForTesting(); }

    // Subscribes a recorder to the handler.
    void Listen(ReachabilityHandler* handler) {
        handler->AddNetworkReachabilityStatusChanged([this, handler](NetworkStatus status) {
            std::lock_guard<std::mutex> lock(heard.mutex);
            heard.statuses.push_back(status);
            // Reads the handler back during the event, with heard.mutex held. The lambda keeps
            // plain pointers to the fixture and the handler, so both must outlive the
            // subscription.
            heard.readable.push_back(handler->NetworkStatus());
            heard.threads.push_back(std::this_thread::get_id());
        });
    }
    // The proxy the handler gave to "ZuNetworkReachabilityInit".
    std::shared_ptr<engine::JavaProxy> InitProxy() const {
        // Works only after Instance() has run, since that call is what makes the handler send its
        // proxy to the plugin.
        return plugin->LastCall("ZuNetworkReachabilityInit").ProxyAt(0);
    }

    // Declared before host, whose initializer uses it; swapping the two would install an
    // unconstructed pointer.
    std::shared_ptr<RecordingPlugin> plugin = std::make_shared<RecordingPlugin>();
    engine::ScopedJavaHost host{plugin};
    Heard heard;
};

TEST_F(ReachabilityHandlerTest, TheInstanceIsMadeOnceWithOneSubscriptionAndTheFirstAnswer) {
    ReachabilityHandler* first = ReachabilityHandler::Instance();
    ReachabilityHandler* second = ReachabilityHandler::Instance();
    EXPECT_EQ(first, second);
    const std::vector<RecordingPlugin::Call> calls = plugin->Calls();
    // Two Instance() calls leave two plugin calls in total: the subscription first, then the query
    // for the start value. A second construction would show up here as extra calls.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].className, "com.zucore.ZuNetworkReachability.ZuNetworkReachability");
    EXPECT_EQ(calls[0].method, "ZuNetworkReachabilityInit");
    EXPECT_EQ(calls[0].result, engine::JavaResult::Void);
    ASSERT_EQ(calls[0].args.size(), 1u);
    ASSERT_NE(calls[0].ProxyAt(0), nullptr);
    EXPECT_EQ(calls[0].ProxyAt(0)->InterfaceName(), "com.zucore.ZuActivity.IZuCoreCallback");
    EXPECT_EQ(calls[1].method, "ZuNetworkReachabilityNetworkStatus");
    EXPECT_EQ(calls[1].result, engine::JavaResult::Int);
    EXPECT_TRUE(calls[1].args.empty());
    EXPECT_EQ(first->NetworkStatus(), NetworkStatus::ReachableViaWiFi);
}

TEST_F(ReachabilityHandlerTest, OnlyAChangeRaisesOneEventOnThePluginThreadAfterTheValueIsStored) {
    ReachabilityHandler* handler = ReachabilityHandler::Instance();
    Listen(handler);
    plugin->CallBack(InitProxy(), {runtime::Value(int32_t(2))});   // the current status
    // From the start value 2, the callbacks 2, 0, 0, 1 hold two changes, 2 to 0 and 0 to 1, so
    // four callbacks give two events.
    plugin->CallBack(InitProxy(), {runtime::Value(int32_t(0))});
    plugin->CallBack(InitProxy(), {runtime::Value(int32_t(0))});
    plugin->CallBack(InitProxy(), {runtime::Value(int32_t(1))});

    std::lock_guard<std::mutex> lock(heard.mutex);
    EXPECT_EQ(heard.statuses, (std::vector<NetworkStatus>{NetworkStatus::NotReachable, NetworkStatus::ReachableViaWwan}));
    EXPECT_EQ(heard.readable, heard.statuses);
    // An empty list would pass this loop unnoticed; the comparison of statuses above already
    // proves that two events were recorded.
    for (std::thread::id thread : heard.threads) EXPECT_EQ(thread, plugin->PluginThreadId());
    EXPECT_EQ(handler->NetworkStatus(), NetworkStatus::ReachableViaWwan);
}

TEST_F(ReachabilityHandlerTest, ValuesOutsideTheEnumerationAreStoredUnchanged) {
    ReachabilityHandler* handler = ReachabilityHandler::Instance();
    // Neither 7 nor -1 names a status, so the checks cast back to the integer. A handler that
    // clamped or mapped unknown values would fail here.
    plugin->CallBack(InitProxy(), {runtime::Value(int32_t(7))});
    EXPECT_EQ(static_cast<int32_t>(handler->NetworkStatus()), 7);
    plugin->CallBack(InitProxy(), {runtime::Value(int32_t(-1))});
    EXPECT_EQ(static_cast<int32_t>(handler->NetworkStatus()), -1);
}

TEST_F(ReachabilityHandlerTest, WritingWithoutSubscribersOnlyStoresAndUnsubscribedHandlersHearNothing) {
    ReachabilityHandler* handler = ReachabilityHandler::Instance();
    handler->SetNetworkStatus(NetworkStatus::NotReachable);
    EXPECT_EQ(handler->NetworkStatus(), NetworkStatus::NotReachable);
    int calls = 0;
    // Kept in a named Action because the same object has to be passed to the add and to the remove
    // call.
    runtime::Action<NetworkStatus> counter = [&calls](NetworkStatus) { ++calls; };
    handler->AddNetworkReachabilityStatusChanged(counter);
    handler->SetNetworkStatus(NetworkStatus::ReachableViaWiFi);
    handler->RemoveNetworkReachabilityStatusChanged(counter);
    handler->SetNetworkStatus(NetworkStatus::NotReachable);
    // Of the three writes, the first precedes the subscription and the third follows its removal,
    // so just the middle one is counted.
    EXPECT_EQ(calls, 1);
}

TEST_F(ReachabilityHandlerTest, SubscribersMayJoinFromSeveralThreadsWhileChangesArrive) {
    ReachabilityHandler* handler = ReachabilityHandler::Instance();
    // Atomic because subscribers run on the plugin's thread for posted callbacks and on the test's
    // thread for the direct write at the end.
    std::atomic<int> heardCount{0};
    std::vector<std::thread> joiners;
    for (int t = 0; t < 4; ++t)
        joiners.emplace_back([&] {
            for (int i = 0; i < 50; ++i)
                handler->AddNetworkReachabilityStatusChanged([&heardCount](NetworkStatus) { ++heardCount; });
        });
    // The values alternate 0, 1, 0, 1 from a start of 2, so each post is a change and raises an
    // event while the four threads are still adding subscribers.
    for (int i = 0; i < 20; ++i) plugin->PostCallBack(InitProxy(), {runtime::Value(int32_t(i % 2))});
    for (std::thread& joiner : joiners) joiner.join();
    plugin->WaitIdle();
    // The counter is cleared after the joins and WaitIdle. Cleared earlier, it would still pick up
    // events from posted callbacks and the total would be unpredictable.
    heardCount = 0;
    // Picks a status that differs from the stored one, since writing the same value raises no
    // event. Each of the 4 x 50 subscribers then adds one, which gives 200.
    handler->SetNetworkStatus(handler->NetworkStatus() == NetworkStatus::NotReachable ? NetworkStatus::ReachableViaWiFi
                                                                                      : NetworkStatus::NotReachable);
    EXPECT_EQ(heardCount.load(), 200);   // every subscription landed
}

TEST_F(ReachabilityHandlerTest, AMissingPluginClassFailsTheFirstUse) {
    auto empty = std::make_shared<RecordingPlugin>();
    // Replaces the fixture's host for this scope with a plugin that knows no classes. The
    // constructor has reset the handler, so the next Instance() is a first use and has to contact
    // this plugin.
    engine::ScopedJavaHost other(empty);
    EXPECT_THROW(ReachabilityHandler::Instance(), engine::JavaError);
}

// ---- The polling source --------------------------------------------------------------------

class ReachabilityEditorTest : public ::testing::Test {
protected:
    ReachabilityEditorTest() {
        InternalSingleton::EngineSingleton<Scheduler>::Reset();
        runner.SetFixedStep(0.1);
        // Counting the reads lets tests tell a poll that found no change from no poll at all. The
        // lambda holds the fixture's address, so the destructor replaces it with nullptr.
        ReachabilityEditor::SetReachabilitySourceForTesting([this] {
            ++reads;
            return engineValue;
        });
    }
    ~ReachabilityEditorTest() override { ReachabilityEditor::SetReachabilitySourceForTesting(nullptr); }

    // A setter that records what the source reported.
    runtime::Action<NetworkStatus> Recorder() {
        return [this](NetworkStatus status) { reported.push_back(status); };
    }

    testsupport::ScopedDevelopmentBuild development{true};
    engine::HeadlessRunner runner;
    engine::ScopedLogCapture log;
    engine::NetworkReachability engineValue = engine::NetworkReachability::NotReachable;
    int reads = 0;
    std::vector<NetworkStatus> reported;
};

TEST_F(ReachabilityEditorTest, TheMapCoversTheThreeEngineValues) {
    ReachabilityEditor source(Recorder());
    const auto& map = source.NetworkStatusByType();
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(map.at(engine::NetworkReachability::NotReachable), NetworkStatus::NotReachable);
    EXPECT_EQ(map.at(engine::NetworkReachability::ReachableViaCarrierDataNetwork), NetworkStatus::ReachableViaWwan);
    EXPECT_EQ(map.at(engine::NetworkReachability::ReachableViaLocalAreaNetwork), NetworkStatus::ReachableViaWiFi);
    // No frame is stepped after this change, so GetNetworkStatus has to read the source itself and
    // not wait for the next poll.
    engineValue = engine::NetworkReachability::ReachableViaCarrierDataNetwork;
    EXPECT_EQ(source.GetNetworkStatus(), NetworkStatus::ReachableViaWwan);
}

TEST_F(ReachabilityEditorTest, AChangeIsReportedOnceWithinAboutASecond) {
    ReachabilityEditor source(Recorder());
    EXPECT_EQ(reads, 2);   // the stored start value and the first pass, both inside Initialize
    runner.Step(3);
    engineValue = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    // At 0.1 s a frame this covers a little more than one polling interval of a second, so a poll
    // falls after the change wherever the loop stood.
    runner.RunFor(1.15);
    EXPECT_EQ(reported, (std::vector<NetworkStatus>{NetworkStatus::ReachableViaWiFi}));
    EXPECT_EQ(source.Handler().ApplicationNetworkReachability(), engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    runner.RunFor(2.0);
    EXPECT_EQ(reported.size(), 1u);   // no change, nothing more
}

TEST_F(ReachabilityEditorTest, NoChangeReportsNothing) {
    ReachabilityEditor source(Recorder());
    runner.RunFor(3.05);
    EXPECT_TRUE(reported.empty());
    // Two reads come from construction and the rest from polls during 3.05 s. The bound is a
    // minimum, so the exact frame of a poll doesn't matter.
    EXPECT_GE(reads, 4);   // it kept polling once a second
}

TEST_F(ReachabilityEditorTest, StopCheckingEndsTheLoopWithoutAnotherPoll) {
    ReachabilityEditor source(Recorder());
    runner.RunFor(1.05);
    source.Handler().StopChecking();
    EXPECT_FALSE(source.Handler().IsChecking());
    const int readsAtStop = reads;
    // Changed after the stop so that a stray poll would be caught twice, by the read count and by
    // a reported status.
    engineValue = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    runner.RunFor(3.0);
    EXPECT_EQ(reads, readsAtStop);
    EXPECT_TRUE(reported.empty());
}

TEST_F(ReachabilityEditorTest, StopCheckingAHandlerThatNeverStartedDoesNothing) {
    // Made without a ReachabilityEditor around it, so no loop was started. The zero read count
    // also shows that construction alone doesn't touch the source.
    ReachabilityEditorHandler handler;
    EXPECT_NO_THROW(handler.StopChecking());
    EXPECT_FALSE(handler.IsChecking());
    EXPECT_EQ(reads, 0);
}

}  // namespace
