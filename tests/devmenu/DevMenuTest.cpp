// The developer canvas from its template: filling it from pages, opening and closing it
// through the real pointer path, the event system it brings, scrolling long pages.
#include <memory>
#include <string>
#include <vector>

#include "devmenu/DevCanvas.h"
#include "devmenu/DevCanvasTemplate.h"
#include "devmenu/DevMenuManager.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiFixture.h"
#include "runtime/Errors.h"

namespace devmenutest {
namespace {

using namespace DevMenu;
using engine::Vector2;

// A descriptor kind the menu does not know.
class UnknownWidget : public Widget {
public:
    UnknownWidget() : Widget("Unknown") {}
};

// A page that counts the menu's events and holds one of each control.
class TestPage : public BaseDevContent {
public:
    // The callbacks capture this and write into the vectors below, so the page has to stay alive
    // and unmoved while its controls can still be used.
    TestPage() {
        AddSeparator("Numbers");
        AddInputIntWidget("Lives", [this](int v) { lives.push_back(v); });
        AddSlider("Speed", 0.5f, 0.0f, 1.0f, [this](float v) { speeds.push_back(v); });
        AddColorWidget("Tint", engine::Color(1, 1, 1, 1), [this](engine::Color c) { colours.push_back(c); });
        AddButtonWidget("Reset", "RESET", [this] { ++resets; });
    }
    std::vector<bool> shown;
    std::vector<int> lives;
    std::vector<float> speeds;
    std::vector<engine::Color> colours;
    int resets = 0;

protected:
    // Keeping each value instead of a count lets a test check number and order together: one
    // opening and one closing give {true, false}.
    void DevCanvas_OnDevContentEnable(bool isShowing) override { shown.push_back(isShowing); }
};

// A page with a known entry, an unknown one and one more after it.
class BrokenPage : public BaseDevContent {
public:
    BrokenPage() {
        AddSeparator("Before");
        // Ownership of the descriptor passes to the page here.
        AddWidget(std::make_unique<UnknownWidget>());
        AddSeparator("After");
    }
};

// A page with a null entry.
class EmptyEntryPage : public BaseDevContent {
public:
    EmptyEntryPage() { AddWidget(nullptr); }
};

// A page long enough to scroll.
class LongPage : public BaseDevContent {
public:
    LongPage() {
        // The handler is null because the scrolling tests look at the rows and their state, not at
        // what a flip reports. The second argument alternates, so neighbouring switches differ.
        for (int i = 0; i < 30; ++i) AddTumblerWidget("Switch " + std::to_string(i), i % 2 == 0, nullptr);
    }
};

// Fixture for the tests that drive the whole menu. A test fills the canvas with
// DevMenuManager::Initialize, then reads rows through the static helpers and acts with the pointer
// calls of UiFixture. The helpers dereference the template's instance, so they belong after
// Initialize.
class DevMenuTest : public engine::testing::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        StartWorld(1280, 720);
    }

    static DevCanvas* Canvas() { return DevCanvas::Template.Instance(); }
    static engine::SceneObject* Button() { return Canvas()->ButtonDevMenu()->Owner(); }
    // RectOf takes a non-const object, hence the cast; the rectangle is merely read.
    static Vector2 CentreOf(const engine::SceneObject* object) { return RectOf(const_cast<engine::SceneObject*>(object))->WorldRect().Center(); }

    // The labels of the controls in the window, in order.
    static std::vector<std::string> ControlLabels() {
        std::vector<std::string> labels;
        engine::Transform* list = Canvas()->DevMenu()->WidgetsParent();
        // Rows are direct children of the widgets parent, so child order is the order in which
        // entries were turned into controls.
        for (int i = 0; i < list->Owner()->ChildCount(); ++i) {
            engine::SceneObject* row = list->Owner()->GetChild(i);
            // Relies on each row having a "Label" child with a Text; a new kind of row without one
            // would break this helper and Control with a null dereference.
            const engine::Text* label = row->FindChild("Label")->GetComponent<engine::Text>();
            labels.push_back(label->GetText());
        }
        return labels;
    }

    // The control of the row with that label.
    template <class T>
    static T* Control(const std::string& label) {
        engine::Transform* list = Canvas()->DevMenu()->WidgetsParent();
        for (int i = 0; i < list->Owner()->ChildCount(); ++i) {
            engine::SceneObject* row = list->Owner()->GetChild(i);
            // The first match wins, which matters when two pages are loaded and "UA button"
            // appears twice. The result is null both when no row has the label and when the
            // matching row lacks a T, so a non-null result checks the label and the control type
            // at once.
            if (row->FindChild("Label")->GetComponent<engine::Text>()->GetText() == label) return row->GetComponent<T>();
        }
        return nullptr;
    }

    // Opens the window with a tap on the floating button.
    void Open() {
        // The button's centre is read after this frame, so the tap goes to where the button stands
        // by then. The frame after the tap runs before a caller measures anything in the opened
        // window.
        Step();
        Tap(CentreOf(Button()));
        Step();
    }
};

TEST_F(DevMenuTest, InitializeMakesOneControlPerEntryInOrderAndTheWindowStartsClosed) {
    TestPage page;
    DevMenuManager::Initialize(page);
    EXPECT_TRUE(DevCanvas::Template.HasInstance());
    // TestPage adds five entries, yet six rows are expected: "UA button" comes first with every
    // page.
    EXPECT_EQ(ControlLabels(), (std::vector<std::string>{"UA button", "Numbers", "Lives", "Speed", "Tint", "Reset"}));
    EXPECT_FALSE(Canvas()->IsDevMenuVisible());
    EXPECT_TRUE(Button()->ActiveSelf());
    EXPECT_NE(Control<UITumblerWidget>("UA button"), nullptr);
    EXPECT_NE(Control<UIInputWidget>("Lives"), nullptr);
    EXPECT_NE(Control<UISliderWidget>("Speed"), nullptr);
    // Filling the window is not showing it, so no event has reached the page yet.
    EXPECT_TRUE(page.shown.empty());
}

TEST_F(DevMenuTest, ASecondPageReusesTheCanvasAndAppendsItsControls) {
    TestPage first;
    LongPage second;
    DevMenuManager::Initialize(first);
    // Kept to compare identity later: the second Initialize must find this same object instead of
    // building another.
    engine::SceneObject* canvas = Canvas()->Owner();
    DevMenuManager::Initialize(second);
    EXPECT_EQ(Canvas()->Owner(), canvas);
    const std::vector<std::string> labels = ControlLabels();
    // Six rows are the five entries of TestPage plus its "UA button"; 31 are the thirty switches
    // plus theirs.
    ASSERT_EQ(labels.size(), 6u + 31u);
    EXPECT_EQ(labels[5], "Reset");
    // Index 6 is the first row of the second page, so its rows follow the first page's and neither
    // replace nor mix with them.
    EXPECT_EQ(labels[6], "UA button");
    EXPECT_EQ(labels[7], "Switch 0");
    // Searching the world finds a stray second canvas that the template's own instance would not
    // reveal.
    EXPECT_EQ(engine::Object::FindObjectsOfType<DevCanvas>(true).size(), 1u);
}

TEST_F(DevMenuTest, AnUnknownOrEmptyEntryStopsTheFillingThere) {
    BrokenPage broken;
    EXPECT_THROW(DevMenuManager::Initialize(broken), runtime::NotImplementedError);
    // Filling is not rolled back on an error: the rows made before the unknown entry stay, and
    // "After" is never reached.
    EXPECT_EQ(ControlLabels(), (std::vector<std::string>{"UA button", "Before"}));
    EmptyEntryPage empty;
    // A null entry ends in the same error type as an unknown kind. The canvas of the failed first
    // page is used again here, so the two rows from before still count.
    EXPECT_THROW(DevMenuManager::Initialize(empty), runtime::NotImplementedError);
    EXPECT_EQ(ControlLabels().size(), 3u);   // its "UA button" came before the empty entry
}

TEST_F(DevMenuTest, AMissingTemplateIsAClearError) {
    DevCanvas::ResourceObject<DevCanvas> missing("NoSuchCanvas");
    EXPECT_THROW(missing.Instantiate(), runtime::InvalidOperationError);
    // A failed Instantiate must not leave the holder claiming an instance.
    EXPECT_FALSE(missing.HasInstance());
}

TEST_F(DevMenuTest, TapOpensDragDoesNotAndCloseClosesEachRaisingOnce) {
    TestPage page;
    DevMenuManager::Initialize(page);
    Step();
    const Vector2 start = CentreOf(Button());
    Press(start);
    // Eight moves of (-40, 20) add up to (-320, 160), the release point, so the button is dragged
    // in steps and the release adds no jump.
    for (int i = 1; i <= 8; ++i) MoveTo(start + Vector2(-40.0f * i, 20.0f * i));
    Release(start + Vector2(-320, 160));
    EXPECT_FALSE(Canvas()->IsDevMenuVisible());
    // The release after a drag must not count as a tap, otherwise moving the button would open the
    // window.
    EXPECT_TRUE(page.shown.empty());
    EXPECT_NEAR(CentreOf(Button()).x, start.x - 320.0f, 1.0f);

    // The centre is read anew because the button has moved. The tap also shows that a finished
    // drag does not swallow the next click.
    Tap(CentreOf(Button()));
    EXPECT_TRUE(Canvas()->IsDevMenuVisible());
    EXPECT_FALSE(Button()->ActiveSelf());
    // Comparing the whole history catches a handler that was registered twice, which would give
    // {true, true}.
    EXPECT_EQ(page.shown, (std::vector<bool>{true}));

    // A frame passes between opening and reading the close button's position, as in Open.
    Step();
    Tap(CentreOf(Canvas()->DevMenu()->CloseButton()->Owner()));
    EXPECT_FALSE(Canvas()->IsDevMenuVisible());
    EXPECT_TRUE(Button()->ActiveSelf());
    EXPECT_EQ(page.shown, (std::vector<bool>{true, false}));
}

TEST_F(DevMenuTest, ASmallerScreenAfterADragKeepsTheButtonOnIt) {
    TestPage page;
    DevMenuManager::Initialize(page);
    Step();
    const Vector2 start = CentreOf(Button());
    Press(start);
    // Ten moves of (-110, 30) carry the button 1100 pixels left, close to the left edge of the
    // 1280 pixel screen.
    for (int i = 1; i <= 10; ++i) MoveTo(start + Vector2(-110.0f * i, 30.0f * i));
    Release(start + Vector2(-1100, 300));
    ResizeScreen(360, 720);   // portrait: the button, anchored at the right, would sit far off the left edge
    Step(2);
    const engine::Rect area = RectOf(Button())->WorldRect();
    EXPECT_GE(area.x, 0.0f);
    // Half a pixel of slack on the far edges allows for rounding in the scaled layout.
    EXPECT_LE(area.x + area.width, 360.5f);
    EXPECT_GE(area.y, 0.0f);
    EXPECT_LE(area.y + area.height, 720.5f);
    // Being inside the screen is not enough; the button must also still react there and open the
    // window.
    Tap(area.Center());
    EXPECT_TRUE(Canvas()->IsDevMenuVisible());
}

TEST_F(DevMenuTest, ControlsWorkThroughThePointerInTheOpenWindow) {
    TestPage page;
    DevMenuManager::Initialize(page);
    Open();
    // A number, then a bad one: only the number arrives.
    UIInputWidget* lives = Control<UIInputWidget>("Lives");
    Tap(CentreOf(lives->Field()->Owner()));
    StepWith([](engine::InputFeed& feed) { feed.Text("12"); });
    Tap(CentreOf(lives->SetButton()->Owner()));
    // Pressing the set button moved the pointer action away from the field, so it is tapped again
    // before typing.
    Tap(CentreOf(lives->Field()->Owner()));
    // Two key presses remove the two characters of "12". Down and up go into separate frames so
    // that the second round is a new press.
    for (int i = 0; i < 2; ++i) {
        StepWith([](engine::InputFeed& feed) { feed.KeyDown(engine::KeyCode::Backspace); });
        StepWith([](engine::InputFeed& feed) { feed.KeyUp(engine::KeyCode::Backspace); });
    }
    StepWith([](engine::InputFeed& feed) { feed.Text("1x"); });
    Tap(CentreOf(lives->SetButton()->Owner()));
    // The rejected text stays in the field, while the page still has just the 12 from before.
    EXPECT_EQ(lives->Field()->GetText(), "1x");
    EXPECT_EQ(page.lives, (std::vector<int>{12}));
    // The slider, moved to its right end.
    UISliderWidget* speed = Control<UISliderWidget>("Speed");
    const engine::Rect track = RectOf(speed->GetSlider()->Owner())->WorldRect();
    // One pixel inside the right edge keeps the tap on the track; the value then falls slightly
    // short of 1, hence the tolerance below.
    Tap({track.x + track.width - 1.0f, track.Center().y});
    ASSERT_FALSE(page.speeds.empty());
    EXPECT_NEAR(page.speeds.back(), 1.0f, 0.01f);
    // A colour from the hue strip.
    UIColorWidget* tint = Control<UIColorWidget>("Tint");
    // With full saturation and value, the hue tap gives a pure colour; from white or black a
    // change of hue would not show in the green channel.
    tint->Picker()->SetHsv(0.0f, 1.0f, 1.0f);
    // Cleared so that the count below covers the tap alone, whatever setting the colour reported.
    page.colours.clear();
    const engine::Rect hue = tint->Picker()->HueRect();
    // On a strip 90 pixels high this is 30 pixels from the bottom, a hue of 1/3 or 120 degrees.
    Tap({hue.Center().x, hue.y + hue.height / 3.0f});
    ASSERT_EQ(page.colours.size(), 1u);
    EXPECT_GT(page.colours[0].g, 0.9f);   // a third up the strip is green
    // The "UA button" switch hides the floating button's image; it comes back on the next flip.
    UITumblerWidget* ua = Control<UITumblerWidget>("UA button");
    Tap(CentreOf(ua->GetButton()->Owner()));
    // Hiding works through the image's alpha, so the object and its components remain.
    EXPECT_EQ(Canvas()->ButtonDevMenu()->Owner()->GetComponent<engine::Image>()->GetColor().a, 0.0f);
    Tap(CentreOf(ua->GetButton()->Owner()));
    EXPECT_GT(Canvas()->ButtonDevMenu()->Owner()->GetComponent<engine::Image>()->GetColor().a, 0.5f);
}

TEST_F(DevMenuTest, CanvasBringsAnEventSystemOnlyWhenTheSceneHasNone) {
    TestPage page;
    DevMenuManager::Initialize(page);
    EXPECT_EQ(engine::Object::FindObjectsOfType<engine::EventSystem>().size(), 1u);
    // Accepts either form of ownership: a clone found by name under the canvas, or a current event
    // system whose parent is the canvas.
    EXPECT_TRUE(Canvas()->Owner()->FindChild("EventSystem(Clone)") != nullptr ||
                engine::EventSystem::Current()->Owner()->Parent() == Canvas()->Owner());

    // A new world starts without the earlier canvas. The scene's own event system must exist
    // before Initialize, because that is when the canvas decides whether to bring one; the count
    // would otherwise be 2.
    StartWorld(1280, 720);
    MakeEventSystem();
    DevMenuManager::Initialize(page);
    EXPECT_EQ(engine::Object::FindObjectsOfType<engine::EventSystem>().size(), 1u);
}

TEST_F(DevMenuTest, LongPagesScrollAndStayInsideThePanel) {
    LongPage page;
    DevMenuManager::Initialize(page);
    Open();
    // The list is the scrolled content, and the ScrollView sits on its parent.
    auto* scroll = Canvas()->DevMenu()->WidgetsParent()->Owner()->Parent()->GetComponent<engine::ScrollView>();
    ASSERT_NE(scroll, nullptr);
    // More than 500 pixels of overflow leaves room for the 300 pixel drag below, so that drag is
    // not cut short by the end of the list.
    EXPECT_GT(scroll->MaxScrollOffset(), 500.0f);
    const engine::Rect view = RectOf(scroll->Owner())->WorldRect();
    // Drag from between two rows up by 300 pixels: the list follows.
    UITumblerWidget* first = Control<UITumblerWidget>("Switch 0");
    const float before = CentreOf(first->Owner()).y;
    const Vector2 from(view.x + 8.0f, view.Center().y);
    Press(from);
    // Six moves of 50 pixels reach the release point 300 pixels higher. World y grows upwards, so
    // the row's y has to rise by the same amount.
    for (int i = 1; i <= 6; ++i) MoveTo(from + Vector2(0, 50.0f * i));
    Release(from + Vector2(0, 300));
    EXPECT_NEAR(CentreOf(first->Owner()).y - before, 300.0f, 2.0f);
    // A row scrolled out above the view takes no taps there.
    UITumblerWidget* hidden = Control<UITumblerWidget>("Switch 0");
    const bool was = hidden->IsEnabled();
    // The row still exists at this position outside the view, so the tap checks that the view's
    // clipping applies to the pointer as well as to drawing.
    Tap(CentreOf(hidden->GetButton()->Owner()));
    EXPECT_EQ(hidden->IsEnabled(), was);
    // Far past the end, the offset stops at the overflow.
    scroll->SetScrollOffset(1e6f);
    // Exact equality is right here, since the offset is clamped to the limit and not computed
    // towards it.
    EXPECT_EQ(scroll->ScrollOffset(), scroll->MaxScrollOffset());
    UITumblerWidget* last = Control<UITumblerWidget>("Switch 29");
    // At the end of the scroll the last row's lower edge must not lie below the view, or the final
    // switch could never be fully seen.
    EXPECT_GE(RectOf(last->Owner())->WorldRect().y, view.y - 1.0f);
}

// Every control fits inside the panel at the smallest and largest shapes, portrait too.
TEST_F(DevMenuTest, ControlsFitThePanelAtEveryScreenShape) {
    const Vector2 sizes[] = {{800, 480}, {720, 1280}, {1280, 720}, {3840, 2160}, {480, 800}};
    for (const Vector2 size : sizes) {
        // Each shape gets a new world, so no rows or window state carry over from the size before.
        StartWorld(static_cast<int>(size.x), static_cast<int>(size.y));
        TestPage page;
        DevMenuManager::Initialize(page);
        Open();
        // Stops the test at once, as the rectangles below mean little while the window is closed.
        ASSERT_TRUE(Canvas()->IsDevMenuVisible()) << size.x;
        const engine::Rect panel = RectOf(Canvas()->DevMenu()->Owner()->FindChild("Panel"))->WorldRect();
        EXPECT_GE(panel.x, 0.0f);
        EXPECT_LE(panel.x + panel.width, size.x + 0.5f);
        EXPECT_GE(panel.y, 0.0f);
        EXPECT_LE(panel.y + panel.height, size.y + 0.5f);
        engine::Transform* list = Canvas()->DevMenu()->WidgetsParent();
        for (int i = 0; i < list->Owner()->ChildCount(); ++i) {
            // Graphics are compared with the panel horizontally only: the list scrolls, so rows
            // may rightly lie above or below it.
            for (auto* part : list->Owner()->GetChild(i)->GetComponentsInChildren<engine::Graphic>()) {
                const engine::Rect r = part->ScreenRect();
                EXPECT_GE(r.x, panel.x - 0.5f) << part->Name() << " at " << size.x << "x" << size.y;
                EXPECT_LE(r.x + r.width, panel.x + panel.width + 0.5f) << part->Name() << " at " << size.x << "x" << size.y;
                // A part squeezed to zero width would pass both edge checks, so the width is
                // tested on its own.
                EXPECT_GT(r.width, 0.0f) << part->Name();
            }
        }
    }
}

}  // namespace
}  // namespace devmenutest
