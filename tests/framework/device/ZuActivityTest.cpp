// The activity facade and the memory warnings on the recording plugin: method names, argument
// lists, the one visibility registration, dialog slots, and callbacks on the plugin's thread.
#include "framework/device/ZuActivity.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "DeviceTestSupport.h"
#include "engine/java/JavaValues.h"
#include "framework/device/ZuMemoryWarningManager.h"

namespace {

using devicetest::DeviceTest;
using testsupport::RecordingPlugin;
using Button = ZuAndroidButtonOnPopup;
using Index = ZuAndroidButtonOnPopup::ButtonIndex;
using Strings = std::vector<std::string>;

using ZuActivityTest = DeviceTest;

// Records visibility values and the threads they arrived on.
struct VisibilityLog {
    // The two vectors grow together in Add, so entry i arrived on thread i. There is no lock: the
    // tests read them directly after CallBack, which works because the callback has finished by
    // the time CallBack returns.
    std::vector<std::string> entries;
    std::vector<std::thread::id> threads;
    void Add(const std::string& who, bool visible) {
        entries.push_back(who + (visible ? ":visible" : ":hidden"));
        threads.push_back(std::this_thread::get_id());
    }
};

TEST_F(ZuActivityTest, SimpleCallsSendTheirArguments) {
    ZuActivity::ShowToast("Saved!");
    ZuActivity::SetDebugEnable(true);
    ZuActivity::SetDebugEnable(false);

    const std::vector<RecordingPlugin::Call> calls = plugin->Calls();
    // The fatal form stops the test here on a wrong count, since the lines below index calls[0] to
    // calls[2] directly.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].className, "com.zucore.ZuActivity.ZuActivity");
    EXPECT_EQ(calls[0].method, "ZuActivityShowToast");
    EXPECT_EQ(calls[0].result, engine::JavaResult::Void);
    EXPECT_EQ(calls[0].StringAt(0), "Saved!");
    EXPECT_EQ(calls[1].method, "ZuActivitySetDebugEnable");
    EXPECT_EQ(engine::JavaTypeOf(calls[1].args[0]), engine::JavaType::Bool);
    EXPECT_TRUE(calls[1].BoolAt(0));
    EXPECT_FALSE(calls[2].BoolAt(0));
}

TEST_F(ZuActivityTest, IsNeedUpdateAsksThePluginOnEveryRead) {
    std::atomic<int> asked{0};
    // The handler stands in for the Java side and flips its answer on each call: the counter goes
    // 1, 2, 3, giving true, false, true. A facade that cached the first answer would fail the
    // second read, and the final count of 3 shows one plugin call per read.
    plugin->AnswerWith(kActivity, ZuActivity::METHOD_IS_NEED_TO_UPDATE, [&](const RecordingPlugin::Call& call) {
        EXPECT_TRUE(call.args.empty());
        EXPECT_EQ(call.result, engine::JavaResult::Bool);
        return runtime::Value(++asked % 2 == 1);
    });
    EXPECT_TRUE(ZuActivity::IsNeedUpdate());
    EXPECT_FALSE(ZuActivity::IsNeedUpdate());
    EXPECT_TRUE(ZuActivity::IsNeedUpdate());
    EXPECT_EQ(asked.load(), 3);
}

TEST_F(ZuActivityTest, PluginFailuresReachTheCaller) {
    // Fail targets one method with a given message. RejectUnanswered below covers calls to this
    // class that have no prepared answer, which is why IsNeedUpdate, unanswered in this test,
    // throws as well.
    plugin->Fail(kActivity, ZuActivity::METHOD_SHOW_TOAST, "no toasts here");
    EXPECT_THROW(ZuActivity::ShowToast("x"), engine::JavaError);
    plugin->RejectUnanswered(kActivity);
    EXPECT_THROW(ZuActivity::IsNeedUpdate(), engine::JavaError);
}

TEST_F(ZuActivityTest, TwoSubscribersShareOneRegistrationAndHearEveryChangeInOrder) {
    VisibilityLog seen;
    runtime::Action<bool> first = [&](bool v) { seen.Add("first", v); };
    runtime::Action<bool> second = [&](bool v) { seen.Add("second", v); };
    // The first += has to register the proxy with the plugin and the second has to reuse it, so
    // the registration method is recorded once for two subscribers.
    ZuActivity::OnChangeVisibleState() += first;
    ZuActivity::OnChangeVisibleState() += second;

    ASSERT_EQ(plugin->CallsTo(ZuActivity::METHOD_CALLBACK_CHANGE_VISIBLE_STATE).size(), 1u);
    const RecordingPlugin::Call call = plugin->LastCall(ZuActivity::METHOD_CALLBACK_CHANGE_VISIBLE_STATE);
    ASSERT_EQ(call.args.size(), 1u);
    auto proxy = call.ProxyAt(0);
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->InterfaceName(), "com.zucore.ZuActivity.IZuCoreCallback");

    plugin->CallBack(proxy, {runtime::Value(false)});
    plugin->CallBack(proxy, {runtime::Value(true)});
    // Both subscribers hear one change before the next one is delivered, in the order they were
    // added. The extra parentheses keep the commas inside the braces from being read as further
    // macro arguments.
    EXPECT_EQ(seen.entries, (Strings{"first:hidden", "second:hidden", "first:visible", "second:visible"}));
    // This loop would pass on an empty list, but the comparison above has already established four
    // entries, and Add stores one thread for each of them.
    for (std::thread::id thread : seen.threads) EXPECT_EQ(thread, plugin->PluginThreadId());
}

TEST_F(ZuActivityTest, RemovingTheOnlySubscriberAndAddingAnotherRegistersAFreshProxy) {
    int calls = 0;
    // The action is held in a named variable because the same object must be given to += and later
    // to -= for the removal to find it.
    runtime::Action<bool> subscriber = [&](bool) { ++calls; };
    ZuActivity::OnChangeVisibleState() += subscriber;
    auto firstProxy = plugin->LastCall(ZuActivity::METHOD_CALLBACK_CHANGE_VISIBLE_STATE).ProxyAt(0);
    ZuActivity::OnChangeVisibleState() -= subscriber;
    EXPECT_EQ(plugin->CallsTo(ZuActivity::METHOD_CALLBACK_CHANGE_VISIBLE_STATE).size(), 1u) << "removal tells nobody";

    // The Java side may still hold the first proxy after the removal, so calling it must stay
    // harmless even though no subscriber is left.
    plugin->CallBack(firstProxy, {runtime::Value(true)});
    EXPECT_EQ(calls, 0) << "no subscriber: nothing runs";

    ZuActivity::OnChangeVisibleState() += subscriber;
    const auto registrations = plugin->CallsTo(ZuActivity::METHOD_CALLBACK_CHANGE_VISIBLE_STATE);
    // The first registration does not count as still valid once the list has been emptied. Adding
    // a subscriber again sends a second registration with a different proxy, and a change
    // delivered through that one reaches the subscriber.
    ASSERT_EQ(registrations.size(), 2u);
    EXPECT_NE(registrations[1].ProxyAt(0), firstProxy);
    plugin->CallBack(registrations[1].ProxyAt(0), {runtime::Value(true)});
    EXPECT_EQ(calls, 1);
}

// One ShowPopup case: the buttons given and the slots they should fill.
struct PopupCase {
    // The name becomes the suffix of the generated test name, so it must be unique within the
    // suite and made of letters, digits or underscores.
    const char* name;
    // A vector of pairs rather than a map, because the cases depend on order and on the same index
    // appearing twice.
    std::vector<std::pair<Index, std::string>> buttons;    // index and label, in order
    Strings labels;                                         // expected positive, negative, neutral
    // An empty text doubles as the mark for an empty slot, so a case cannot describe a button that
    // has an empty label and a working callback.
    std::vector<std::string> tapped;                        // what each slot's proxy runs ("" for null)
};

class ZuActivityPopupTest : public DeviceTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(ZuActivityPopupTest, ButtonsFillTheSlotsOfTheirIndex) {
    const PopupCase& c = GetParam();
    std::vector<std::string> ran;
    std::vector<Button> buttons;
    for (const auto& [index, label] : c.buttons) {
        // The label is copied into a plain local because lambdas cannot portably capture a
        // structured binding before C++20. Capturing that local by value gives each callback its
        // own text after the loop has moved on.
        const std::string name = label;
        buttons.push_back(Button{label, runtime::Action<>([&ran, name] { ran.push_back(name); }), index});
    }
    ZuActivity::ShowPopup("Title", "Message", true, buttons, false);

    const RecordingPlugin::Call call = plugin->LastCall(ZuActivity::METHOD_SHOW_POPUP);
    // Eight arguments: title, message, a flag, the label array, one proxy per slot at positions 4,
    // 5 and 6 for positive, negative and neutral, and a last flag.
    ASSERT_EQ(call.args.size(), 8u);
    EXPECT_EQ(call.StringArrayAt(3), c.labels);
    for (size_t slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(slot);
        auto proxy = call.ProxyAt(4 + slot);
        if (c.tapped[slot].empty()) {
            EXPECT_TRUE(call.IsNullAt(4 + slot));
            continue;
        }
        ASSERT_NE(proxy, nullptr);
        // Cleared before each tap so that the comparison sees what this proxy alone ran. A proxy
        // wired to the wrong button would show up as a different label.
        ran.clear();
        plugin->CallBack(proxy, {});
        EXPECT_EQ(ran, Strings{c.tapped[slot]});
    }
}

// In SecondNegativeWins both buttons aim at slot 1, so the label array is "", "Never", "" and
// tapping argument 5 runs just "Never". In UnknownIndexIsSkipped the index 3 lies past the last
// slot, so that button leaves no trace while "OK" still lands in slot 0.
INSTANTIATE_TEST_SUITE_P(
    Slots, ZuActivityPopupTest,
    ::testing::Values(
        PopupCase{"AllThree",
                  {{Index::Positive, "Yes"}, {Index::Negative, "No"}, {Index::Neutral, "Later"}},
                  {"Yes", "No", "Later"},
                  {"Yes", "No", "Later"}},
        PopupCase{"NeutralAndPositive", {{Index::Neutral, "Later"}, {Index::Positive, "OK"}}, {"OK", "", "Later"},
                  {"OK", "", "Later"}},
        PopupCase{"SecondNegativeWins", {{Index::Negative, "No"}, {Index::Negative, "Never"}}, {"", "Never", ""},
                  {"", "Never", ""}},
        PopupCase{"UnknownIndexIsSkipped", {{static_cast<Index>(3), "Odd"}, {Index::Positive, "OK"}},
                  {"OK", "", ""}, {"OK", "", ""}},
        PopupCase{"NoButtons", {}, {"", "", ""}, {"", "", ""}}),
    [](const ::testing::TestParamInfo<PopupCase>& info) { return std::string(info.param.name); });

TEST_F(ZuActivityTest, PopupSendsEightArgumentsInOrderAndLogs) {
    // Passing nullptr instead of a list gives the same result as an empty list. The two flags have
    // opposite values here, so swapping arguments 2 and 7 would be noticed.
    ZuActivity::ShowPopup("Quit?", "Progress is saved.", false, nullptr, true);
    const RecordingPlugin::Call call = plugin->LastCall(ZuActivity::METHOD_SHOW_POPUP);
    ASSERT_EQ(call.args.size(), 8u);
    EXPECT_EQ(call.StringAt(0), "Quit?");
    EXPECT_EQ(call.StringAt(1), "Progress is saved.");
    EXPECT_FALSE(call.BoolAt(2));
    EXPECT_EQ(call.StringArrayAt(3), (Strings{"", "", ""}));
    EXPECT_TRUE(call.IsNullAt(4) && call.IsNullAt(5) && call.IsNullAt(6)) << "no buttons: three null proxies";
    EXPECT_TRUE(call.BoolAt(7));
    EXPECT_TRUE(devicetest::AnyMessageContains(log, "ShowPopup Quit?: Progress is saved."));
}

TEST_F(ZuActivityTest, AButtonWithoutACallbackGetsAProxyThatIgnoresTheTap) {
    // A button with no callback differs from a missing button: its slot gets a real proxy, and the
    // tap on it simply does nothing. A missing button sends null.
    ZuActivity::ShowPopup("T", "M", true, std::vector<Button>{Button{"OK", nullptr, Index::Positive}}, false);
    auto proxy = plugin->LastCall(ZuActivity::METHOD_SHOW_POPUP).ProxyAt(4);
    ASSERT_NE(proxy, nullptr);
    EXPECT_NO_THROW(plugin->CallBack(proxy, {}));
}

// ---- Memory warnings ---------------------------------------------------------------------------

TEST_F(ZuActivityTest, MemoryWarningsRegisterOneProxyAndReachEveryCallbackOnThePluginThread) {
    std::vector<std::string> ran;
    std::vector<std::thread::id> threads;
    runtime::Action<> first = [&] { ran.push_back("first"), threads.push_back(std::this_thread::get_id()); };
    runtime::Action<> second = [&] { ran.push_back("second"), threads.push_back(std::this_thread::get_id()); };
    // Initialisation is lazy: the manager reports false until the first RegisterMemoryWarning
    // call, and the second call must not register with the plugin again.
    EXPECT_FALSE(ZuMemoryWarningManager::IsInitialized());
    ZuMemoryWarningManager::RegisterMemoryWarning(first);
    ZuMemoryWarningManager::RegisterMemoryWarning(second);
    EXPECT_TRUE(ZuMemoryWarningManager::IsInitialized());

    const auto registrations = plugin->CallsTo(ZuMemoryWarningManager::METHOD_SET_CALLBACK_MEMORY_WARNING);
    ASSERT_EQ(registrations.size(), 1u);
    EXPECT_EQ(registrations[0].className, "com.zucore.ZuActivity.ZuActivity");
    auto proxy = registrations[0].ProxyAt(0);
    ASSERT_NE(proxy, nullptr);

    plugin->CallBack(proxy, {});
    EXPECT_EQ(ran, (Strings{"first", "second"}));
    for (std::thread::id thread : threads) EXPECT_EQ(thread, plugin->PluginThreadId());

    // The proxy stays in use while callbacks come and go. After the first is removed the same
    // proxy reaches just the second, and after both are gone calling it is a silent no-op.
    ZuMemoryWarningManager::UnregisterMemoryWarning(first);
    ran.clear();
    plugin->CallBack(proxy, {});
    EXPECT_EQ(ran, Strings{"second"});
    ZuMemoryWarningManager::UnregisterMemoryWarning(second);
    ran.clear();
    EXPECT_NO_THROW(plugin->CallBack(proxy, {})) << "no callbacks: nothing happens";
    EXPECT_TRUE(ran.empty());
}

TEST_F(ZuActivityTest, APluginWithoutMemoryWarningsLeavesRegistrationWorking) {
    plugin->Fail(kActivity, ZuMemoryWarningManager::METHOD_SET_CALLBACK_MEMORY_WARNING, "no such method");
    int ran = 0;
    // The plugin refuses the registration method, yet the error does not escape: the manager logs
    // it and still counts as initialised. This differs from ShowToast and IsNeedUpdate, whose
    // failures reach the caller.
    EXPECT_NO_THROW(ZuMemoryWarningManager::RegisterMemoryWarning(runtime::Action<>([&] { ++ran; })));
    EXPECT_TRUE(ZuMemoryWarningManager::IsInitialized());
    EXPECT_TRUE(devicetest::AnyMessageContains(log, "Memory warnings are not available"));
}

}  // namespace
