// Pages and descriptors: the common entries, the builder, number parsing, the menu's event.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devmenu/BaseDevContent.h"
#include "devmenu/DevCanvas.h"
#include "devmenu/OptionalDevContent.h"
#include "runtime/Culture.h"

namespace devmenutest {
namespace {

using namespace DevMenu;

// A page with every kind of entry; it counts the menu's open and close events.
class EveryKindPage : public BaseDevContent {
public:
    // The base class has already put its own entry at index 0, so the button added here is index 1
    // and the slider index 9. Tests look entries up by these positions, so a new entry belongs at
    // the end or their indexes must change too.
    EveryKindPage() {
        AddButtonWidget("Button", "PRESS", [] {})
            .AddColorWidget("Colour", engine::Color(1, 0, 0, 1), [](engine::Color) {})
            .AddInputWidget("Text", [](const std::string&) {})
            .AddInputIntWidget("Int", [](int) {})
            .AddInputFloatWidget("Float", [](float) {})
            .AddSwitchWidget("Switch", {"A", "B"}, 1, [](const std::string&) {})
            .AddTumblerWidget("Tumbler", false, [](bool) {})
            .AddSeparator("Heading")
            .AddSlider("Slider", 0.5f, 0.0f, 1.0f, [](float) {});
    }
    // One element per event, in order: true for open, false for close.
    std::vector<bool> shown;

protected:
    // Nothing in this class subscribes; the base class routes the static
    // DevCanvas::OnDevContentEnable event here.
    void DevCanvas_OnDevContentEnable(bool isShowing) override { shown.push_back(isShowing); }
};

// Records what the four common entries forward.
class RecordingOptionalPage : public OptionalDevContent {
public:
    // The arguments are the background names, the index of the selected one and the first
    // background colour.
    RecordingOptionalPage() : OptionalDevContent({"Snow", "Ice"}, 0, engine::Color(0, 0, 1, 1)) {}
    std::vector<std::string> calls;

protected:
    void OnUnlockAll() override { calls.push_back("unlock"); }
    void OnChangeUIUX(bool isActive) override { calls.push_back(isActive ? "uiux on" : "uiux off"); }
    void OnChangeBackground(const std::string& name) override { calls.push_back("background " + name); }
    // Only the blue channel is compared, and exactly, so a test has to pass a blue of 1.0 to
    // record "blue".
    void OnChangeBackgroundColor(engine::Color color) override { calls.push_back(color.b == 1.0f ? "blue" : "other"); }
};

// Labels come in page order, the base class's own entry first; a separator's heading counts as its
// label.
std::vector<std::string> Labels(const BaseDevContent& page) {
    std::vector<std::string> labels;
    for (const auto& widget : page.Widgets()) labels.push_back(widget->Label);
    return labels;
}

TEST(DevContentTest, EveryPageBeginsWithTheUaButtonSwitchOn) {
    BaseDevContent page;
    ASSERT_EQ(page.Widgets().size(), 1u);
    // The pointer belongs to the page and lives only as long as it does. A widget of another type
    // gives null, which the assertion stops before it is dereferenced.
    auto* tumbler = dynamic_cast<const TumblerWidget*>(page.Widgets()[0].get());
    ASSERT_NE(tumbler, nullptr);
    EXPECT_EQ(tumbler->Label, "UA button");
    EXPECT_TRUE(tumbler->IsOn);

    std::vector<bool> raised;
    auto record = [&raised](bool visible) { raised.push_back(visible); };
    // Kept in a variable so that the same handler can be added and later removed.
    runtime::Action<bool> handler(record);
    BaseDevContent::OnChangeDebugButtonVisibility += handler;
    tumbler->OnChange(false);
    tumbler->OnChange(true);
    // The event is static and outlives this test. A handler left on it would write to the
    // destroyed local vector the next time the event is raised.
    BaseDevContent::OnChangeDebugButtonVisibility -= handler;
    EXPECT_EQ(raised, (std::vector<bool>{false, true}));
}

TEST(DevContentTest, BuilderAppendsInOrderWithTheGivenValues) {
    EveryKindPage page;
    EXPECT_EQ(Labels(page), (std::vector<std::string>{"UA button", "Button", "Colour", "Text", "Int", "Float", "Switch",
                                                      "Tumbler", "Heading", "Slider"}));
    auto* button = dynamic_cast<const ButtonWidget*>(page.Widgets()[1].get());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Text, "PRESS");
    auto* choice = dynamic_cast<const SwitchWidget*>(page.Widgets()[6].get());
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->Items, (std::vector<std::string>{"A", "B"}));
    // Index 1 rather than 0, so a dropped argument could not pass as a default.
    EXPECT_EQ(choice->CurrentIndex, 1);
    auto* slider = dynamic_cast<const SliderWidget*>(page.Widgets()[9].get());
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->Value, 0.5f);
    EXPECT_EQ(slider->MaxValue, 1.0f);
    EXPECT_NE(dynamic_cast<const InputWidget*>(page.Widgets()[4].get()), nullptr);   // an int input is an input
}

TEST(DevContentTest, OptionalPageListsTheCommonEntriesAndForwardsThem) {
    RecordingOptionalPage page;
    EXPECT_EQ(Labels(page), (std::vector<std::string>{"UA button", "Unlock all", "UI/UX", "Background",
                                                      "BackgroundColor", "Game settings"}));
    // Casting to a reference throws std::bad_cast on a wrong type, so an entry out of place fails
    // the test here. Calling the callbacks directly needs no menu on screen.
    dynamic_cast<const ButtonWidget&>(*page.Widgets()[1]).OnClick();
    dynamic_cast<const TumblerWidget&>(*page.Widgets()[2]).OnChange(false);
    dynamic_cast<const SwitchWidget&>(*page.Widgets()[3]).OnChange("Ice");
    dynamic_cast<const ColorWidget&>(*page.Widgets()[4]).OnChange(engine::Color(0, 0, 1, 1));
    EXPECT_EQ(page.calls, (std::vector<std::string>{"unlock", "uiux off", "background Ice", "blue"}));
    EXPECT_NE(dynamic_cast<const SeparatorWidget*>(page.Widgets()[5].get()), nullptr);
}

// Texts given to an int input and whether it reports (and keeps) a number.
struct IntCase {
    const char* text;
    // Empty when the text must be refused: no report, and the last value stays.
    std::optional<int> reported;
};

TEST(DevContentTest, IntInputReportsOnlyWholeNumbers) {
    const IntCase cases[] = {{"12", 12}, {"-7", -7}, {" 40 ", 40}, {"1.5", std::nullopt}, {"", std::nullopt},
                             {"abc", std::nullopt}, {"99999999999", std::nullopt}, {"12a", std::nullopt}};
    for (const IntCase& c : cases) {
        std::vector<int> reported;
        InputIntWidget input("Int", [&reported](int v) { reported.push_back(v); });
        // A valid 5 goes in first, so a refused text must leave both the single report and the
        // last value at 5. For " 40 " the reports are {5, 40}; for "1.5" they stay {5}, as it is
        // refused rather than cut to 1. "99999999999" is a whole number but beyond a 32-bit int.
        input.SetValue("5");
        input.SetValue(c.text);
        if (c.reported) {
            EXPECT_EQ(reported, (std::vector<int>{5, *c.reported})) << c.text;
            EXPECT_EQ(input.LastValue(), *c.reported) << c.text;
        } else {
            EXPECT_EQ(reported, (std::vector<int>{5})) << c.text;
            EXPECT_EQ(input.LastValue(), 5) << c.text;
        }
    }
}

TEST(DevContentTest, FloatInputReadsTheDevicesNumberFormat) {
    std::vector<float> reported;
    InputFloatWidget input("Float", [&reported](float v) { reported.push_back(v); });
    // No culture is set here, so the point is read under the current one. 2.5 is exact in binary,
    // which allows the exact comparisons below.
    input.SetValue("2.5");
    // Neither unreadable nor empty text reports anything or resets the last value.
    input.SetValue("x");
    input.SetValue("");
    EXPECT_EQ(reported, (std::vector<float>{2.5f}));
    EXPECT_EQ(input.LastValue(), 2.5f);
}

TEST(DevContentTest, TextInputWithoutCallbackDoesNothingAndWithOneGetsTheTextAsItIs) {
    InputWidget silent("Text");
    EXPECT_NO_THROW(silent.SetValue("anything"));
    std::vector<std::string> texts;
    InputWidget input("Text", [&texts](const std::string& s) { texts.push_back(s); });
    // Unlike the number inputs, a plain text input passes on the empty text too, and "1.5" arrives
    // unparsed.
    input.SetValue("");
    input.SetValue("1.5");
    EXPECT_EQ(texts, (std::vector<std::string>{"", "1.5"}));
}

TEST(DevContentTest, PageHearsTheMenuUntilItIsGone) {
    // Held by pointer so that the page can be destroyed in the middle of the test.
    auto page = std::make_unique<EveryKindPage>();
    DevCanvas::OnDevContentEnable(true);
    DevCanvas::OnDevContentEnable(false);
    EXPECT_EQ(page->shown, (std::vector<bool>{true, false}));
    // Destroying the page has to remove its handler; otherwise the next raise would call into a
    // dead object.
    page.reset();
    EXPECT_NO_THROW(DevCanvas::OnDevContentEnable(true));   // no handler left behind
    // The event tests false when it has no handlers. It is shared by the whole process, so this
    // also relies on pages from other tests being gone by now.
    EXPECT_FALSE(DevCanvas::OnDevContentEnable);
}

}  // namespace
}  // namespace devmenutest
