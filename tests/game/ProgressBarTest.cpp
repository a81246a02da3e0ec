// The progress bar widget: clamping, the fill's anchor, the label's forms, the fill image.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/SceneObject.h"
#include "game/ui/ProgressBar.h"
#include "runtime/Culture.h"
#include "runtime/Errors.h"

namespace gametest {
namespace {

using HcUiSystem::ProgressBar;

// Builds a small bar hierarchy in a headless run, drives it through SetProgress and the range
// accessors, and checks what reaches the fill's anchor, the label and the image. Make fills in the
// object references and anchor limits, so a test sets only the options it is about. It also stores
// the newest fill, image and label in the fixture. After a second Make, the checks therefore read
// the second bar's parts, not the first's.
class ProgressBarTest : public ::testing::Test {
protected:
    // A bar with a fill (anchors 0.1 .. 0.9), a label and a fill image.
    ProgressBar* Make(ProgressBar::Settings settings, bool withLabel = true) {
        engine::SceneObject* root = engine::SceneObject::CreateWith<engine::RectTransform>("Bar");
        engine::SceneObject* fill = engine::SceneObject::CreateWith<engine::RectTransform>("Fill", root->transform());
        fillRect = static_cast<engine::RectTransform*>(fill->transform());
        // The top anchor of 0.75 is an arbitrary height that lets a test notice if the bar
        // overwrites y while moving x.
        fillRect->SetAnchors({0, 0}, {0.5f, 0.75f});
        image = fill->AddComponent<engine::Image>();
        settings.fillTransform = fillRect;
        settings.fillImage = image;
        settings.minAnchor = 0.1f;
        settings.maxAnchor = 0.9f;
        if (withLabel) {
            label = engine::SceneObject::CreateWith<engine::RectTransform>("Label", root->transform())->AddComponent<engine::Text>();
            settings.progressValueLabel = label;
        }
        return root->AddComponent<ProgressBar>(settings);
    }

    // As a fixture member it is constructed before the test body runs, so it exists before Make
    // creates scene objects.
    engine::HeadlessRunner runner;
    engine::RectTransform* fillRect = nullptr;
    engine::Image* image = nullptr;
    engine::Text* label = nullptr;
};

TEST_F(ProgressBarTest, ProgressIsClampedAndMovesOnlyTheFillsRightAnchor) {
    ProgressBar* bar = Make({});
    bar->SetProgress(1.5f);
    EXPECT_EQ(bar->Progress(), 1.0f);
    EXPECT_FLOAT_EQ(fillRect->AnchorMax().x, 0.9f);
    EXPECT_FLOAT_EQ(fillRect->AnchorMax().y, 0.75f);
    bar->SetProgress(-1.0f);
    EXPECT_EQ(bar->Progress(), 0.0f);
    EXPECT_FLOAT_EQ(fillRect->AnchorMax().x, 0.1f);
    // Halfway between the anchor limits: 0.1 + 0.5 * (0.9 - 0.1) = 0.5.
    bar->SetProgress(0.5f);
    EXPECT_FLOAT_EQ(fillRect->AnchorMax().x, 0.5f);
}

// Label settings, progress and the text shown.
TEST_F(ProgressBarTest, LabelShowsTheMappedValueInEachForm) {
    struct Case {
        bool whole;
        const char* pattern;
        float min, max, progress;
        const char* shown;
    };
    // Whole values drop the fraction towards zero: 99.6 shows 99, and -10 + 0.55 * 10 = -4.5 shows
    // -4, where flooring would give -5. An empty pattern with a fractional value selects the
    // general form, which shows a third of 100 with seven significant digits.
    const Case cases[] = {
        {true, "", 0, 100, 0.996f, "99"},       {true, "", -10, 0, 0.55f, "-4"},
        {false, "0.0", 0, 100, 0.5f, "50.0"},   {false, "", 0, 100, 1.0f / 3.0f, "33.33334"},
        {false, "", 0, 1, 0.25f, "0.25"},       {false, "#0.##", 0, 10, 0.1234f, "1.23"},
        {false, "0", 0, 100, 0.004f, "0"},
    };
    for (const Case& c : cases) {
        ProgressBar::Settings settings;
        settings.isWholeProgressValue = c.whole;
        settings.progressValueFloatFormat = c.pattern;
        settings.minProgressValue = c.min;
        settings.maxProgressValue = c.max;
        ProgressBar* bar = Make(settings);
        bar->SetProgress(c.progress);
        EXPECT_EQ(label->GetText(), c.shown) << c.pattern << " " << c.progress;
    }
}

TEST_F(ProgressBarTest, PatternUsesTheLanguageAndTheGeneralFormDoesNot) {
    runtime::Culture comma;
    comma.name = "de-DE";
    comma.decimalSeparator = ",";
    comma.groupSeparator = ".";
    // Lives to the end of the test, so both bars below write their labels under the comma culture.
    runtime::ScopedCulture german(comma);
    ProgressBar::Settings patterned;
    patterned.progressValueFloatFormat = "0.0";
    Make(patterned)->SetProgress(0.5f);
    EXPECT_EQ(label->GetText(), "50,0");
    // No pattern here: 0.255 of the default 0 to 100 range is 25.5, written with a point despite
    // the culture.
    Make({})->SetProgress(0.255f);
    EXPECT_EQ(label->GetText(), "25.5");
}

TEST_F(ProgressBarTest, FillImageCanVanishAtZero) {
    ProgressBar::Settings settings;
    settings.shouldDisableFillOnZeroProgress = true;
    ProgressBar* bar = Make(settings);
    bar->SetProgress(0.0f);
    EXPECT_FALSE(image->Enabled());
    bar->SetProgress(0.01f);
    EXPECT_TRUE(image->Enabled());
    // This bar has its own image, enabled from the start, and leaves the option at its default.
    ProgressBar* plain = Make({});
    plain->SetProgress(0.0f);
    EXPECT_TRUE(image->Enabled());
}

TEST_F(ProgressBarTest, RangeNeedsALabelAndChangesNothingWithoutOne) {
    ProgressBar* bar = Make({}, false);
    bar->SetProgress(0.5f);
    // Caught by hand because EXPECT_THROW checks only the type, not the message. FAIL ends the
    // test if the getter returns.
    try {
        (void)bar->MinProgressValue();
        FAIL();
    } catch (const runtime::InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "Can't get min progress value without value label");
    }
    EXPECT_THROW(bar->SetMinProgressValue(3), runtime::InvalidOperationError);
    EXPECT_THROW((void)bar->MaxProgressValue(), runtime::InvalidOperationError);
    EXPECT_THROW(bar->SetMaxProgressValue(3), runtime::InvalidOperationError);
    // The fill still stands where progress 0.5 put it, so the rejected setters moved nothing.
    EXPECT_FLOAT_EQ(fillRect->AnchorMax().x, 0.5f);
    ProgressBar* labelled = Make({});
    // The maximum is set before the progress, so the label maps 0.5 onto 0 to 10 and shows 5.
    labelled->SetMaxProgressValue(10.0f);
    labelled->SetProgress(0.5f);
    EXPECT_EQ(label->GetText(), "5");
    EXPECT_EQ(labelled->MaxProgressValue(), 10.0f);
}

}  // namespace
}  // namespace gametest
