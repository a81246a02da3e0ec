// The floating button (taps, drags, hiding) and the collider that follows a rectangle.
#include <algorithm>

#include "devmenu/Box2dColliderScaler.h"
#include "devmenu/DraggableButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFixture.h"

namespace devmenutest {
namespace {

using namespace DevMenu;
using engine::Vector2;

// Fixture with one 80 by 80 button centred on (200, 200), so it covers 160 to 240 on both axes.
// Clicks are counted through OnClick, and input arrives through the fixture's pointer calls.
class DraggableButtonTest : public engine::testing::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        StartWorld(1280, 720);
        // The canvas is made by hand here, not from the menu's template, so the event system has
        // to be made as well.
        MakeEventSystem();
        canvas = MakeCanvas("Canvas");
        engine::SceneObject* object = MakeRect("Dev", canvas, {0, 0}, {0, 0}, {200, 200}, {80, 80});
        image = object->AddComponent<engine::Image>();
        image->SetColor(engine::Color(1.0f, 0.5f, 0.0f, 0.9f));
        object->AddComponent<engine::Button>();
        // Added last, when the Image and the Button are already on the object.
        button = object->AddComponent<DraggableButton>();
        button->OnClick += [this] { ++clicks; };
        Step();
    }

    Vector2 Where() const { return RectOf(button->Owner())->WorldRect().Center(); }

    engine::SceneObject* canvas = nullptr;
    engine::Image* image = nullptr;
    DraggableButton* button = nullptr;
    int clicks = 0;
};

TEST_F(DraggableButtonTest, TapWithoutMovingClicksOnce) {
    // Five pixels off the centre on each axis is still well inside the button.
    Tap({205, 195});
    EXPECT_EQ(clicks, 1);
}

TEST_F(DraggableButtonTest, DragMovesTheButtonWithoutAClickAndTheNextTapClicks) {
    Press({200, 200});
    // Ten moves of (60, 30) lead from (200, 200) to (800, 500).
    for (int i = 1; i <= 10; ++i) MoveTo({200.0f + 60.0f * i, 200.0f + 30.0f * i});
    Release({800, 500});
    EXPECT_EQ(clicks, 0);
    // The press was at the button's centre, so the centre ends up under the pointer.
    EXPECT_NEAR(Where().x, 800.0f, 0.5f);
    EXPECT_NEAR(Where().y, 500.0f, 0.5f);
    Tap({800, 500});
    EXPECT_EQ(clicks, 1);
    // A second drag and tap behave the same: the handler never doubles.
    Press({800, 500});
    MoveTo({700, 400});
    Release({700, 400});
    Tap({700, 400});
    EXPECT_EQ(clicks, 2);
}

TEST_F(DraggableButtonTest, HiddenButtonStillTapsAndShowRestoresItsColour) {
    button->HideImage();
    // Hiding overwrites all four channels, so the old colour must be remembered for ShowImage,
    // including its alpha of 0.9.
    EXPECT_EQ(image->GetColor(), engine::Color(0, 0, 0, 0));
    // Painted black first, so pixels left from earlier frames cannot be mistaken for a drawn
    // button.
    std::fill(pixels.begin(), pixels.end(), engine::Color32(0, 0, 0, 255));
    Tap({200, 200});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(PixelAt(200, 200), engine::Color32(0, 0, 0, 255));   // nothing drawn there
    button->ShowImage();
    EXPECT_EQ(image->GetColor(), engine::Color(1.0f, 0.5f, 0.0f, 0.9f));
}

// Rectangles by pivot, and the collider's expected offset (size 80 x 40 throughout).
TEST_F(DraggableButtonTest, ColliderTakesTheRectanglesSizeAndCentreRelativeToThePivot) {
    struct Case {
        Vector2 pivot;
        Vector2 offset;
    };
    // The offset is (0.5 - pivot) times the size: pivot (0, 1) gives (0.5 * 80, -0.5 * 40), which
    // is (40, -20).
    const Case cases[] = {{{0.5f, 0.5f}, {0, 0}}, {{0, 0}, {40, 20}}, {{1, 1}, {-40, -20}}, {{0, 1}, {40, -20}}};
    for (const Case& c : cases) {
        engine::SceneObject* object = MakeRect("Box", canvas, {0, 0}, {0, 0}, {300, 300}, {80, 40}, c.pivot);
        auto* collider = object->AddComponent<engine::BoxCollider2D>();
        auto* scaler = object->AddComponent<Box2dColliderScaler>();
        scaler->OnReset();
        EXPECT_EQ(collider->Size(), Vector2(80, 40));
        EXPECT_EQ(collider->Offset(), c.offset) << c.pivot.x << "," << c.pivot.y;
        RectOf(object)->SetSizeDelta({100, 60});   // a size change refits
        // OnReset is not called again, so the scaler must react to the rectangle's change by
        // itself.
        EXPECT_EQ(collider->Size(), Vector2(100, 60));
    }
}

TEST_F(DraggableButtonTest, ColliderScalerWithoutItsPartsDoesNothing) {
    engine::SceneObject* object = MakeRect("Box", canvas, {0, 0}, {0, 0}, {300, 300}, {80, 40});
    auto* scaler = object->AddComponent<Box2dColliderScaler>();
    EXPECT_NO_THROW(scaler->OnReset());
    EXPECT_NO_THROW(RectOf(object)->SetSizeDelta({10, 10}));
    // The object has no BoxCollider2D, so there is nothing to hold; the scaler neither adds one
    // nor throws.
    EXPECT_FALSE(scaler->rootCollider);
}

}  // namespace
}  // namespace devmenutest
