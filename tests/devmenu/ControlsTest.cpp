// The seven controls built from their templates, driven through the real pointer path.
#include <string>
#include <vector>

#include "devmenu/DevCanvasTemplate.h"
#include "engine/ui/UiFixture.h"
#include "runtime/Culture.h"
#include "runtime/Errors.h"

namespace devmenutest {
namespace {

using namespace DevMenu;
using engine::Vector2;

// Each test gets its own 1280 x 720 world with an event system and a list object under a canvas.
// Controls are made under that list, and taps reach them through the event system, so a test calls
// Init, then Step, and only then taps.
class ControlsTest : public engine::testing::UiFixture {
protected:
    // The base SetUp runs first because the world, event system and canvas are built on it. The
    // list's anchors run from 0 to 1 on both axes, so it spans the canvas.
    void SetUp() override {
        UiFixture::SetUp();
        StartWorld(1280, 720);
        MakeEventSystem();
        canvas = MakeCanvas("Canvas");
        list = MakeRect("List", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    }

    // Places a control row as a 800 x height rectangle with its top at y = 600 pixels.
    template <class T>
    T* Place(T* control) {
        // With both anchors on the parent's lower-left corner, the size delta is the size itself.
        // The pivot {0, 1} is the row's top-left corner, so the row covers x = 100 to 900 and
        // grows down from y = 600, keeping the height its template gave it.
        auto* rect = RectOf(control->Owner());
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 1});
        rect->SetSizeDelta({800, rect->SizeDelta().y});
        rect->SetAnchoredPosition({100, 600});
        return control;
    }

    // The centre of an object's rectangle on screen.
    static Vector2 Centre(const engine::Component* part) {
        // Read at the moment of the call, so the control must already be placed and stepped.
        return RectOf(part->Owner())->WorldRect().Center();
    }

    engine::SceneObject* canvas = nullptr;
    engine::SceneObject* list = nullptr;
};

TEST_F(ControlsTest, ButtonShowsItsTextsAndCallsOncePerClick) {
    UIButtonWidget* control = Place(DevCanvasTemplate::MakeButtonWidget(list->transform()));
    int clicks = 0;
    // The callback holds a reference to the local counter, which therefore has to outlive both
    // taps.
    control->Init("Reset", "GO", [&clicks] { ++clicks; });
    Step();
    auto* button = control->Owner()->FindChild("Button");
    Tap(RectOf(button)->WorldRect().Center());
    Tap(RectOf(button)->WorldRect().Center());
    // Exactly two for two taps: a callback registered twice, or one run on press and again on
    // release, would give four.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(control->Owner()->FindChild("Label")->GetComponent<engine::Text>()->GetText(), "Reset");
    EXPECT_EQ(button->FindChild("Text")->GetComponent<engine::Text>()->GetText(), "GO");
}

// Presses of the switch's arrows and what each press shows and reports.
TEST_F(ControlsTest, SwitchCyclesBothWaysAndReportsTheItemsText) {
    UISwitchWidget* control = Place(DevCanvasTemplate::MakeSwitchWidget(list->transform()));
    std::vector<std::string> reported;
    control->Init("Mode", {"A", "B", "C"}, 0, [&reported](const std::string& item) { reported.push_back(item); });
    Step();
    EXPECT_EQ(control->SelectedText()->GetText(), "A");
    // Showing the first item is not a change, so Init must not call back.
    EXPECT_TRUE(reported.empty());
    struct Press {
        bool left;
        const char* shown;
    };
    // Traced from index 0 of three items: left wraps to 2 (C), left gives 1 (B), right gives 2
    // (C), right wraps to 0 (A), right gives 1 (B). Both ends are crossed once.
    const Press presses[] = {{true, "C"}, {true, "B"}, {false, "C"}, {false, "A"}, {false, "B"}};
    std::vector<std::string> expected;
    for (const Press& press : presses) {
        Tap(Centre(press.left ? control->LeftButton() : control->RightButton()));
        EXPECT_EQ(control->SelectedText()->GetText(), press.shown);
        expected.push_back(press.shown);
    }
    EXPECT_EQ(reported, expected);
}

TEST_F(ControlsTest, SwitchRefusesAnEmptyListOrAnIndexOutsideIt) {
    UISwitchWidget* control = DevCanvasTemplate::MakeSwitchWidget(list->transform());
    // An empty list has no valid index, so even index 0 is refused.
    EXPECT_THROW(control->Init("Mode", {}, 0, nullptr), runtime::ArgumentError);
    // With one item only index 0 is valid; 1 and -1 are the nearest values outside on either side.
    EXPECT_THROW(control->Init("Mode", {"A"}, 1, nullptr), runtime::ArgumentOutOfRangeError);
    EXPECT_THROW(control->Init("Mode", {"A"}, -1, nullptr), runtime::ArgumentOutOfRangeError);
}

TEST_F(ControlsTest, TumblerShowsOnOffAndReportsEachFlip) {
    UITumblerWidget* control = Place(DevCanvasTemplate::MakeTumblerWidget(list->transform()));
    std::vector<bool> reported;
    control->Init("Sound", false, [&reported](bool on) { reported.push_back(on); });
    Step();
    EXPECT_EQ(control->StateText()->GetText(), "OFF");
    Tap(Centre(control->GetButton()));
    EXPECT_EQ(control->StateText()->GetText(), "ON");
    Tap(Centre(control->GetButton()));
    EXPECT_EQ(control->StateText()->GetText(), "OFF");
    // One entry per tap, carrying the new state; the initial OFF is missing because Init reports
    // nothing.
    EXPECT_EQ(reported, (std::vector<bool>{true, false}));
}

TEST_F(ControlsTest, SliderClampsItsFirstValueSilentlyThenReportsMoves) {
    UISliderWidget* control = Place(DevCanvasTemplate::MakeSliderWidget(list->transform()));
    std::vector<float> reported;
    // The first value 2.0 lies above the maximum 1.0, so both the slider and its text must show
    // 1.0, without a report.
    control->Init("Speed", 2.0f, 0.0f, 1.0f, [&reported](float v) { reported.push_back(v); });
    Step();
    EXPECT_EQ(control->GetSlider()->Value(), 1.0f);
    EXPECT_EQ(control->ValueText()->GetText(), "1.0");
    EXPECT_EQ(control->Owner()->FindChild("Min")->GetComponent<engine::Text>()->GetText(), "0.0");
    EXPECT_TRUE(reported.empty());
    // Press at a quarter of the track and drag to the middle.
    const engine::Rect track = RectOf(control->GetSlider()->Owner())->WorldRect();
    const float y = track.Center().y;
    // On a range of 0 to 1, a quarter of the track's width means 0.25 and half means 0.5. The
    // press alone already moves the value.
    Press({track.x + track.width * 0.25f, y});
    MoveTo({track.x + track.width * 0.5f, y});
    Release({track.x + track.width * 0.5f, y});
    // How many reports a drag makes is left open, so only the first and last are checked. The
    // assertion also keeps front() and back() off an empty vector.
    ASSERT_GE(reported.size(), 2u);
    EXPECT_NEAR(reported.front(), 0.25f, 0.01f);
    EXPECT_NEAR(reported.back(), 0.5f, 0.01f);
    EXPECT_EQ(control->ValueText()->GetText(), "0.5");
}

TEST_F(ControlsTest, SliderNumbersUseTheDevicesDecimalSeparator) {
    runtime::Culture comma;
    comma.name = "de-DE";
    comma.decimalSeparator = ",";
    comma.groupSeparator = ".";
    // This has to be a named local: a temporary would be destroyed at the end of its statement,
    // before the numbers are formatted.
    runtime::ScopedCulture german(comma);
    // 0.25 is exact in binary, so one decimal is a true tie: it rounds away from zero to 0,3,
    // where rounding half to even would give 0,2. A whole number keeps its one decimal, as -3,0
    // shows.
    EXPECT_EQ(UISliderWidget::FormatNumber(0.25f), "0,3");
    EXPECT_EQ(UISliderWidget::FormatNumber(-3.0f), "-3,0");
}

TEST_F(ControlsTest, InputReportsTheTypedTextEmptyIncludedOnEverySet) {
    UIInputWidget* control = Place(DevCanvasTemplate::MakeInputWidget(list->transform()));
    std::vector<std::string> reported;
    control->Init("Name", [&reported](const std::string& text) { reported.push_back(text); });
    Step();
    // Pressed before anything is typed, so the first report is the empty text.
    Tap(Centre(control->SetButton()));
    Tap(Centre(control->Field()));
    // The field has to be tapped before this, as typed text goes to the focused field.
    StepWith([](engine::InputFeed& feed) { feed.Text("snow 1"); });
    Tap(Centre(control->SetButton()));
    // A second press without typing reports the same text again: the field is not cleared, and
    // repeats are not filtered out.
    Tap(Centre(control->SetButton()));
    EXPECT_EQ(reported, (std::vector<std::string>{"", "snow 1", "snow 1"}));
}

TEST_F(ControlsTest, ColourShowsTheFirstColourSilentlyThenReportsPicks) {
    UIColorWidget* control = Place(DevCanvasTemplate::MakeColorWidget(list->transform()));
    std::vector<engine::Color> reported;
    control->Init("Tint", engine::Color(1, 0, 0, 1), [&reported](engine::Color c) { reported.push_back(c); });
    Step();
    EXPECT_EQ(control->Picker()->CurrentColor(), engine::Color(1, 0, 0, 1));
    EXPECT_TRUE(reported.empty());
    // The lower-right corner of the square is full saturation, low value.
    const engine::Rect square = control->Picker()->SaturationValueRect();
    // Two pixels inside the right edge, so saturation is almost 1, and halfway up, so value is
    // about 0.5. With the hue still red from Init, that gives roughly (0.5, 0, 0), hence the
    // expected r and g below.
    Tap({square.x + square.width - 2.0f, square.y + square.height * 0.5f});
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], control->Picker()->CurrentColor());
    EXPECT_NEAR(reported[0].r, 0.5f, 0.05f);
    EXPECT_NEAR(reported[0].g, 0.0f, 0.02f);
}

TEST_F(ControlsTest, SeparatorShowsItsHeading) {
    // Neither placed nor stepped: the heading is readable as soon as Init returns.
    UISeparatorWidget* control = DevCanvasTemplate::MakeSeparatorWidget(list->transform());
    control->Init("Game settings");
    EXPECT_EQ(control->Label()->GetText(), "Game settings");
}

}  // namespace
}  // namespace devmenutest
