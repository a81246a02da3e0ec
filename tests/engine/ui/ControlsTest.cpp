// Sliders, toggles, input fields and the colour picker, driven by scripted input.
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine::testing {
namespace {

// Builds live controls on a canvas, feeds them pointer and key input, and checks the value, the
// callbacks and the visuals that follow. SetUp runs the base fixture first, then starts the world,
// then creates the event system and the canvas that the builders below use as parent. The tests
// attach lambdas that record what a control reports and compare the whole list, so a missing,
// extra or reordered report fails. Pointer positions are screen coordinates chosen against the
// 1280 x 720 world.
class ControlsTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        StartWorld(1280, 720);
        MakeEventSystem();
        canvas = MakeCanvas("Canvas");
    }

    // A slider 400 wide at x 100..500, y 280..320, with a fill area and fill.
    Slider* MakeSlider() {
        // Both anchors sit in the canvas's lower left corner, so {300, 300} is the slider's
        // centre: 300 - 200 = 100 and 300 + 200 = 500.
        SceneObject* object = MakeRect("Slider", canvas, {0, 0}, {0, 0}, {300, 300}, {400, 40});
        object->AddComponent<Image>();
        SceneObject* area = MakeRect("Fill Area", object, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        // Both x anchors start at 0, so the fill has no width of its own. The slider widens it by
        // moving the max x anchor, which reads directly as the filled share because the area spans
        // the whole slider.
        SceneObject* fill = MakeRect("Fill", area, {0, 0}, {0, 1}, {0, 0}, {0, 0});
        fill->AddComponent<Image>();
        Slider* slider = object->AddComponent<Slider>();
        slider->SetFillRect(RectOf(fill));
        return slider;
    }

    SceneObject* canvas = nullptr;
};

TEST_F(ControlsTest, SliderValueIsClampedIntoItsRange) {
    struct Case {
        float min, max, value;
        bool whole;
        float expected;
    };
    const Case cases[] = {
        {0, 1, 2, false, 1},       {0, 1, -3, false, 0},    {0, 1, 0.25f, false, 0.25f},
        {-5, 5, 2.6f, true, 3},    {10, 20, 0, false, 10},  {0, 10, 9.6f, true, 10},
    };
    for (const Case& c : cases) {
        // Every case gets a fresh slider, so no range or value carries over. The sliders pile up
        // in one place, which is harmless without pointer input.
        Slider* slider = MakeSlider();
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetWholeNumbers(c.whole);
        // The value is set last so that it meets the final range and rounding: 2.6 in whole
        // numbers becomes 3, and 0 in 10..20 is lifted to 10.
        slider->SetValue(c.value);
        EXPECT_FLOAT_EQ(slider->Value(), c.expected) << c.min << ".." << c.max << " set " << c.value;
    }
}

TEST_F(ControlsTest, SliderNotifiesOnlyRealChangesAndClampsWhenTheRangeMoves) {
    Slider* slider = MakeSlider();
    // Set before the handler is attached, so the move to 0.5 is not recorded.
    slider->SetValue(0.5f);
    std::vector<float> reported;
    slider->onValueChanged += [&](float v) { reported.push_back(v); };
    slider->SetValue(0.5f);          // same value
    slider->SetValue(3.0f);          // clamps to 1
    slider->SetValue(7.0f);          // still 1: no change
    slider->SetMaxValue(0.8f);       // the value follows the shrinking range
    slider->SetValueWithoutNotify(0.1f);
    // Only two steps change the value audibly: 0.5 to 1, then 1 to 0.8 when the maximum drops. The
    // later move to 0.1 is silent but still takes effect.
    EXPECT_EQ(reported, std::vector<float>({1.0f, 0.8f}));
    EXPECT_FLOAT_EQ(slider->Value(), 0.1f);
}

TEST_F(ControlsTest, SliderFollowsThePointerAndMovesItsFill) {
    Slider* slider = MakeSlider();
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    // (200 - 100) / 400 = 0.25 of the range 0..10, hence 2.5.
    Press({200, 300});                // a quarter of the way
    EXPECT_NEAR(slider->Value(), 2.5f, 0.01f);
    MoveTo({400, 300});
    // (450 - 100) / 400 = 0.875, hence 8.75. The small change in y has no influence on a
    // horizontal slider.
    MoveTo({450, 305});
    EXPECT_NEAR(slider->Value(), 8.75f, 0.01f);
    MoveTo({900, 300});               // past the end
    Release({900, 300});
    EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
    EXPECT_FLOAT_EQ(slider->FillRect()->AnchorMax().x, 1.0f);
    // A value set from code moves the fill just as a drag does: 4 / 10 = 0.4 of the 400 wide area
    // is 160.
    slider->SetValue(4);
    EXPECT_FLOAT_EQ(slider->FillRect()->AnchorMax().x, 0.4f);
    EXPECT_NEAR(slider->FillRect()->WorldRect().width, 160.0f, 0.01f);
}

// Menu widgets are copies of templates: a copy's references point into the copy.
TEST_F(ControlsTest, CopiedSliderDrivesItsOwnFill) {
    Slider* original = MakeSlider();
    // Copies the slider's object with its children, so the fill area and fill exist twice from
    // here on.
    SceneObject* copy = Object::Instantiate(original->Owner(), canvas->transform());
    Slider* slider = copy->GetComponent<Slider>();
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(slider->FillRect(), nullptr);
    // The fill reference must have been redirected into the copied hierarchy, not merely be
    // non-null.
    EXPECT_TRUE(slider->FillRect()->Owner()->IsChildOf(copy));
    EXPECT_NE(slider->TargetGraphic(), original->TargetGraphic());
    slider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(slider->FillRect()->AnchorMax().x, 0.5f);
    // If both sliders shared one fill, the 0.5 set on the copy would show up here.
    EXPECT_FLOAT_EQ(original->FillRect()->AnchorMax().x, 0.0f);
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndReportsEachChange) {
    SceneObject* object = MakeRect("Toggle", canvas, {0, 0}, {0, 0}, {300, 300}, {40, 40});
    object->AddComponent<Image>();
    SceneObject* mark = MakeRect("Check", object, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Image* check = mark->AddComponent<Image>();
    // The mark covers the whole toggle, so it is left out of raycasts and the pointer meets the
    // toggle's own image.
    check->SetRaycastTarget(false);
    Toggle* toggle = object->AddComponent<Toggle>();
    toggle->SetCheckmark(check);
    // Puts the toggle into a known off state, which also hides the mark, before anything is
    // recorded.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check->Enabled());
    std::vector<bool> reported;
    toggle->onValueChanged += [&](bool on) { reported.push_back(on); };
    Tap({300, 300});
    Tap({300, 300});
    EXPECT_EQ(reported, std::vector<bool>({true, false}));
    EXPECT_FALSE(check->Enabled());
}

class InputFieldTest : public ControlsTest {
protected:
    // The field spans x 150..450 and y 275..325, so a tap at {300, 300} hits it. Both handlers
    // write to the fixture's shared lists, so several fields in one test would mix their reports.
    InputField* MakeField(InputField::ContentType type) {
        SceneObject* object = MakeRect("Input", canvas, {0, 0}, {0, 0}, {300, 300}, {300, 50});
        object->AddComponent<Image>();
        SceneObject* label = MakeRect("Text", object, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        Text* text = label->AddComponent<Text>();
        text->SetRaycastTarget(false);
        InputField* field = object->AddComponent<InputField>();
        field->SetTextComponent(text);
        field->SetContentType(type);
        field->onValueChanged += [this](const std::string& t) { changes.push_back(t); };
        field->onEndEdit += [this](const std::string& t) { ends.push_back(t); };
        return field;
    }
    // The whole string arrives in one input step, which is why typing "snow" yields one change
    // report and not four.
    void Type(const std::string& text) { StepWith([text](InputFeed& f) { f.Text(text); }); }
    // Down and up go into the same step, so no key is still held when the next one runs.
    void Key(KeyCode key) {
        StepWith([key](InputFeed& f) {
            f.KeyDown(key);
            f.KeyUp(key);
        });
    }
    std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, ClickFocusesThenTypingBackspaceAndEnterEdit) {
    InputField* field = MakeField(InputField::ContentType::Standard);
    Type("ignored");                 // not focused yet
    EXPECT_EQ(field->GetText(), "");
    Tap({300, 300});
    EXPECT_TRUE(field->IsFocused());
    Type("snow");
    Type("é");
    // é takes two bytes in UTF-8. Backspace must remove the whole character, which the report of
    // plain "snow" confirms.
    Key(KeyCode::Backspace);
    // Moves the caret from behind the w to in front of it, so the X lands between o and w.
    Key(KeyCode::LeftArrow);
    Type("X");
    EXPECT_EQ(field->GetText(), "snoXw");
    EXPECT_EQ(field->TextComponent()->GetText(), "snoXw");
    Key(KeyCode::Enter);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, std::vector<std::string>({"snoXw"}));
    // Text typed without focus and the arrow key leave no entry, since neither changes the text.
    EXPECT_EQ(changes, std::vector<std::string>({"snow", "snowé", "snow", "snoXw"}));
    Type("more");
    EXPECT_EQ(field->GetText(), "snoXw");
}

TEST_F(InputFieldTest, ClickingElsewhereEndsTheEdit) {
    InputField* field = MakeField(InputField::ContentType::Standard);
    Tap({300, 300});
    Type("a");
    // Far outside the field, so the tap takes the focus away, and the end of the edit reports the
    // text typed so far.
    Tap({1000, 600});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, std::vector<std::string>({"a"}));
}

TEST_F(InputFieldTest, ContentTypesFilterWhatIsTyped) {
    struct Case {
        InputField::ContentType type;
        std::string typed, expected;
    };
    // In the integer case the leading minus stays, while the letter, the point and the second
    // minus are dropped. The decimal case keeps only its first point, so "-1.2.5x" becomes
    // "-1.25".
    const Case cases[] = {
        {InputField::ContentType::IntegerNumber, "-12a.5-", "-125"},
        {InputField::ContentType::DecimalNumber, "-1.2.5x", "-1.25"},
        {InputField::ContentType::Standard, "ab 1.-", "ab 1.-"},
    };
    for (const Case& c : cases) {
        InputField* field = MakeField(c.type);
        field->ActivateInputField();
        Type(c.typed);
        EXPECT_EQ(field->GetText(), c.expected) << c.typed;
        field->DeactivateInputField();
        // The next field is built at the same place, so the finished one is hidden as well as
        // deactivated.
        field->Owner()->SetActive(false);
    }
    InputField* field = MakeField(InputField::ContentType::IntegerNumber);
    // Text set from code passes through the same filter, even without focus.
    field->SetText("4x2");
    EXPECT_EQ(field->GetText(), "42");
}

TEST_F(ControlsTest, ColorPickerReportsEveryChangeOfTheColour) {
    SceneObject* object = MakeRect("Picker", canvas, {0, 0}, {0, 0}, {400, 400}, {200, 200});
    ColorPicker* picker = object->AddComponent<ColorPicker>();
    picker->SetColorWithoutNotify(Color::red());
    std::vector<Color> reported;
    picker->onValueChanged += [&](Color c) { reported.push_back(c); };
    // The positions come from the picker's own layout, so the test does not depend on how it
    // divides its area.
    const Rect square = picker->SaturationValueRect();
    // Press at the square's left edge, half way up: saturation 0, value 0.5 -> mid grey.
    Press({square.x + 0.5f, square.y + square.height * 0.5f});
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NEAR(reported[0].r, 0.5f, 0.02f);
    EXPECT_NEAR(reported[0].g, 0.5f, 0.02f);
    // Drag to the top right: pure red again.
    MoveTo({square.XMax() + 30, square.YMax() + 30});
    // Both moves lie beyond the corner and clamp to saturation 1 and value 1. The hue is still
    // that of red, so the result is exactly red.
    MoveTo({square.XMax() + 40, square.YMax() + 40});
    Release({square.XMax() + 40, square.YMax() + 40});
    // How many reports the drag makes is left open; only the last one has to be right.
    ASSERT_GE(reported.size(), 2u);
    EXPECT_EQ(reported.back(), Color::red());
    // The hue strip: a third of the way up is green.
    const Rect strip = picker->HueRect();
    const size_t before = reported.size();
    // A third of the hue circle is 120 degrees, which is green.
    Tap({strip.x + strip.width * 0.5f, strip.y + strip.height / 3.0f});
    ASSERT_EQ(reported.size(), before + 1);
    EXPECT_NEAR(reported.back().g, 1.0f, 0.02f);
    EXPECT_NEAR(reported.back().r, 0.0f, 0.05f);
    // Setting the colour reports it; setting the same colour again does not.
    picker->SetColor(Color::blue());
    picker->SetColor(Color::blue());
    // The earlier count was taken before the tap on the strip, so the two extra reports are that
    // tap and the first of the two blue calls.
    EXPECT_EQ(reported.size(), before + 2);
}

}  // namespace
}  // namespace engine::testing
