// Config: the shipped asset and its ranges, the star rule, and the errors of a missing,
// damaged or out-of-range asset.
#include "game/Config.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ConfigFixture.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/Log.h"
#include "runtime/Errors.h"
#include "runtime/TypeRegistry.h"

using Snowpaint::Configuration::Config;

namespace {

// Gives the suite its name and takes everything else from ConfigFixture. GoogleTest builds a new
// fixture object for each test, so each starts with its own temporary folder, but
// Config::Instance() is static and does not belong to the fixture.
class ConfigTest : public gametest::ConfigFixture {};

TEST_F(ConfigTest, ShippedAssetLoadsWithPlayableValues) {
    // SetUp has already pointed the resources at the temporary folder, which holds no Config.json
    // yet, so this has to come before Init.
    engine::DataFolders::Reset();  // the real assets folder
    Config::Init();
    const Config* config = Config::Instance();
    // An ASSERT leaves the test at once, so the lines below never dereference a null pointer.
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->StartPeingDelay(), 1.0f);  // the charge stops at 1.0 and must equal it
    EXPECT_GT(config->CrosshairVerticalOffset(), 0.0f);
    EXPECT_LT(config->MinProgressToPassLevel(), config->ProgressToAutoCompleteLevel());
    // A drawing's strokes are 0.03 of the canvas wide: the measuring brush must be wider so that
    // tracing a stroke covers it, and the visible melt at least as wide as the stroke.
    EXPECT_GT(config->ProgressBrushSize(), 0.03f);
    EXPECT_GE(config->DrawBrushSize(), 0.03f);
    // Coverage at the pass threshold is not passing yet and earns no star; any passing coverage
    // (strictly above it) earns one; completing automatically gives every star.
    const float pass = config->MinProgressToPassLevel();
    EXPECT_EQ(config->GetCollectedStars(pass), 0);
    // nextafter gives the very next float above the pass threshold. No star at pass and one star a
    // single step higher means that exactly one star threshold equals the pass threshold to the
    // last bit, so in the shipped asset the two have to be changed together.
    EXPECT_EQ(config->GetCollectedStars(std::nextafter(pass, 1.0f)), 1);
    EXPECT_EQ(config->GetCollectedStars(config->ProgressToAutoCompleteLevel()), 3);
}

TEST_F(ConfigTest, StarsCountThresholdsStrictlyBelowTheCoverage) {
    const Config& config = LoadConfig(WithBrushes(R"("progressForStar": [0.6, 0.8, 0.95])"));
    struct Case { float progress; int stars; };
    // A star counts when its threshold is strictly below the coverage: at 0.8 only 0.6 is below,
    // giving 1, and at 0.81 both 0.6 and 0.8 are, giving 2. The exact hits need the asset's
    // decimal numbers to round to the same floats as the literals here.
    for (Case c : {Case{0.0f, 0}, Case{0.6f, 0}, Case{0.61f, 1}, Case{0.8f, 1}, Case{0.81f, 2},
                   Case{0.95f, 2}, Case{0.96f, 3}, Case{1.0f, 3}, Case{-1.0f, 0}}) {
        EXPECT_EQ(config.GetCollectedStars(c.progress), c.stars) << c.progress;
    }
}

TEST_F(ConfigTest, NoThresholdsGiveNoStars) {
    // Only the brush sizes are written, because the asset would be refused without them. The list
    // of star thresholds stays empty, so even full coverage counts none.
    const Config& config = LoadConfig(WithBrushes(""));
    EXPECT_EQ(config.GetCollectedStars(0.0f), 0);
    EXPECT_EQ(config.GetCollectedStars(1.0f), 0);
    // Fields absent from the asset keep a new asset's defaults.
    EXPECT_EQ(config.MinProgressToPassLevel(), 0.6f);
    EXPECT_EQ(config.ProgressToAutoCompleteLevel(), 0.99f);
    EXPECT_EQ(config.StartPeingDelay(), 0.0f);
}

TEST_F(ConfigTest, EveryFieldIsReadFromTheAsset) {
    // The numbers differ from each other and from the defaults, so a field left unread or read
    // into the wrong member shows up. The brush sizes are spelled out because WithBrushes would
    // fix them at 0.05 and 0.06.
    const Config& config = LoadConfig(R"({"crosshairVerticalOffset": 1.25, "startPeingDelay": 1.0,
        "minProgressToPassLevel": 0.5, "progressToAutoCompleteLevel": 0.9, "drawBrushSize": 0.04,
        "progressBrushSize": 0.07, "progressForStar": [0.7]})");
    EXPECT_EQ(config.CrosshairVerticalOffset(), 1.25f);
    EXPECT_EQ(config.StartPeingDelay(), 1.0f);
    EXPECT_EQ(config.MinProgressToPassLevel(), 0.5f);
    EXPECT_EQ(config.ProgressToAutoCompleteLevel(), 0.9f);
    EXPECT_EQ(config.DrawBrushSize(), 0.04f);
    EXPECT_EQ(config.ProgressBrushSize(), 0.07f);
    EXPECT_EQ(config.GetCollectedStars(0.71f), 1);
}

TEST_F(ConfigTest, FieldsArePrivateWithTheirEditorRanges) {
    // This looks only at the registered type, so no asset has to be written or loaded.
    const runtime::TypeInfo* type = runtime::TypeRegistry::Instance().Find("Snowpaint.Configuration.Config");
    ASSERT_NE(type, nullptr);
    struct Case { const char* field; float low; float high; };
    for (Case c : {Case{"minProgressToPassLevel", 0.0f, 0.999f}, Case{"progressToAutoCompleteLevel", 0.0f, 0.999f},
                   Case{"drawBrushSize", 0.001f, 0.3f}, Case{"progressBrushSize", 0.001f, 0.6f}}) {
        // The lookup asks for all members because the fields are private.
        const runtime::FieldInfo* field = type->FindField(c.field, runtime::Members::All);
        ASSERT_NE(field, nullptr) << c.field;
        EXPECT_FALSE(field->IsPublic());
        const runtime::AttributeInfo* range = field->FindAttribute("Range");
        ASSERT_NE(range, nullptr) << c.field;
        EXPECT_EQ(range->Arguments()[0].To<float>(), c.low);
        EXPECT_EQ(range->Arguments()[1].To<float>(), c.high);
    }
    // A field without an editor range is not free of limits: loading still bounds these three, as
    // UnplayableValuesAreRefusedNamingTheField shows with a delay of 10.5.
    for (const char* unranged : {"crosshairVerticalOffset", "startPeingDelay", "progressForStar"}) {
        const runtime::FieldInfo* field = type->FindField(unranged, runtime::Members::All);
        ASSERT_NE(field, nullptr) << unranged;
        EXPECT_FALSE(field->HasAttribute("Range")) << unranged;
    }
    EXPECT_EQ(type->FindField("progressForStar", runtime::Members::All)->FieldType()->FullName(), "float[]");
}

TEST_F(ConfigTest, AMissingAssetIsAnErrorNamingTheFileAndKeepsTheLoadedOne) {
    // A good asset has to be loaded first, so that there is an instance whose survival can be
    // checked after the failure. The address is kept for that comparison.
    const Config* loaded = &LoadConfig(WithBrushes(R"("progressForStar": [0.5])"));
    std::filesystem::remove(assets / "Resources/Config.json");
    // Capturing starts after the successful load, so the error found below comes from the failed
    // Init.
    engine::ScopedLogCapture log;
    try {
        Config::Init();
        FAIL() << "a missing Config must not load";
    } catch (const runtime::IOError& error) {
        // The message must carry both the quoted resource name and the full path, so that a reader
        // can tell which asset was wanted and where it was looked for.
        const std::string message = error.what();
        EXPECT_NE(message.find("\"Config\""), std::string::npos) << message;
        EXPECT_NE(message.find((assets / "Resources" / "Config.json").string()), std::string::npos) << message;
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Config.json"));
    EXPECT_EQ(Config::Instance(), loaded);
    // The same address alone would not show that the contents were left alone; the threshold of
    // 0.5 still gives one star at 0.6.
    EXPECT_EQ(Config::Instance()->GetCollectedStars(0.6f), 1);
}

TEST_F(ConfigTest, ValuesOutsideTheirRangeAreRefusedNamingTheField) {
    struct Case { std::string fields; const char* field; };
    // The cases lie just outside a bound where they can: 0.61 against 0.6, 1.0 against 0.999.
    // Where the brush sizes are the subject the fields object is written out, since WithBrushes
    // would add valid ones.
    for (Case c : {Case{WithBrushes(R"("minProgressToPassLevel": -0.01)"), "minProgressToPassLevel"},
                   Case{WithBrushes(R"("progressToAutoCompleteLevel": 1.0)"), "progressToAutoCompleteLevel"},
                   Case{R"({"progressBrushSize": 0.06})", "drawBrushSize"},  // absent: 0, below 0.001
                   Case{R"({"drawBrushSize": 0.05, "progressBrushSize": 0.61})", "progressBrushSize"},
                   Case{R"({"drawBrushSize": -0.05, "progressBrushSize": 0.06})", "drawBrushSize"},
                   Case{R"({"drawBrushSize": 0.05, "progressBrushSize": 0})", "progressBrushSize"}}) {
        // Each case overwrites the same file, so Init has to read it afresh each time.
        WriteConfig(c.fields);
        engine::ScopedLogCapture log;
        try {
            Config::Init();
            // ADD_FAILURE records the failure and goes on, so one wrongly accepted case does not
            // hide the rest. An exception of another type is not caught here and fails the test.
            ADD_FAILURE() << "accepted " << c.fields;
        } catch (const runtime::FormatError& error) {
            EXPECT_NE(std::string(error.what()).find(c.field), std::string::npos) << error.what();
        }
    }
    // The bounds themselves are allowed.
    const Config& config = LoadConfig(R"({"minProgressToPassLevel": 0, "progressToAutoCompleteLevel": 0.999,
        "drawBrushSize": 0.3, "progressBrushSize": 0.001})");
    EXPECT_EQ(config.ProgressToAutoCompleteLevel(), 0.999f);
    EXPECT_EQ(config.DrawBrushSize(), 0.3f);
}

// Values the editor leaves open, and thresholds that only make sense together: each refused
// with the field named, like a value outside an editor range.
TEST_F(ConfigTest, UnplayableValuesAreRefusedNamingTheField) {
    struct Case { std::string members; const char* field; };
    // The delay may run from 0 to 10, the offset from -10 to 10 and star thresholds from 0 to 1
    // without falling. For a falling list the error names the first entry smaller than the one
    // before it: 0.7, 0.9, 0.8 blames index 2, while 0.95, 0.6, 0.8 blames index 1. When pass and
    // auto-complete contradict each other, the auto-complete field is named.
    const std::vector<Case> refused = {
        {R"("startPeingDelay": -1)", "startPeingDelay"},
        {R"("startPeingDelay": 1e30)", "startPeingDelay"},
        {R"("startPeingDelay": 10.5)", "startPeingDelay"},
        {R"("crosshairVerticalOffset": 1e9)", "crosshairVerticalOffset"},
        {R"("crosshairVerticalOffset": -10.5)", "crosshairVerticalOffset"},
        {R"("minProgressToPassLevel": 0.8, "progressToAutoCompleteLevel": 0.7)", "progressToAutoCompleteLevel"},
        {R"("progressToAutoCompleteLevel": 0.5)", "progressToAutoCompleteLevel"},  // below the default pass 0.6
        {R"("progressForStar": [0.7, 1.5])", "progressForStar[1]"},
        {R"("progressForStar": [-0.1, 0.5])", "progressForStar[0]"},
        {R"("progressForStar": [0.7, 0.9, 0.8])", "progressForStar[2]"},
        {R"("progressForStar": [0.95, 0.6, 0.8])", "progressForStar[1]"},
    };
    // Loaded once before the loop; each refused case must leave this very instance in place.
    const Config* loaded = &LoadConfig(WithBrushes(R"("progressForStar": [0.5])"));
    for (const Case& c : refused) {
        WriteConfig(WithBrushes(c.members));
        engine::ScopedLogCapture log;
        try {
            Config::Init();
            ADD_FAILURE() << "accepted " << c.members;
        } catch (const runtime::FormatError& error) {
            const std::string message = error.what();
            // Searching for the name followed by " is " pins the whole name, index included, as
            // the subject of the message, so a passing mention of the field is not enough.
            EXPECT_NE(message.find(std::string(c.field) + " is "), std::string::npos) << message;
            EXPECT_NE(message.find("Config.json"), std::string::npos) << message;
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.field)) << c.members;
        }
        EXPECT_EQ(Config::Instance(), loaded) << "a refused asset leaves the loaded one";
    }

    // The edges of the sanity bounds, equal thresholds and a first star at or below the pass
    // threshold are fine.
    for (const char* members : {R"("startPeingDelay": 0, "crosshairVerticalOffset": -10)",
                                R"("startPeingDelay": 10, "crosshairVerticalOffset": 10)",
                                R"("minProgressToPassLevel": 0.9, "progressToAutoCompleteLevel": 0.9)",
                                R"("progressForStar": [0, 0.6, 0.6, 1])",
                                R"("minProgressToPassLevel": 0.6, "progressForStar": [0.55, 0.75, 0.9])"}) {
        // These go through Init alone, as being accepted is all that matters here. The list 0,
        // 0.6, 0.6, 1 touches both ends of the allowed range and repeats a value, so the order
        // check must allow equal neighbours.
        WriteConfig(WithBrushes(members));
        EXPECT_NO_THROW(Config::Init()) << members;
    }
}

TEST_F(ConfigTest, ADamagedAssetIsAFormatError) {
    // Three kinds of damage: a missing value that breaks the JSON syntax, a type name that is not
    // Config's, and text where a list of numbers belongs. They raise FormatError, whereas a
    // missing file raises IOError, so callers can tell the two apart.
    for (const char* text : {R"({"type": "Snowpaint.Configuration.Config", "fields": {"drawBrushSize": }})",
                             R"({"type": "Snowpaint.Configuration.Other", "fields": {}})",
                             R"({"type": "Snowpaint.Configuration.Config", "fields": {"progressForStar": "0.5"}})"}) {
        // The whole text is written directly, because WriteConfig would wrap it in an outer object
        // with the correct type name.
        enginetest::WriteFile(assets / "Resources/Config.json", text);
        engine::ScopedLogCapture log;
        EXPECT_THROW(Config::Init(), runtime::FormatError) << text;
    }
}

}  // namespace
