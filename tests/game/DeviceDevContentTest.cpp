// The device services' developer page on the recording plugin: the "Vibration" switch shows and
// stores the player's choice, every kind has a button that plays it, and the notification
// buttons schedule and cancel the test notification.
#include "game/ui/DeviceDevContent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "devmenu/Widgets.h"
#include "engine/java/JavaBridge.h"
#include "engine/platform/DataFolders.h"
#include "framework/android/ZuNativePlugin.h"
#include "framework/device/ZuVibrationManager.h"
#include "support/PreferencesStoreTest.h"
#include "support/RecordingPlugin.h"
#include "support/ScopedDevelopmentBuild.h"

namespace {

using testsupport::RecordingPlugin;

// Builds the real developer page but sends its plugin calls to a recorder, so tests press a widget
// by invoking its callback and then read back the call and its arguments. No menu canvas is
// needed.
class DeviceDevContentTest : public testsupport::PreferencesStoreTest {
protected:
    void SetUp() override {
        PreferencesStoreTest::SetUp();
        engine::DataFolders::SetReadOnlyDataFolder(std::string(SNOWPAINT_SOURCE_DIR) + "/assets");
        // Both plugin classes are added before a test body can build a page or trigger a call on
        // them.
        plugin->AddClass(ZuNativePlugin::VIBRATION_CLASS);
        plugin->AddClass(ZuNativePlugin::NOTIFICATIONS_CLASS);
    }
    void TearDown() override {
        // The data folder setting is static, so it is reset here to keep the assets path from
        // leaking into later tests.
        engine::DataFolders::Reset();
        PreferencesStoreTest::TearDown();
    }
    // The page's entry with this label, as T; nullptr when there is none.
    template <class T>
    T* Entry(Snowpaint::DeviceDevContent& page, const std::string& label) {
        // A widget with the right label but another type does not end the search. The page owns
        // the result, so the pointer is valid only while the page lives.
        for (const auto& widget : page.Widgets())
            if (widget->Label == label)
                if (auto* typed = dynamic_cast<T*>(widget.get())) return typed;
        return nullptr;
    }

    testsupport::ScopedDevelopmentBuild development{true};
    // Must be declared before host, which is built from it; members are destroyed in reverse, so
    // host goes first.
    std::shared_ptr<RecordingPlugin> plugin = std::make_shared<RecordingPlugin>();
    engine::ScopedJavaHost host{plugin};
};

TEST_F(DeviceDevContentTest, TheVibrationSwitchShowsAndStoresThePlayersChoice) {
    // Stored before the page is built, so the switch has to pick up the saved choice when it is
    // constructed.
    ZuVibrationManager::SetIsVibrationEnabled(false);
    Snowpaint::DeviceDevContent page;
    DevMenu::TumblerWidget* vibration = Entry<DevMenu::TumblerWidget>(page, "Vibration");
    ASSERT_NE(vibration, nullptr);
    EXPECT_FALSE(vibration->IsOn);
    vibration->OnChange(true);
    EXPECT_TRUE(ZuVibrationManager::IsVibrationEnabled());
}

TEST_F(DeviceDevContentTest, EachKindsButtonPlaysIt) {
    Snowpaint::DeviceDevContent page;
    DevMenu::ButtonWidget* heavy = Entry<DevMenu::ButtonWidget>(page, "- ImpactHeavy");
    ASSERT_NE(heavy, nullptr);
    heavy->OnClick();
    const RecordingPlugin::Call call = plugin->LastCall("ZuVibrationManagerPlayVibration");
    EXPECT_EQ(call.LongAt(0), 35);
    EXPECT_EQ(call.IntAt(1), 200);
    int kinds = 0;
    // Searching backwards from position 0 can match only at the start, so this counts labels
    // beginning with "- ". Adding or removing a kind changes the expected 14.
    for (const auto& widget : page.Widgets()) kinds += widget->Label.rfind("- ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(kinds, 14);
}

TEST_F(DeviceDevContentTest, TheNotificationButtonsScheduleAndCancelTheTestKey) {
    Snowpaint::DeviceDevContent page;
    Entry<DevMenu::ButtonWidget>(page, "Notify in 5 s")->OnClick();
    const RecordingPlugin::Call scheduled = plugin->LastCall("ZuNotificationScheduleLocalNotification");
    EXPECT_EQ(scheduled.StringAt(0), "devmenu");
    EXPECT_EQ(scheduled.StringAt(5), "Snowpaint test");
    // Scheduling has to initialise notifications as well, and exactly once.
    EXPECT_EQ(plugin->CallsTo("ZuNotificationInit").size(), 1u);
    Entry<DevMenu::ButtonWidget>(page, "Cancel test notifications")->OnClick();
    // Cancelling goes by key, so it must pass the same key that scheduling sent as its first
    // argument.
    EXPECT_EQ(plugin->LastCall("ZuNotificationCancelAllLocalNotificationWithKey").StringAt(0), "devmenu");
}

}  // namespace
