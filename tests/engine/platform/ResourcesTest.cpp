// Resources by name: settings assets applied through the type registry, loaders by kind,
// templates, refused names.
#include "engine/platform/Resources.h"

#include <gtest/gtest.h>

#include <map>

#include "TestFolder.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/Log.h"
#include "runtime/Errors.h"
#include "runtime/TypeRegistry.h"

using engine::DataFolders;
using engine::LogLevel;
using engine::Resources;
using enginetest::TestFolder;
using enginetest::WriteFile;

namespace platformtest {

// Assets write these as strings. The registration below ties each string to its enumerator, so
// "Stormy" loads and an unregistered name such as "Sunny" is refused.
enum class Weather { Calm, Snowy, Stormy };

struct Offset {
    float x = 0;
    float y = 0;
};

// Holds one field for each kind of value a settings asset can fill. The defaults matter: a test
// tells a field the asset left alone from one it set by comparing with them.
class Tuning {
public:
    float speed = 1.0f;
    int32_t lives = 3;
    uint8_t level = 0;
    bool sound = true;
    std::string title = "default";
    Weather weather = Weather::Calm;
    std::vector<float> thresholds;
    Offset offset;
    runtime::OrderedDictionary<std::string, int32_t> bonus;
    // Needs 64 bits for the test value 9007199254740993, which is 2^53 + 1 and has no exact
    // double.
    int64_t big = 0;

    float Hidden() const { return hidden; }

private:
    // The registration below takes the address of the private member hidden, which only compiles
    // because this macro grants it access.
    RUNTIME_REFLECTABLE(Tuning);
    float hidden = 0;  // private, set from the asset as an editor would
};

class Texture {
public:
    std::string source;
};

}  // namespace platformtest

using platformtest::Tuning;
using platformtest::Weather;

RUNTIME_TYPE(platformtest::Weather, "PlatformTest.Weather") {
    type.Enumerator("Calm", Weather::Calm).Enumerator("Snowy", Weather::Snowy).Enumerator("Stormy", Weather::Stormy);
}
// Registered as a struct with fields of its own, so an asset gives an Offset as a nested object
// such as {"x": 1.5, "y": -2}.
RUNTIME_TYPE(platformtest::Offset, "PlatformTest.Offset") {
    type.Struct();
    type.Field("x", &platformtest::Offset::x);
    type.Field("y", &platformtest::Offset::y);
}
RUNTIME_TYPE(platformtest::Tuning, "PlatformTest.Tuning") {
    type.Field("speed", &Tuning::speed);
    type.Field("lives", &Tuning::lives);
    type.Field("level", &Tuning::level);
    type.Field("sound", &Tuning::sound);
    type.Field("title", &Tuning::title);
    type.Field("weather", &Tuning::weather);
    type.Field("thresholds", &Tuning::thresholds);
    type.Field("offset", &Tuning::offset);
    type.Field("bonus", &Tuning::bonus);
    type.Field("big", &Tuning::big);
    // Marked private but still filled by the loader: the first test expects 4.25 here, read back
    // through Hidden().
    type.Field("hidden", &Tuning::hidden).Private().Attribute("SerializeField");
}

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    // Points the process-wide data folder at this test's own folder, so a name like "Config"
    // resolves to Resources/Config.json inside it. TearDown undoes this before the folder is
    // removed with the fixture.
    void SetUp() override { DataFolders::SetReadOnlyDataFolder(assets.Path()); }
    void TearDown() override { DataFolders::Reset(); }

    // Splices fields into the asset text unquoted, so it must be a complete JSON object. Writing a
    // name again replaces the earlier file, which the loop over broken values relies on.
    void WriteAsset(const std::string& name, const std::string& fields) {
        WriteFile(assets / ("Resources/" + name + ".json"),
                  R"({"type": "PlatformTest.Tuning", "fields": )" + fields + "}");
    }

    TestFolder assets;
};

}  // namespace

TEST_F(ResourcesTest, SettingsAssetFillsFieldsOfEveryKind) {
    // Several values sit on an edge: 255 is the largest uint8_t, and big is one more than a double
    // can count to without gaps.
    WriteAsset("Config", R"({
        "speed": 0.1, "lives": -7, "level": 255, "sound": false, "title": "Snow\nday",
        "weather": "Stormy", "thresholds": [0.6, 0.8, 0.95], "offset": {"x": 1.5, "y": -2},
        "bonus": {"gold": 3, "silver": 2}, "big": 9007199254740993, "hidden": 4.25})");
    std::shared_ptr<Tuning> tuning = Resources::LoadSettings<Tuning>("Config");
    ASSERT_TRUE(tuning);
    EXPECT_EQ(tuning->speed, 0.1f);
    EXPECT_EQ(tuning->lives, -7);
    EXPECT_EQ(tuning->level, 255);
    EXPECT_FALSE(tuning->sound);
    // The raw string above holds a backslash and an n, a JSON escape; this literal holds a real
    // newline. They match only if the loader decodes the escape.
    EXPECT_EQ(tuning->title, "Snow\nday");
    EXPECT_EQ(tuning->weather, Weather::Stormy);
    EXPECT_EQ(tuning->thresholds, (std::vector<float>{0.6f, 0.8f, 0.95f}));
    EXPECT_EQ(tuning->offset.x, 1.5f);
    EXPECT_EQ(tuning->offset.y, -2.0f);
    ASSERT_EQ(tuning->bonus.Count(), 2);
    EXPECT_EQ(tuning->bonus.Get("gold"), 3);
    EXPECT_EQ(tuning->big, 9007199254740993);  // not squeezed through a double
    EXPECT_EQ(tuning->Hidden(), 4.25f);
}

// A table of 20 000 members, one per line, applied to a dictionary field: whole and in order.
TEST_F(ResourcesTest, ALargeSettingsAssetReadsWholeAndInOrder) {
    constexpr int kMembers = 20000;
    std::string fields = "{\"lives\": 4,\n\"bonus\": {\n";
    // The first member has no separator and later ones start with a comma and newline, giving
    // "k0": 0, then "k1": 3, then "k2": 6, with no trailing comma.
    for (int i = 0; i < kMembers; ++i)
        fields += (i > 0 ? ",\n\"k" : "\"k") + std::to_string(i) + "\": " + std::to_string(i * 3);
    fields += "\n}}";
    WriteAsset("Large", fields);
    std::shared_ptr<Tuning> tuning = Resources::LoadSettings<Tuning>("Large");
    ASSERT_TRUE(tuning);
    EXPECT_EQ(tuning->lives, 4);
    ASSERT_EQ(tuning->bonus.Count(), kMembers);
    int expected = 0;
    // Walks the dictionary in its own order and counts along, so a lost, repeated or moved member
    // fails at the first wrong key.
    for (const auto& [key, value] : tuning->bonus) {
        ASSERT_EQ(key, "k" + std::to_string(expected)) << "out of order";
        ASSERT_EQ(value, expected * 3);
        ++expected;
    }
}

TEST_F(ResourcesTest, FieldsMissingFromTheAssetKeepTheirDefaults) {
    WriteAsset("Partial", R"({"lives": 5})");
    auto tuning = Resources::Load<Tuning>("Partial");  // Load falls back to settings for registered types
    ASSERT_TRUE(tuning);
    EXPECT_EQ(tuning->lives, 5);
    EXPECT_EQ(tuning->speed, 1.0f);
    EXPECT_EQ(tuning->title, "default");
}

TEST_F(ResourcesTest, UnknownFieldsAreWarnedAboutAndIgnored) {
    WriteAsset("Extra", R"({"lives": 2, "colour": "red"})");
    // The capture must exist before the load, since the warning is logged during it.
    engine::ScopedLogCapture log;
    auto tuning = Resources::LoadSettings<Tuning>("Extra");
    ASSERT_TRUE(tuning);
    EXPECT_EQ(tuning->lives, 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"colour\""));
}

TEST_F(ResourcesTest, AValueThatDoesNotFitIsAnErrorNamingAssetAndField) {
    // Each pair is a fields object with one bad value and the quoted path the message must
    // contain. 256 is one past the uint8_t range, and 2.5 must not be cut to 2. List elements are
    // named by index and dictionary entries by key, while a struct member appears under its own
    // name, "x".
    const std::pair<const char*, const char*> cases[] = {
        {R"({"lives": "three"})", "\"lives\""},
        {R"({"lives": 2.5})", "\"lives\""},
        {R"({"level": 256})", "\"level\""},
        {R"({"sound": 1})", "\"sound\""},
        {R"({"weather": "Sunny"})", "\"weather\""},
        {R"({"thresholds": [0.5, "x"]})", "\"thresholds[1]\""},
        {R"({"offset": {"x": true}})", "\"x\""},
        {R"({"bonus": {"gold": "a lot"}})", "\"bonus.gold\""},
    };
    for (const auto& [fields, field] : cases) {
        WriteAsset("Broken", fields);
        try {
            // A FormatError is expected, so the next line runs only if the value was accepted. An
            // exception of another type leaves the loop and fails the test.
            Resources::LoadSettings<Tuning>("Broken");
            ADD_FAILURE() << "accepted " << fields;
        } catch (const runtime::FormatError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("\"Broken\""), std::string::npos) << message;
            EXPECT_NE(message.find(field), std::string::npos) << message;
        }
    }
}

TEST_F(ResourcesTest, AnAssetOfAnotherTypeIsRefused) {
    // The fields are empty, so the type name is the only thing that can cause the refusal.
    WriteFile(assets / "Resources/Other.json", R"({"type": "PlatformTest.Offset", "fields": {}})");
    EXPECT_THROW(Resources::LoadSettings<Tuning>("Other"), runtime::FormatError);
}

TEST_F(ResourcesTest, SettingsByTypeInfoGiveABoxedInstance) {
    WriteAsset("Boxed", R"({"lives": 11})");
    // Here the type is chosen at run time through its type info, so the result is a runtime::Value
    // to be unpacked with AsInstance.
    runtime::Value boxed = Resources::LoadSettings("Boxed", *runtime::TypeOf<Tuning>());
    ASSERT_FALSE(boxed.IsNull());
    EXPECT_EQ(boxed.AsInstance<Tuning>().lives, 11);
    engine::ScopedLogCapture log;
    // A missing asset gives a null value and a logged error, unlike a malformed one, which throws.
    EXPECT_TRUE(Resources::LoadSettings("Missing", *runtime::TypeOf<Tuning>()).IsNull());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Missing\""));
}

TEST_F(ResourcesTest, LoadersByKindAndTemplatesByName) {
    Resources::RegisterLoader<platformtest::Texture>([](const std::string& name) -> std::shared_ptr<platformtest::Texture> {
        // Callers leave out the extension; the loader supplies it. When no file is found it
        // returns null, and Load passes that on.
        auto file = Resources::FindFile(name, ".png");
        if (!file) return nullptr;
        auto texture = std::make_shared<platformtest::Texture>();
        texture->source = file->string();
        return texture;
    });
    // The bytes need not be a real image, because this loader only records the path.
    WriteFile(assets / "Resources/Drawings/star.png", "png bytes");
    auto star = Resources::Load<platformtest::Texture>("Drawings/star");
    ASSERT_TRUE(star);
    EXPECT_EQ(star->source, (assets / "Resources/Drawings/star.png").string());

    engine::ScopedLogCapture log;
    EXPECT_FALSE(Resources::Load<platformtest::Texture>("Drawings/moon"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Drawings/moon\""));

    int built = 0;
    // The builder holds built by reference, so it may only run while this test is on the stack.
    // Its null result is fine here, as only the number of calls is checked.
    Resources::RegisterTemplate("DevCanvas", [&built]() -> engine::SceneObject* {
        ++built;
        return nullptr;
    });
    auto canvas = Resources::Load<engine::SceneTemplate>("DevCanvas");
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->Name(), "DevCanvas");
    canvas->Instantiate();
    canvas->Instantiate();
    EXPECT_EQ(built, 2);
    EXPECT_FALSE(Resources::Load<engine::SceneTemplate>("NoSuchTemplate"));
}

TEST_F(ResourcesTest, NamesThatLeaveTheResourcesFolderAreRefused) {
    // A valid asset placed just above Resources. Without the name check "../secret" could load it,
    // so a null result shows the refusal works.
    WriteFile(assets / "secret.json", R"({"type": "PlatformTest.Tuning", "fields": {"lives": 99}})");
    // In turn: a parent step, an absolute path, a climb out through a subfolder, a "." segment, an
    // empty segment, a backslash, an empty name and a trailing slash.
    const char* refused[] = {"../secret", "/etc/passwd", "a/../../secret", "./Config", "a//b", "a\\b", "", "a/"};
    for (const char* name : refused) {
        EXPECT_FALSE(Resources::IsValidName(name)) << name;
        engine::ScopedLogCapture log;
        EXPECT_FALSE(Resources::Load<Tuning>(name)) << name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "refused")) << name;
    }
    EXPECT_TRUE(Resources::IsValidName("Drawings/star"));
    // Dots are refused only as a whole segment; "..hidden" and "x..y" merely contain them.
    EXPECT_TRUE(Resources::IsValidName("..hidden/x..y"));
}
