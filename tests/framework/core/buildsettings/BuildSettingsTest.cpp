// Manifest entries and their key escapes, a module's build block, and the framework's Gradle
// settings asset with its tag table and base dependencies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuildSettingsFixture.h"
#include "framework/core/buildsettings/AndroidBuildSettings.h"
#include "framework/core/buildsettings/AndroidSettingUtils.h"
#include "framework/core/buildsettings/GradleBuldSettings.h"
#include "runtime/Errors.h"

namespace buildsettingstest {
namespace {

using Strings = std::vector<std::string>;

// A manifest entry with the given format.
AndroidManifestElement Entry(const std::string& format, AndroidManifestParent parent = AndroidManifestParent::Application) {
    // No values are set here, so Content returns the bare format until SetValues is called.
    AndroidManifestElement element;
    element.parent = parent;
    element.contentFormat = format;
    return element;
}

TEST(AndroidManifestElementTest, DigitsOnlyKeysBecomeEscapesOtherValuesStay) {
    AndroidManifestElement element = Entry("{0}");
    EXPECT_EQ(element.Content(), "{0}");  // before any values
    Strings values = {"123456"};
    element.SetValues(values);
    EXPECT_EQ(element.Content(), "\\u0031\\u0032\\u0033\\u0034\\u0035\\u0036");
    EXPECT_EQ(values, Strings{"\\u0031\\u0032\\u0033\\u0034\\u0035\\u0036"});  // changed in place

    Strings words = {"abc"};
    element.SetValues(words);
    EXPECT_EQ(element.Content(), "abc");

    AndroidManifestElement pair = Entry("<meta-data android:name=\"{0}\" android:value=\"{1}\"/>");
    Strings keys = {"app_id", "42"};
    pair.SetValues(keys);
    EXPECT_EQ(pair.Content(), "<meta-data android:name=\"app_id\" android:value=\"\\u0034\\u0032\"/>");
}

TEST(AndroidManifestElementTest, NoValuesOrABadFormatLeaveTheContent) {
    const bool wasDevelopmentBuild = engine::Log::IsDevelopmentBuild();
    // This test does not use the asset folder fixture, so it opens the log gate itself and keeps
    // the old setting to put back.
    engine::Log::SetDevelopmentBuild(true);
    engine::ScopedLogCapture log;
    AndroidManifestElement element = Entry("id={0}");
    Strings first = {"a"};
    element.SetValues(first);
    Strings none;
    // An empty list is reported and ignored; the content filled in by the earlier call is kept,
    // not reset to the format.
    element.SetValues(none);
    EXPECT_EQ(element.Content(), "id=a");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Values is null"));
    engine::Log::SetDevelopmentBuild(wasDevelopmentBuild);

    AndroidManifestElement twoPlaces = Entry("{0}{1}");
    Strings one = {"x"};
    // The format wants two values and gets one. The exception leaves the old content in place, so
    // a failed call has no half-finished result.
    EXPECT_THROW(twoPlaces.SetValues(one), runtime::FormatError);
    EXPECT_EQ(twoPlaces.Content(), "{0}{1}");
}

TEST(AndroidManifestElementTest, ConvertToUnicodeWritesEachNonZeroLittleEndianByte) {
    struct Case {
        std::string value, expected;
    };
    const Case cases[] = {
        {"123", "\\u0031\\u0032\\u0033"},
        {"", ""},
        {"\xC3\xA9", "\\u00E9"},                          // U+00E9: E9 00
        {"\xE4\xB8\xAD", "\\u002D\\u004E"},               // U+4E2D: 2D 4E
        {"\xC4\x80", "\\u0001"},                          // U+0100: 00 01, the zero byte left out
        {"\xF0\x9F\x98\x80", "\\u003D\\u00D8\\u00DE"},  // U+1F600: 3D D8 00 DE
    };
    for (const Case& c : cases) EXPECT_EQ(AndroidManifestElement::ConvertToUnicode(c.value), c.expected) << c.value;
}

TEST(AndroidManifestElementTest, IsDigitsOnly) {
    EXPECT_TRUE(AndroidManifestElement::IsDigitsOnly("0123456789"));
    // The empty string passes as digits, which does no harm: its conversion above is empty too.
    EXPECT_TRUE(AndroidManifestElement::IsDigitsOnly(""));
    // Only ASCII 0 to 9 count, so a sign, a space, a decimal point or a digit of another script
    // keeps the value as written.
    for (const char* value : {"12a", " 12", "-1", "1.5", "\xD9\xA3"})  // the last: an Arabic-Indic digit
        EXPECT_FALSE(AndroidManifestElement::IsDigitsOnly(value)) << value;
}

TEST(AndroidBuildSettingsTest, GradleLinesAreAppendedInOrderAndHandedOutAsACopy) {
    AndroidBuildSettings settings;
    EXPECT_TRUE(settings.IsUseStartGradleElements());
    EXPECT_TRUE(settings.AndroidGradleElements().empty());
    EXPECT_TRUE(settings.AndroidManifestElements().empty());

    // Each string becomes an element of its own with the given tag type, so the two calls make
    // three elements in call order.
    settings.AddGradleElements(AndroidGradleTagType::Dependencies, {"compile 'a:b:1'", "compile 'c:d:2'"});
    settings.AddGradleElements(AndroidGradleTagType::Repositories, {"mavenCentral()"});
    runtime::Array<AndroidGradleElement> copy = settings.AndroidGradleElements();
    ASSERT_EQ(copy.size(), 3u);
    EXPECT_EQ(copy[0].additionalText, "compile 'a:b:1'");
    EXPECT_EQ(copy[1].additionalText, "compile 'c:d:2'");
    EXPECT_EQ(copy[2].type, AndroidGradleTagType::Repositories);
    // Clearing the returned array leaves the settings at three elements; additions have to go
    // through AddGradleElements.
    copy.clear();
    EXPECT_EQ(settings.AndroidGradleElements().size(), 3u);

    settings.Reset();
    EXPECT_TRUE(settings.AndroidGradleElements().empty());
}

TEST(AndroidBuildSettingsTest, KeysFillEveryManifestEntry) {
    AndroidBuildSettings settings;
    Strings keys = {"777"};
    // With no entry to fill, the keys are not converted either, so the same list can be used again
    // below.
    settings.SetKeysToManifest(keys);  // no entries: nothing happens
    EXPECT_EQ(keys, Strings{"777"});

    settings.SetAndroidManifestElements({Entry("a={0}"), Entry("b={0}", AndroidManifestParent::MainActivity)});
    // SetValues rewrites its list in place. Escapes are no longer digits only, so a list already
    // converted for the first entry passes through the second without being escaped twice.
    settings.SetKeysToManifest(keys);
    ASSERT_EQ(settings.AndroidManifestElements().size(), 2u);
    EXPECT_EQ(settings.AndroidManifestElements()[0].Content(), "a=\\u0037\\u0037\\u0037");
    EXPECT_EQ(settings.AndroidManifestElements()[1].Content(), "b=\\u0037\\u0037\\u0037");
}

using GradleBuldSettingsTest = AssetFolderTest;

TEST_F(GradleBuldSettingsTest, TagTableAndBaseDependencies) {
    GradleBuldSettings settings;
    const auto tags = settings.TagsInfos();
    const std::vector<std::pair<AndroidGradleTagType, std::string>> expected = {
        {AndroidGradleTagType::Dependencies, "**CUSTOMDEPENDENCIES**"},
        {AndroidGradleTagType::Repositories, "**CUSTOMREPOSITORIES**"},
        {AndroidGradleTagType::PluginsAbove, "**CUSTOMPLUGINSABOVE**"},
        {AndroidGradleTagType::PluginsBelow, "**CUSTOMPLUGINSBELOW**"},
        {AndroidGradleTagType::BuildScriptDependencies, "**CUSTOMBUILDSCRIPTDEPENDENCIES**"},
        {AndroidGradleTagType::BuildScriptRepositories, "**CUSTOMBUILDSCRIPTREPOSITORIES**"},
    };
    // The count is checked as well as the rows, so a tag added to the table without being listed
    // here fails the test.
    ASSERT_EQ(tags.Count(), 6);
    for (const auto& [type, tag] : expected) {
        EXPECT_EQ(tags.Get(type), tag);
        EXPECT_EQ(settings.GetTagByType(type), tag);
    }
    EXPECT_EQ(AndroidGradleTagString::BUILDSCRIPTREPOSITORIES, "**CUSTOMBUILDSCRIPTREPOSITORIES**");
    EXPECT_TRUE(log.Entries().empty());

    // The table has no row for 6, so the lookup gives an empty string and logs an error instead of
    // throwing.
    EXPECT_EQ(settings.GetTagByType(static_cast<AndroidGradleTagType>(6)), "");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Tag 6 not found"));

    // These are lines of Gradle text, not parsed entries: $SUPPORT_V7 is left for Gradle to fill
    // in, and the line starting with // is part of the list as well.
    EXPECT_EQ(GradleBuldSettings::DependenciesGradleElements(),
              (Strings{"compile \"com.android.support:appcompat-v7:$SUPPORT_V7\"",
                       "compile \"com.android.support:support-compat:$SUPPORT_V7\"",
                       "//compile 'com.google.firebase:firebase-core:16.0.8'",
                       "compile 'com.google.code.gson:gson:2.8.2'", "compile 'org.jsoup:jsoup:1.8.3'"}));
}

TEST_F(GradleBuldSettingsTest, TheAssetIsReadThroughTheRegistryAndItsBlockIsWritable) {
    EXPECT_EQ(GradleBuldSettings::Files(),
              (runtime::Array<std::string>{"Plugins/Android/mainTemplate.gradle", "Plugins/Android/gradleTemplate.properties"}));
    // A reference to the live settings, not a copy: the keys set through it below show up in the
    // next AndroidSettings call.
    AndroidBuildSettings& block = GradleBuldSettings::AndroidSettings();
    // A new block reports true here, so false shows that the value came from the asset.
    EXPECT_FALSE(block.IsUseStartGradleElements());
    ASSERT_EQ(block.AndroidManifestElements().size(), 1u);
    EXPECT_EQ(block.AndroidManifestElements()[0].parent, AndroidManifestParent::Application);
    ASSERT_EQ(block.AndroidGradleElements().size(), 1u);
    EXPECT_EQ(block.AndroidGradleElements()[0].type, AndroidGradleTagType::Repositories);
    EXPECT_EQ(block.AndroidGradleElements()[0].additionalText, "maven { url 'https://example.org/maven' }");

    Strings keys = {"1"};
    block.SetKeysToManifest(keys);
    EXPECT_EQ(GradleBuldSettings::AndroidSettings().AndroidManifestElements()[0].Content(),
              "<meta-data android:name=\"app_id\" android:value=\"\\u0031\"/>");
    // A separate copy, taken because block refers to the live settings that the next call
    // replaces.
    const AndroidBuildSettings saved = block;

    GradleBuldSettings::SetAndroidSettings(AndroidBuildSettings());
    EXPECT_TRUE(GradleBuldSettings::AndroidSettings().IsUseStartGradleElements());
    GradleBuldSettings::SetAndroidSettings(saved);  // later tests in this process see the asset again
}

TEST(AndroidSettingUtilsTest, SplitStringKeepsEmptyPieces) {
    EXPECT_EQ(AndroidSettingUtils::SplitString("a\tb"), (Strings{"a", "b"}));
    // Three tabs give four pieces. Empty pieces between and after tabs are kept, so a piece's
    // position still tells which column it came from.
    EXPECT_EQ(AndroidSettingUtils::SplitString("a\t\tb\t"), (Strings{"a", "", "b", ""}));
    // No text still gives one empty piece, so the result has a first element here too.
    EXPECT_EQ(AndroidSettingUtils::SplitString(""), Strings{""});
    EXPECT_EQ(AndroidSettingUtils::SplitString("one line"), Strings{"one line"});
}

TEST(AndroidSettingUtilsTest, IsArraysEquals) {
    using Maybe = std::optional<Strings>;
    struct Case {
        Maybe first, second;
        bool equal;
    };
    // An absent list equals another absent list but not an empty one. Otherwise length, order and
    // letter case all count, so {"a"} differs from {"a", ""}.
    const Case cases[] = {
        {std::nullopt, std::nullopt, true},
        {Strings{}, std::nullopt, false},
        {std::nullopt, Strings{}, false},
        {Strings{}, Strings{}, true},
        {Strings{"a", "b"}, Strings{"a", "b"}, true},
        {Strings{"a", "b"}, Strings{"b", "a"}, false},
        {Strings{"a"}, Strings{"A"}, false},
        {Strings{"a"}, Strings{"a", ""}, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(AndroidSettingUtils::IsArraysEquals(cases[i].first, cases[i].second), cases[i].equal) << "case " << i;
}

}  // namespace
}  // namespace buildsettingstest
