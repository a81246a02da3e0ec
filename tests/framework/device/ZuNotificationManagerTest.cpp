// The notification facade on the recording plugin: the builder's defaults and checks, the
// twelve schedule values in their order, cancelling by key, and the colours Init converts.
#include "framework/device/ZuNotificationManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/java/JavaBridge.h"
#include "engine/java/JavaValues.h"
#include "engine/platform/DataFolders.h"
#include "framework/android/ZuNativePlugin.h"
#include "framework/device/NotificationDataBuilder.h"
#include "runtime/Culture.h"
#include "runtime/Errors.h"
#include "support/RecordingPlugin.h"
#include "support/ScopedDevelopmentBuild.h"

namespace {

using Modules::LocalNotifications::NotificationData;
using Modules::LocalNotifications::NotificationDataBuilder;
using engine::JavaType;
using testsupport::RecordingPlugin;

constexpr const char* kClass = ZuNativePlugin::NOTIFICATIONS_CLASS;

class NotificationTest : public ::testing::Test {
protected:
    // The members below are already built when this body runs, so the plugin is in place as the
    // Java host before its class is added. Init state is static and would otherwise leak in from
    // an earlier test.
    NotificationTest() {
        engine::DataFolders::SetReadOnlyDataFolder(std::string(SNOWPAINT_SOURCE_DIR) + "/assets");
        plugin->AddClass(kClass);
        ZuNotificationManager::ForgetInitForTesting();
    }
    ~NotificationTest() override {
        // The body runs before the members are destroyed, so the state is forgotten while the host
        // is still installed.
        ZuNotificationManager::ForgetInitForTesting();
        engine::DataFolders::Reset();
    }

    testsupport::ScopedDevelopmentBuild development{true};
    // Must stay declared before host, which is initialised from it. Destruction runs in reverse,
    // so the host goes away first.
    std::shared_ptr<RecordingPlugin> plugin = std::make_shared<RecordingPlugin>();
    engine::ScopedJavaHost host{plugin};
};

// The kinds of a call's arguments in order.
std::vector<JavaType> Kinds(const RecordingPlugin::Call& call) {
    std::vector<JavaType> kinds;
    for (const runtime::Value& argument : call.args) kinds.push_back(engine::JavaTypeOf(argument));
    return kinds;
}

TEST_F(NotificationTest, ABuilderWithOnlyTheRequiredValuesKeepsTheDefaults) {
    const NotificationData data = NotificationDataBuilder().SetKey("k").SetId("i").SetTitle("t").Build();
    EXPECT_EQ(data.Key(), "k");
    EXPECT_EQ(data.Id(), "i");
    EXPECT_EQ(data.Title(), "t");
    EXPECT_EQ(data.DaysRepeat(), 1);
    EXPECT_EQ(data.Description(), std::nullopt);
    EXPECT_EQ(data.CustomViewFactoryClassName(), std::nullopt);
    EXPECT_EQ(data.FireDate(), runtime::DateTime::MinValue);
    // The default of one day belongs to the builder: a record made without it has a repeat of 0
    // and a null key.
    const NotificationData plain;
    EXPECT_EQ(plain.DaysRepeat(), 0);
    EXPECT_EQ(plain.Key(), std::nullopt);
}

TEST_F(NotificationTest, BuildNamesTheFirstMissingValueInKeyIdTitleOrder) {
    struct Case {
        std::optional<std::string> key, id, title;
        const char* missing;
    };
    // The fourth row leaves out both id and title and must still name "Id", which shows that Build
    // stops at the first gap and does not report the last one.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, std::nullopt, "Key"},
        {std::nullopt, "i", "t", "Key"},
        {"k", std::nullopt, "t", "Id"},
        {"k", std::nullopt, std::nullopt, "Id"},
        {"k", "i", std::nullopt, "Title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        NotificationDataBuilder builder;
        // The setters accept an absent value without complaint. The check happens in Build, which
        // is why only that call stands inside the try block.
        builder.SetKey(c.key).SetId(c.id).SetTitle(c.title);
        try {
            builder.Build();
            ADD_FAILURE() << "Build did not fail";
        } catch (const runtime::ArgumentNullError& error) {
            EXPECT_EQ(error.ParamName(), c.missing);
        }
    }
    // Only null is missing: empty texts build.
    EXPECT_NO_THROW(NotificationDataBuilder().SetKey("").SetId("").SetTitle("").Build());
}

TEST_F(NotificationTest, BuiltRecordsAreCopiesTheBuilderNoLongerChanges) {
    NotificationDataBuilder builder;
    builder.SetKey("k").SetId("1").SetTitle("first").SetDaysRepeat(3);
    const NotificationData first = builder.Build();
    // The builder can be used again and keeps what was set before: the second record gets the new
    // id and title but still has the repeat of 3, while the first record stays as it was built.
    builder.SetId("2").SetTitle("second");
    const NotificationData second = builder.Build();
    EXPECT_EQ(first.Id(), "1");
    EXPECT_EQ(first.Title(), "first");
    EXPECT_EQ(second.Id(), "2");
    EXPECT_EQ(second.DaysRepeat(), 3);
    const NotificationData copy(second);
    EXPECT_EQ(copy.Title(), "second");
}

TEST_F(NotificationTest, InitTakesTheSettingsAndCallsTheClassWithNoArguments) {
    ZuNotificationManager::Init();
    const std::vector<RecordingPlugin::Call> calls = plugin->Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].className, "com.zucore.ZuNotificationManager.ZuNotificationManager");
    EXPECT_EQ(calls[0].method, "ZuNotificationInit");
    EXPECT_EQ(calls[0].result, engine::JavaResult::Void);
    EXPECT_TRUE(calls[0].args.empty());
    // The shipped asset sets no texture and opaque black text.
    EXPECT_EQ(ZuNotificationManager::NotificationIconTextureName(), std::nullopt);
    // Opaque black is 0xFF000000, which is 4278190080 unsigned. Read as a signed 32-bit value,
    // that is 4278190080 - 4294967296 = -16777216.
    EXPECT_EQ(ZuNotificationManager::TitleColor(), -16777216);
    EXPECT_EQ(ZuNotificationManager::DescriptionColor(), -16777216);
}

TEST_F(NotificationTest, ColoursBecomeAlphaRedGreenBlueIntegers) {
    struct Case {
        engine::Color32 color;
        uint32_t packed;
    };
    // Alpha takes the top byte, followed by red, green and blue. Red 0x12, green 0x34, blue 0x56
    // and alpha 0x78 give 0x78123456, a row whose four distinct bytes reveal a swap of any two
    // channels.
    const std::vector<Case> cases = {
        {engine::Color32(0, 0, 0, 255), 0xFF000000u},
        {engine::Color32(255, 0, 0, 255), 0xFFFF0000u},
        {engine::Color32(0, 0, 255, 128), 0x800000FFu},
        {engine::Color32(0x12, 0x34, 0x56, 0x78), 0x78123456u},
        {engine::Color32(0, 0, 0, 0), 0u},
    };
    // Compared as unsigned, since an alpha of 128 or more sets the sign bit and makes the Java
    // integer negative.
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<uint32_t>(ZuNotificationManager::ToAndroidColor(c.color)), c.packed) << std::hex << c.packed;
}

TEST_F(NotificationTest, TheSixValueScheduleSendsTwelveValuesTheLastOneNull) {
    // Init comes first because the schedule call takes its colours from the values that Init
    // stored.
    ZuNotificationManager::Init();
    const runtime::DateTime when(2031, 5, 6, 7, 8, 9);
    ZuNotificationManager::ScheduleLocalNotification("daily", "n1", "Snow!", "Come back", when, 2);

    const RecordingPlugin::Call call = plugin->LastCall("ZuNotificationScheduleLocalNotification");
    EXPECT_EQ(call.result, engine::JavaResult::Void);
    ASSERT_EQ(call.args.size(), 12u);
    // The Java method takes its values by position, so the full list of kinds is pinned. Nulls
    // stand at 2, 3 and 4 for names that are not set, and at 11 because this overload has no
    // custom view class.
    EXPECT_EQ(Kinds(call), (std::vector<JavaType>{JavaType::String, JavaType::String, JavaType::Null, JavaType::Null,
                                                  JavaType::Null, JavaType::String, JavaType::Int, JavaType::String,
                                                  JavaType::Int, JavaType::String, JavaType::Int, JavaType::Null}));
    EXPECT_EQ(call.StringAt(0), "daily");
    EXPECT_EQ(call.StringAt(1), "n1");
    EXPECT_EQ(call.StringAt(5), "Snow!");
    EXPECT_EQ(call.IntAt(6), -16777216);
    EXPECT_EQ(call.StringAt(7), "Come back");
    EXPECT_EQ(call.IntAt(8), -16777216);
    // The date travels as text in the current culture's general format, not as a number.
    // Formatting the expected value with the same culture lets the test hold whatever the
    // machine's locale is.
    EXPECT_EQ(call.StringAt(9), when.ToString("G", runtime::Culture::Current()));
    EXPECT_EQ(call.IntAt(10), 2);
}

TEST_F(NotificationTest, TheRecordScheduleSendsItsCustomViewClassTwelfth) {
    const NotificationData data = NotificationDataBuilder()
                                      .SetKey("k")
                                      .SetId("7")
                                      .SetTitle("T")
                                      .SetDescription("D")
                                      .SetFireDate(runtime::DateTime(2030, 1, 2, 3, 4, 5))
                                      .SetDaysRepeat(-4)
                                      .SetCustomViewFactoryClassName("com.game.View")
                                      .Build();
    // The record overload fills the same twelve positions as the six-value one. The difference
    // checked here is the last one, which now carries the class name instead of null.
    ZuNotificationManager::ScheduleLocalNotification(data);
    const RecordingPlugin::Call call = plugin->LastCall("ZuNotificationScheduleLocalNotification");
    ASSERT_EQ(call.args.size(), 12u);
    EXPECT_EQ(call.StringAt(11), "com.game.View");
    EXPECT_EQ(call.IntAt(10), -4);   // passed on unchecked
    EXPECT_EQ(call.StringAt(7), "D");
}

TEST_F(NotificationTest, SchedulingBeforeInitSendsNullNamesAndTransparentColours) {
    // Scheduling does not run Init by itself. The call still goes out, but with the values the
    // manager holds before any settings are loaded.
    ZuNotificationManager::ScheduleLocalNotification("k", "i", "t", std::nullopt, runtime::DateTime::MinValue, 0);
    const RecordingPlugin::Call call = plugin->LastCall("ZuNotificationScheduleLocalNotification");
    ASSERT_EQ(call.args.size(), 12u);
    EXPECT_TRUE(call.IsNullAt(2) && call.IsNullAt(3) && call.IsNullAt(4));
    // Zero means alpha 0, thus a fully transparent title, where the same position holds -16777216
    // once Init has run.
    EXPECT_EQ(call.IntAt(6), 0);
    EXPECT_TRUE(call.IsNullAt(7));
    EXPECT_EQ(call.IntAt(8), 0);
    EXPECT_TRUE(plugin->CallsTo("ZuNotificationInit").empty());
}

TEST_F(NotificationTest, CancelSendsTheKeyAlone) {
    ZuNotificationManager::CancelAllLocalNotification("daily");
    const RecordingPlugin::Call call = plugin->LastCall("ZuNotificationCancelAllLocalNotificationWithKey");
    // Cancelling is by key alone, so no notification id is sent and the argument list has exactly
    // one entry.
    ASSERT_EQ(call.args.size(), 1u);
    EXPECT_EQ(call.StringAt(0), "daily");
}

TEST_F(NotificationTest, PluginFailuresReachTheCaller) {
    plugin->Fail(kClass, "ZuNotificationScheduleLocalNotification", "no alarm service");
    // The facade does not swallow the error, so a caller that can live without the notification
    // has to catch it.
    EXPECT_THROW(ZuNotificationManager::ScheduleLocalNotification("k", "i", "t", "d", runtime::DateTime::MinValue, 1),
                 engine::JavaError);
}

}  // namespace
