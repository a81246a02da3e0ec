// The desktop activity class as the bridge sees it: its methods and their parameter lists, the
// dialog's label array checked, and no visibility call before the window changes.
#include "nativeplugin/ActivityClass.h"

#include <gtest/gtest.h>

#include <memory>

#include "NativePluginTestSupport.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/java/JavaBridge.h"
#include "engine/java/JavaClass.h"
#include "engine/java/JavaValues.h"
#include "nativeplugin/PluginHost.h"

namespace {

using plugintest::TempFolder;

class ActivityClassTest : public ::testing::Test {
protected:
    // Toasts and dialogs wait for a frame that never comes here; they go with the test.
    ~ActivityClassTest() override { engine::MainThreadQueue::Clear(); }

    TempFolder folder;
    std::shared_ptr<nativeplugin::PluginHost> pluginHost = std::make_shared<nativeplugin::PluginHost>(folder.Path());
    engine::ScopedJavaHost host{pluginHost};
    engine::JavaClass activity = engine::JavaClass::Open("com.zucore.ZuActivity.ZuActivity");
};

// The eight arguments of a dialog with the given labels.
engine::JavaArgs Popup(const runtime::Value& labels) {
    return {runtime::Value(std::string("t")), runtime::Value(std::string("m")), runtime::Value(true), labels,
            runtime::Value(),                 runtime::Value(),                 runtime::Value(),     runtime::Value(false)};
}

TEST_F(ActivityClassTest, ADialogNeedsOneLabelPerSlot) {
    EXPECT_THROW(activity.CallStatic("ZuActivityShowPopup", Popup(engine::BoxStringArray({"a", "b"}))), engine::JavaError);
    EXPECT_THROW(activity.CallStatic("ZuActivityShowPopup", Popup(engine::BoxStringArray({"a", "b", "c", "d"}))),
                 engine::JavaError);
    EXPECT_NO_THROW(activity.CallStatic("ZuActivityShowPopup", Popup(engine::BoxStringArray({"a", "", ""}))));
    EXPECT_NO_THROW(activity.CallStatic("ZuActivityShowPopup", Popup(runtime::Value()))) << "no labels: no buttons";
}

TEST_F(ActivityClassTest, CallsOfTheWrongShapeAreRefusedAsOnAPhone) {
    EXPECT_THROW(activity.CallStatic("ZuActivityShowToast", {runtime::Value(3)}), engine::JavaError);
    EXPECT_THROW(activity.CallStatic<int32_t>("ZuActivityIsNeedToUpdate"), engine::JavaError);
    EXPECT_THROW(activity.CallStatic("ZuActivityNoSuchMethod"), engine::JavaError);
    EXPECT_NO_THROW(activity.CallStatic("ZuActivitySetDebugEnable", {runtime::Value(true)}));
    EXPECT_NO_THROW(activity.CallStatic("ZuActivityShowToast", {runtime::Value()})) << "a null text shows as empty";
}

TEST_F(ActivityClassTest, AVisibilityProxyHearsNothingUntilTheWindowChanges) {
    auto proxy = std::make_shared<plugintest::RecordingProxy>();
    activity.CallStatic("ZuActivitySetCallbackChangeVisibleState", {engine::BoxProxy(proxy)});
    pluginHost->WaitIdle();
    EXPECT_TRUE(proxy->Messages().empty());
}

}  // namespace
