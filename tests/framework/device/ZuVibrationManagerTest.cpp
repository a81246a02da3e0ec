// Vibration on the recording plugin: presets sent as milliseconds, amplitude, low amplitude;
// the player's switch, the master switch, None and disabled presets silencing it in that
// order; the lookup map's errors; the availability queries; the test buttons' layout.
#include "framework/device/ZuVibrationManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/java/JavaBridge.h"
#include "engine/java/JavaValues.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/PreferencesStore.h"
#include "framework/android/ZuNativePlugin.h"
#include "framework/device/TestVibration.h"
#include "framework/device/ZuVibrationSettings.h"
#include "framework/storage/CustomPlayerPrefs.h"
#include "runtime/Errors.h"
#include "support/PreferencesStoreTest.h"
#include "support/RecordingPlugin.h"
#include "support/ScopedDevelopmentBuild.h"

namespace {

using engine::JavaType;
using testsupport::RecordingPlugin;

constexpr const char* kClass = ZuNativePlugin::VIBRATION_CLASS;
constexpr const char* kMethod = "ZuVibrationManagerPlayVibration";

// Gives each test a recording plugin in place of the Java side and the shared vibration settings
// in their shipped state. Because those settings outlive a test, the presets are copied on the way
// in and written back on the way out, together with the master switch.
class VibrationTest : public testsupport::PreferencesStoreTest {
protected:
    void SetUp() override {
        PreferencesStoreTest::SetUp();
        // Set before the settings are first asked for, so that they can be read from the project's
        // own assets.
        engine::DataFolders::SetReadOnlyDataFolder(std::string(SNOWPAINT_SOURCE_DIR) + "/assets");
        plugin->AddClass(kClass);
        settings = ZuVibrationSettings::Instance();
        kept = settings->VibrationSettingsList();
        settings->SetIsVibrationOn(true);
        // Writing the same list back looks idle but drops the lookup map, so a map built by an
        // earlier test cannot influence this one.
        settings->SetVibrationSettingsList(kept);
    }
    void TearDown() override {
        settings->SetVibrationSettingsList(kept);
        settings->SetIsVibrationOn(true);
        engine::DataFolders::Reset();
        PreferencesStoreTest::TearDown();
    }

    testsupport::ScopedDevelopmentBuild development{true};
    // Must stay above the host, which is constructed from it. Members are destroyed in reverse
    // order, so the host goes before this pointer is released.
    std::shared_ptr<RecordingPlugin> plugin = std::make_shared<RecordingPlugin>();
    engine::ScopedJavaHost host{plugin};
    ZuVibrationSettings* settings = nullptr;
    std::vector<AndroidVibrationPreset> kept;   // the asset's presets
};

TEST_F(VibrationTest, TheShippedAssetHoldsTheFourteenPresetsInOrder) {
    struct Row {
        VibrationType type;
        int64_t ms;
        int32_t amplitude;
        bool low;
    };
    const std::vector<Row> rows = {
        {VibrationType::Pop, 15, 10, true},          {VibrationType::Peek, 15, 10, true},
        {VibrationType::NotificationError, 15, 20, true}, {VibrationType::NotificationSuccess, 15, 20, true},
        {VibrationType::NotificationWarning, 15, 20, true}, {VibrationType::ImpactLight, 10, 25, true},
        {VibrationType::ImpactMedium, 15, 100, false}, {VibrationType::ImpactHeavy, 35, 200, false},
        {VibrationType::Selection, 15, 15, true},    {VibrationType::Failed, 150, 70, false},
        {VibrationType::Cancel, 50, 70, false},      {VibrationType::TryAgain, 150, 50, false},
        {VibrationType::Standard, 150, 50, false},   {VibrationType::Alert, 150, 50, false},
    };
    const ZuVibrationSettings defaults;
    // The asset's list and the defaults of a freshly constructed settings object are held to the
    // same table, so a preset changed in one place must be changed in the other and here too.
    const std::vector<const std::vector<AndroidVibrationPreset>*> lists = {&kept, &defaults.VibrationSettingsList()};
    for (const std::vector<AndroidVibrationPreset>* list : lists) {
        // An ASSERT, because the loop below indexes the list by the table's length.
        ASSERT_EQ(list->size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(TestVibration::TypeName(rows[i].type));
            EXPECT_EQ((*list)[i].type, rows[i].type);
            EXPECT_EQ((*list)[i].milliseconds, rows[i].ms);
            EXPECT_EQ((*list)[i].amplitude, rows[i].amplitude);
            EXPECT_EQ((*list)[i].lowAmplitude, rows[i].low);
            EXPECT_FALSE((*list)[i].disabled);
        }
    }
    EXPECT_TRUE(settings->IsVibrationOn());
}

TEST_F(VibrationTest, EveryKindSendsItsPresetWithTheSwitchAbsent) {
    // Proves the precondition: the player has never chosen, and a missing key must count as
    // switched on.
    ASSERT_FALSE(CustomPlayerPrefs::HasKey("Vibration"));
    for (const AndroidVibrationPreset& preset : kept) {
        SCOPED_TRACE(TestVibration::TypeName(preset.type));
        // Calls add up in the plugin, so they are cleared for each preset to let the check for
        // exactly one call hold.
        plugin->ClearCalls();
        ZuVibrationManager::PlayVibration(preset.type);
        const std::vector<RecordingPlugin::Call> calls = plugin->Calls();
        ASSERT_EQ(calls.size(), 1u);
        // The class is written out here instead of using the constant, so changing the constant's
        // text alone makes this test fail.
        EXPECT_EQ(calls[0].className, "com.zucore.ZuVibrationManager.ZuVibrationManager");
        EXPECT_EQ(calls[0].method, kMethod);
        EXPECT_EQ(calls[0].result, engine::JavaResult::Void);
        ASSERT_EQ(calls[0].args.size(), 3u);
        // The Java types are checked as well as the values, because Java finds a method by its
        // signature: milliseconds go as a long, the amplitude as an int and the flag as a boolean.
        EXPECT_EQ(engine::JavaTypeOf(calls[0].args[0]), JavaType::Long);
        EXPECT_EQ(engine::JavaTypeOf(calls[0].args[1]), JavaType::Int);
        EXPECT_EQ(engine::JavaTypeOf(calls[0].args[2]), JavaType::Bool);
        EXPECT_EQ(calls[0].LongAt(0), preset.milliseconds);
        EXPECT_EQ(calls[0].IntAt(1), preset.amplitude);
        EXPECT_EQ(calls[0].BoolAt(2), preset.lowAmplitude);
    }
    ZuVibrationManager::PlayVibration(VibrationType::ImpactHeavy);
    const RecordingPlugin::Call heavy = plugin->LastCall(kMethod);
    // Fixed numbers for one preset, so the test does not rest solely on comparing the settings
    // with themselves.
    EXPECT_EQ(heavy.LongAt(0), 35);
    EXPECT_EQ(heavy.IntAt(1), 200);
    EXPECT_FALSE(heavy.BoolAt(2));
}

TEST_F(VibrationTest, ThePlayersSwitchIsStoredAndSilencesEveryKind) {
    EXPECT_TRUE(ZuVibrationManager::IsVibrationEnabled());
    ZuVibrationManager::SetIsVibrationEnabled(false);
    // The default passed in is true, so a false result can come only from a stored value; the next
    // line shows that it is kept as the integer 0.
    EXPECT_FALSE(CustomPlayerPrefs::GetBool("Vibration", true));
    EXPECT_EQ(CustomPlayerPrefs::GetInt("Vibration"), 0);
    for (const AndroidVibrationPreset& preset : kept) ZuVibrationManager::PlayVibration(preset.type);
    EXPECT_TRUE(plugin->Calls().empty());
    // The switch is read first: even a kind without a preset passes quietly.
    EXPECT_NO_THROW(ZuVibrationManager::PlayVibration(static_cast<VibrationType>(55)));
    ZuVibrationManager::SetIsVibrationEnabled(true);
    ZuVibrationManager::PlayVibration(VibrationType::Pop);
    // One call in total: this Pop is recorded, and the silenced attempts above left nothing.
    EXPECT_EQ(plugin->CallsTo(kMethod).size(), 1u);
}

TEST_F(VibrationTest, NoneNeverCallsThePluginNorBuildsTheMap) {
    settings->SetVibrationSettingsList(kept);   // drops the map
    ZuVibrationManager::PlayVibration(VibrationType::None);
    EXPECT_TRUE(plugin->Calls().empty());
    // The lookup map is built on demand, so its absence shows that None returns before any preset
    // is looked up.
    EXPECT_FALSE(settings->HasPresetMap());
}

TEST_F(VibrationTest, TheMasterSwitchSilencesEverythingWhateverThePlayerChose) {
    settings->SetIsVibrationOn(false);
    // The player's switch is turned on explicitly, so the silence below can be due only to the
    // master switch.
    ZuVibrationManager::SetIsVibrationEnabled(true);
    for (const AndroidVibrationPreset& preset : kept) ZuVibrationManager::PlayVibration(preset.type);
    EXPECT_TRUE(plugin->Calls().empty());
}

TEST_F(VibrationTest, ADisabledPresetPlaysNothingAndTheOthersStillPlay) {
    // Edits a copy, because the fixture's list is what TearDown writes back.
    std::vector<AndroidVibrationPreset> edited = kept;
    for (AndroidVibrationPreset& preset : edited)
        if (preset.type == VibrationType::Cancel) preset.disabled = true;
    settings->SetVibrationSettingsList(edited);
    ZuVibrationManager::PlayVibration(VibrationType::Cancel);
    EXPECT_TRUE(plugin->Calls().empty());
    ZuVibrationManager::PlayVibration(VibrationType::Failed);
    // Failed still sends its own 150 ms, so disabling Cancel leaves the neighbouring entries of
    // the list alone.
    EXPECT_EQ(plugin->LastCall(kMethod).LongAt(0), 150);
}

TEST_F(VibrationTest, AKindWithoutAPresetIsAMissingKeyAndPlaysNothing) {
    // The fields are kind, milliseconds, amplitude, low amplitude and disabled, in that order.
    std::vector<AndroidVibrationPreset> edited = {{VibrationType::Pop, 15, 10, true, false}};
    settings->SetVibrationSettingsList(edited);
    EXPECT_THROW(ZuVibrationManager::PlayVibration(VibrationType::Alert), runtime::KeyNotFoundError);
    // Asks the settings directly, because PlayVibration returns early for None and would never
    // reach the missing key.
    EXPECT_THROW(settings->GetAndroidVibrationPreset(VibrationType::None), runtime::KeyNotFoundError);
    EXPECT_TRUE(plugin->Calls().empty());
}

TEST_F(VibrationTest, TwoPresetsOfOneKindFailAtTheSecondAndKeepTheEntriesBefore) {
    settings->SetVibrationSettingsList({{VibrationType::Pop, 15, 10, true, false},
                                        {VibrationType::Peek, 20, 11, true, false},
                                        {VibrationType::Pop, 99, 99, false, false},
                                        {VibrationType::Alert, 150, 50, false, false}});
    // The map is filled in list order: Pop and Peek go in, the second Pop throws, and Alert is
    // never reached. That leaves two entries, with the first Pop's 15 ms and not the 99 of its
    // duplicate.
    EXPECT_THROW(settings->SetDefaultAndroidPresets(), runtime::DuplicateKeyError);
    // The failed build still leaves a map in place, so HasPresetMap() says that one exists, not
    // that it is complete.
    ASSERT_TRUE(settings->HasPresetMap());
    const auto& map = settings->DefaultAndroidPresets();
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at(VibrationType::Pop).milliseconds, 15);
    EXPECT_EQ(map.count(VibrationType::Alert), 0u);
}

TEST_F(VibrationTest, AvailabilityIsFixedBeforeAndAfterVibrating) {
    // The first round asks before any vibration and ends by playing one, so the second round shows
    // that playing does not change the answers.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(ZuVibrationManager::IsAnyVibrationAvailable());
        // The per-kind query answers false even for kinds that do play, while the general query
        // answers true, so callers cannot use it to predict whether PlayVibration will send
        // something.
        for (VibrationType type : TestVibration::ButtonTypes()) EXPECT_FALSE(ZuVibrationManager::IsVibrationAvailable(type));
        EXPECT_FALSE(ZuVibrationManager::IsVibrationAvailable(VibrationType::None));
        ZuVibrationManager::PlayVibration(VibrationType::ImpactLight);
    }
}

TEST_F(VibrationTest, PluginFailuresReachTheCaller) {
    // Makes the recording plugin fail this one method; the manager must pass the error on instead
    // of swallowing it, so callers have to be ready for a JavaError.
    plugin->Fail(kClass, kMethod, "no vibrator");
    EXPECT_THROW(ZuVibrationManager::PlayVibration(VibrationType::Pop), engine::JavaError);
}

// Uses no fixture, since the button list and its captions need neither settings nor a plugin.
TEST(TestVibrationButtons, FourteenKindsInTheirOrderWithNamedCaptions) {
    const auto& types = TestVibration::ButtonTypes();
    // The buttons have an order of their own, starting with Standard, while the settings list
    // starts with Pop, so an index into one must not be used for the other.
    const std::vector<std::string> expected = {"Standard", "Alert", "Peek", "Pop", "Cancel", "TryAgain", "Failed",
                                               "NotificationSuccess", "NotificationWarning", "NotificationError",
                                               "ImpactLight", "ImpactMedium", "ImpactHeavy", "Selection"};
    ASSERT_EQ(types.size(), expected.size());
    for (size_t i = 0; i < types.size(); ++i) EXPECT_EQ(TestVibration::TypeName(types[i]), expected[i]);
}

}  // namespace
