// The analytics settings: the shipped asset, where the dev key comes from, the Gradle lines.
#include "framework/device/ZuAppsflyerSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnalyticsTestSupport.h"
#include "runtime/FieldInfo.h"
#include "runtime/TypeRegistry.h"

namespace {

using analyticstest::AnalyticsTest;
using analyticstest::ScopedEnvironment;

using ZuAppsflyerSettingsTest = AnalyticsTest;

// Puts the cached asset's devKey back after a test changed it.
class ScopedAssetKey {
public:
    // The member initialiser runs before the constructor body, so the old key is copied before it
    // is overwritten. This relies on Instance() returning the same cached asset each time.
    explicit ScopedAssetKey(const std::string& key) : previous(ZuAppsflyerSettings::Instance()->devKey) {
        ZuAppsflyerSettings::Instance()->devKey = key;
    }
    // Restoring in the destructor also covers a test that leaves early on a fatal assertion, so
    // later tests do not inherit the changed key.
    ~ScopedAssetKey() { ZuAppsflyerSettings::Instance()->devKey = previous; }

private:
    std::string previous;
};

TEST_F(ZuAppsflyerSettingsTest, ShippedAssetHasTheAppIdAndNoKey) {
    // Checked first and fatally, because the lines below read through the loaded asset.
    ASSERT_TRUE(ZuAppsflyerSettings::DoesInstanceExist());
    EXPECT_EQ(ZuAppsflyerSettings::AppID(), "com.snowpaint.game");
    EXPECT_EQ(ZuAppsflyerSettings::Instance()->devKey, "");
    EXPECT_EQ(ZuAppsflyerSettings::DevKey(), "");
    EXPECT_TRUE(ZuAppsflyerSettings::AndroidSettings().IsUseStartGradleElements());
    EXPECT_TRUE(ZuAppsflyerSettings::AndroidSettings().AndroidGradleElements().empty());
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "No instance of ZuAppsflyerSettings"));
}

TEST_F(ZuAppsflyerSettingsTest, DevKeyComesFromTheEnvironmentFirstThenTheAsset) {
    ScopedAssetKey assetKey("key-from-own-asset");
    EXPECT_EQ(ZuAppsflyerSettings::DevKey(), "key-from-own-asset");
    {
        // The variable exists here but is empty, and the lookup must fall through to the asset as
        // if it were unset.
        ScopedEnvironment empty(ZuAppsflyerSettings::DEV_KEY_VARIABLE, "");
        EXPECT_EQ(ZuAppsflyerSettings::DevKey(), "key-from-own-asset") << "an empty variable supplies nothing";
    }
    {
        ScopedEnvironment supplied(ZuAppsflyerSettings::DEV_KEY_VARIABLE, "key-from-environment");
        EXPECT_EQ(ZuAppsflyerSettings::DevKey(), "key-from-environment");
        // Goes through the whole start to show that the init call uses the same lookup as DevKey,
        // with the environment ahead of the asset.
        ZuAppsflyerManager::SetUserConsent(true);
        ZuAppsflyerManager::Initialize();
        EXPECT_EQ(plugin->LastCall("ZuAppsflyerInit").StringAt(0), "key-from-environment");
    }
    // The variable is gone once its scope closes, and the asset's key comes back. This shows that
    // the source is looked up on each read and not remembered.
    EXPECT_EQ(ZuAppsflyerSettings::DevKey(), "key-from-own-asset");
}

TEST_F(ZuAppsflyerSettingsTest, DependenciesAreTheTwoTabSeparatedGradleLines) {
    EXPECT_EQ(ZuAppsflyerSettings::DependenciesGradleElements(),
              (std::vector<std::string>{"compile 'com.appsflyer:af-android-sdk:4.10.0@aar'",
                                        "compile 'com.android.installreferrer:installreferrer:1.0'"}));
    // Build tools find the packed constant by name, as a non-public static.
    const runtime::FieldInfo* constant = runtime::TypeOf<ZuAppsflyerSettings>()->FindConstant("DEPENDENCIES_GRADLE_ELEMENTS");
    ASSERT_NE(constant, nullptr);
    EXPECT_FALSE(constant->IsPublic());
    // The constant holds both lines in one text joined by a tab, and DependenciesGradleElements
    // returns it split into two elements. A change to one must keep the other in step.
    EXPECT_EQ(constant->GetValue().As<std::string>(),
              "compile 'com.appsflyer:af-android-sdk:4.10.0@aar'\tcompile 'com.android.installreferrer:installreferrer:1.0'");
}

TEST_F(ZuAppsflyerSettingsTest, AndroidSettingsWriteThroughToTheLoadedAsset) {
    // A copy by value, taken before the change, because the setter writes into the cached asset
    // that other tests also read.
    const AndroidBuildSettings saved = ZuAppsflyerSettings::AndroidSettings();
    AndroidBuildSettings changed;
    changed.AddGradleElements(AndroidGradleTagType::Dependencies, ZuAppsflyerSettings::DependenciesGradleElements());
    ZuAppsflyerSettings::SetAndroidSettings(changed);
    EXPECT_EQ(ZuAppsflyerSettings::Instance()->androidSettings.AndroidGradleElements().size(), 2u);
    // The checks above are non-fatal, so this line is reached even when one fails. A fatal
    // assertion in between would skip the restore.
    ZuAppsflyerSettings::SetAndroidSettings(saved);
}

}  // namespace
