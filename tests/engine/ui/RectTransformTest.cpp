// Layout of rectangle transforms on scaled canvases.
#include <cmath>

#include "UiFixture.h"

namespace engine::testing {
namespace {

using RectTransformTest = UiFixture;

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.width, expected.width, 0.01f);
    EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

struct ScreenCase {
    int width, height;
    float match;
    float scale;     // expected canvas scale
};

// Reference 1280 x 720: scale = 2^lerp(log2(w / 1280), log2(h / 720), match).
TEST_F(RectTransformTest, CanvasScaleFollowsScreenAndMatch) {
    const ScreenCase cases[] = {
        {1280, 720, 0.5f, 1.0f},
        {1920, 1080, 0.0f, 1.5f},
        {1920, 1080, 1.0f, 1.5f},
        {800, 600, 0.0f, 0.625f},
        {800, 600, 1.0f, 600.0f / 720.0f},
        {800, 600, 0.5f, std::sqrt(0.625f * 600.0f / 720.0f)},
    };
    for (const ScreenCase& c : cases) {
        StartWorld(c.width, c.height);
        SceneObject* canvasObject = MakeCanvas("Canvas");
        Canvas* canvas = canvasObject->GetComponent<Canvas>();
        canvas->SetMatchWidthOrHeight(c.match);
        canvas->RefreshLayout();
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f) << c.width << "x" << c.height << " match " << c.match;
        // The root rectangle covers the screen in pixels whatever the scale.
        ExpectRect(RectOf(canvasObject)->WorldRect(), Rect(0, 0, static_cast<float>(c.width), static_cast<float>(c.height)));
    }
}

// Anchored, stretched and pivoted rectangles at two screen sizes, canvas matching the width.
TEST_F(RectTransformTest, AnchorsAndPivotsPlaceRectanglesAtTwoScreenSizes) {
    struct Expected {
        Rect topCentre, stretched, cornerPivot;
    };
    struct Case {
        int width, height;
        Expected expected;
    };
    // 800x600: scale 0.625, canvas 1280 x 960 units. 1920x1080: scale 1.5, canvas 1280 x 720.
    const Case cases[] = {
        {800, 600, {Rect(400 - 125, 600 - 20 * 0.625f - 50, 250, 50), Rect(25, 0, 750, 0.25f * 600), Rect(6.25f, 6.25f, 62.5f, 31.25f)}},
        {1920, 1080, {Rect(960 - 300, 1080 - 30 - 120, 600, 120), Rect(60, 0, 1800, 0.25f * 1080), Rect(15, 15, 150, 75)}},
    };
    for (const Case& c : cases) {
        StartWorld(c.width, c.height);
        SceneObject* canvasObject = MakeCanvas("Canvas");
        canvasObject->GetComponent<Canvas>()->SetMatchWidthOrHeight(0.0f);
        // A 400 x 80 caption hanging 20 units below the top centre (pivot at its top edge).
        SceneObject* caption = MakeRect("Caption", canvasObject, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -20}, {400, 80}, {0.5f, 1.0f});
        // A bar stretched across the bottom quarter with 40 units of margin left and right.
        SceneObject* bar = MakeRect("Bar", canvasObject, {0.0f, 0.0f}, {1.0f, 0.25f}, {0, 0}, {-80, 0});
        // A button with its pivot at its own lower-left corner, 10 units from the screen's corner.
        SceneObject* corner = MakeRect("Corner", canvasObject, {0, 0}, {0, 0}, {10, 10}, {100, 50}, {0, 0});
        canvasObject->GetComponent<Canvas>()->RefreshLayout();
        ExpectRect(RectOf(caption)->WorldRect(), c.expected.topCentre);
        ExpectRect(RectOf(bar)->WorldRect(), c.expected.stretched);
        ExpectRect(RectOf(corner)->WorldRect(), c.expected.cornerPivot);
    }
}

// A resize of the running screen moves the rectangles within the next frame.
TEST_F(RectTransformTest, ScreenResizeIsPickedUpByTheNextFrame) {
    SceneObject* canvasObject = MakeCanvas("Canvas");
    canvasObject->GetComponent<Canvas>()->SetMatchWidthOrHeight(0.0f);
    SceneObject* right = MakeRect("Right", canvasObject, {1, 0.5f}, {1, 0.5f}, {-50, 0}, {100, 100});
    Step();
    EXPECT_NEAR(RectOf(right)->WorldRect().XMax(), 800.0f - 0.625f * 0.0f, 0.01f);
    ResizeScreen(1920, 1080);
    Step();
    EXPECT_NEAR(RectOf(right)->WorldRect().XMax(), 1920.0f, 0.01f);
    EXPECT_NEAR(RectOf(right)->WorldRect().width, 150.0f, 0.01f);
}

// Local rectangle, world corners order and nested stretch.
TEST_F(RectTransformTest, LocalRectAndWorldCornersOfNestedRectangles) {
    StartWorld(1280, 720);
    SceneObject* canvasObject = MakeCanvas("Canvas");
    SceneObject* panel = MakeRect("Panel", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {400, 200});
    SceneObject* inner = MakeRect("Inner", panel, {0, 0}, {1, 1}, {0, 0}, {-20, -20}, {0, 1});
    canvasObject->GetComponent<Canvas>()->RefreshLayout();
    ExpectRect(RectOf(inner)->LocalRect(), Rect(0, -180, 380, 180));
    const std::array<Vector3, 4> corners = RectOf(inner)->GetWorldCorners();
    // Panel spans x 540..940, y 310..510. Inner hangs from the panel's top-left corner (its
    // pivot's anchor reference) and is 20 units narrower and lower than the panel.
    EXPECT_NEAR(corners[0].x, 540, 0.01f);
    EXPECT_NEAR(corners[0].y, 330, 0.01f);
    EXPECT_NEAR(corners[1].y, 510, 0.01f);
    EXPECT_NEAR(corners[2].x, 920, 0.01f);
    EXPECT_NEAR(corners[3].y, 330, 0.01f);
}

// Setting the world position through the plain transform keeps it through later layouts.
TEST_F(RectTransformTest, PlainTransformMoveBecomesTheAnchoredPosition) {
    StartWorld(1920, 1080);
    SceneObject* canvasObject = MakeCanvas("Canvas");
    SceneObject* button = MakeRect("Button", canvasObject, {0, 0}, {0, 0}, {50, 50}, {80, 80});
    canvasObject->GetComponent<Canvas>()->RefreshLayout();
    RectOf(button)->SetPosition(Vector3(600, 300, 0));
    Step(2);
    EXPECT_NEAR(RectOf(button)->Position().x, 600.0f, 0.01f);
    EXPECT_NEAR(RectOf(button)->Position().y, 300.0f, 0.01f);
    // 1920x1080 over 1280x720 is a scale of 1.5: 600 pixels are 400 units.
    EXPECT_NEAR(RectOf(button)->AnchoredPosition().x, 400.0f, 0.01f);
    EXPECT_NEAR(RectOf(button)->AnchoredPosition().y, 200.0f, 0.01f);
}

// A listener hears about size changes, not about moves.
class SizeCounter : public Component, public RectDimensionsListener {
public:
    void OnRectTransformDimensionsChange() override { ++changes; }
    int changes = 0;
};

TEST_F(RectTransformTest, DimensionListenersHearSizeChangesOnly) {
    SceneObject* canvasObject = MakeCanvas("Canvas");
    SceneObject* child = MakeRect("Child", canvasObject, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* counter = child->AddComponent<SizeCounter>();
    Step();
    const int before = counter->changes;
    RectOf(child)->SetAnchoredPosition({30, 30});
    Step();
    EXPECT_EQ(counter->changes, before);
    ResizeScreen(1920, 1080);
    Step();
    EXPECT_EQ(counter->changes, before + 1);
    RectOf(child)->SetSizeDelta({-10, 0});
    EXPECT_EQ(counter->changes, before + 2);
}

// Sizes are remembered between changes: every change of an input of a size, made after the
// sizes were read, shows in the next read of a rectangle two levels below it.
TEST_F(RectTransformTest, RememberedSizesFollowEveryChangeAbove) {
    struct Tree {
        SceneObject *root, *panel, *mid, *leaf, *other, *plain, *inside;
    };
    struct Case {
        const char* change;
        void (*apply)(Tree&);
        Vector2 leaf;       // the leaf's size after the change (440 x 190 before)
        Vector2 inside;     // the size of the rectangle under the plain object (0 x 0 before)
    };
    const Case cases[] = {
        {"root size", [](Tree& t) { RectOf(t.root)->SetSizeDelta({2000, 1000}); }, {940, 440}, {0, 0}},
        {"anchor max", [](Tree& t) { RectOf(t.panel)->SetAnchorMax({0.5f, 1}); }, {190, 190}, {0, 0}},
        {"anchor min", [](Tree& t) { RectOf(t.panel)->SetAnchorMin({0.5f, 0.5f}); }, {190, 65}, {0, 0}},
        {"anchors", [](Tree& t) { RectOf(t.panel)->SetAnchors({0, 0}, {0.2f, 0.2f}); }, {40, -10}, {0, 0}},
        {"size along an axis",
         [](Tree& t) { RectOf(t.mid)->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100); }, {50, 190}, {0, 0}},
        {"new parent", [](Tree& t) { t.mid->SetParent(t.other, false); }, {140, 140}, {0, 0}},
        {"ancestor's new parent", [](Tree& t) { t.panel->SetParent(t.other, false); }, {90, 90}, {0, 0}},
        {"rectangle given to the plain parent", [](Tree& t) { t.plain->AddComponent<RectTransform>(); }, {440, 190}, {100, 100}},
        {"parent destroyed", [](Tree& t) { Object::DestroyImmediate(t.plain); t.inside = nullptr; }, {440, 190}, {0, 0}},
    };
    for (const Case& c : cases) {
        Tree t{};
        t.root = SceneObject::CreateWith<RectTransform>("Root");
        RectOf(t.root)->SetSizeDelta({1000, 500});
        t.panel = MakeRect("Panel", t.root, {0, 0}, {1, 1}, {0, 0}, {-100, -100});
        t.mid = MakeRect("Mid", t.panel, {0, 0}, {1, 1}, {0, 0}, {-20, -20});
        t.leaf = MakeRect("Leaf", t.mid, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        t.other = SceneObject::CreateWith<RectTransform>("Other");
        RectOf(t.other)->SetSizeDelta({300, 300});
        t.plain = SceneObject::Create("Plain", RectOf(t.root));
        t.inside = MakeRect("Inside", t.plain, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        ASSERT_EQ(RectOf(t.leaf)->Size(), Vector2(440, 190));
        ASSERT_EQ(RectOf(t.inside)->Size(), Vector2(0, 0));
        c.apply(t);
        EXPECT_EQ(RectOf(t.leaf)->Size(), c.leaf) << c.change;
        if (t.inside != nullptr) {
            EXPECT_EQ(RectOf(t.inside)->Size(), c.inside) << c.change;
        }
        for (SceneObject* object : {t.root, t.other}) Object::DestroyImmediate(object);
    }
}

// A copy placed under another parent is sized there, not where its original was.
TEST_F(RectTransformTest, CopiesAreSizedUnderTheirOwnParent) {
    SceneObject* small = SceneObject::CreateWith<RectTransform>("Small");
    RectOf(small)->SetSizeDelta({100, 100});
    SceneObject* large = SceneObject::CreateWith<RectTransform>("Large");
    RectOf(large)->SetSizeDelta({400, 200});
    SceneObject* item = MakeRect("Item", small, {0, 0}, {1, 1}, {0, 0}, {-10, -10});
    SceneObject* label = MakeRect("Label", item, {0, 0}, {1, 0.5f}, {0, 0}, {0, 0});
    ASSERT_EQ(RectOf(label)->Size(), Vector2(90, 45));
    SceneObject* copy = Object::Instantiate(item, RectOf(large));
    EXPECT_EQ(RectOf(copy)->Size(), Vector2(390, 190));
    EXPECT_EQ(RectOf(copy->GetChild(0))->Size(), Vector2(390, 95));
    EXPECT_EQ(RectOf(label)->Size(), Vector2(90, 45));
}

// A canvas leaves its layout out while nothing changed; rectangles that no setter laid out yet
// (made, copied in or given a rectangle transform) must still be placed by its next layout.
TEST_F(RectTransformTest, TheCanvasLaysOutRectanglesNoSetterPlaced) {
    struct Case {
        const char* how;
        SceneObject* (*make)(SceneObject* panel, SceneObject* elsewhere);
        Rect expected;   // world rectangle after the canvas's layout
    };
    // The panel covers x 100..300, y 50..150 (the canvas at a constant scale of 1).
    const Case cases[] = {
        {"made with the default anchors",
         [](SceneObject* panel, SceneObject*) { return SceneObject::CreateWith<RectTransform>("Made", RectOf(panel)); },
         Rect(150, 50, 100, 100)},
        {"copied from a rectangle elsewhere",
         [](SceneObject* panel, SceneObject* elsewhere) {
             return Object::Instantiate(elsewhere->GetChild(0), RectOf(panel));
         },
         Rect(280, 130, 20, 20)},
        {"a plain object given a rectangle",
         [](SceneObject* panel, SceneObject*) {
             SceneObject* plain = SceneObject::Create("Plain", RectOf(panel));
             RectOf(panel)->ApplyLayout();
             plain->AddComponent<RectTransform>();
             return plain;
         },
         Rect(150, 50, 100, 100)},
    };
    for (const Case& c : cases) {
        SceneObject* canvasObject = MakeCanvas("Canvas");
        Canvas* canvas = canvasObject->GetComponent<Canvas>();
        canvas->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
        canvas->SetScaleFactor(1.0f);
        SceneObject* panel = MakeRect("Panel", canvasObject, {0, 0}, {0, 0}, {100, 50}, {200, 100}, {0, 0});
        SceneObject* elsewhere = MakeRect("Elsewhere", canvasObject, {0, 0}, {0, 0}, {500, 400}, {40, 40}, {0, 0});
        MakeRect("Corner", elsewhere, {1, 1}, {1, 1}, {-10, -10}, {20, 20});
        canvas->RefreshLayout();
        canvas->RefreshLayout();   // nothing changed: left out
        SceneObject* made = c.make(panel, elsewhere);
        canvas->RefreshLayout();
        ExpectRect(RectOf(made)->WorldRect(), c.expected);
        canvas->RefreshLayout();
        ExpectRect(RectOf(made)->WorldRect(), c.expected);
        Object::DestroyImmediate(canvasObject);
    }
}

// A move through the plain transform survives layouts that are left out and ones that run.
TEST_F(RectTransformTest, APlainMoveStaysThroughLeftOutAndRunLayouts) {
    SceneObject* canvasObject = MakeCanvas("Canvas");
    Canvas* canvas = canvasObject->GetComponent<Canvas>();
    SceneObject* box = MakeRect("Box", canvasObject, {0, 0}, {0, 0}, {50, 50}, {80, 80});
    canvas->RefreshLayout();
    RectOf(box)->SetPosition(Vector3(321, 123, 0));
    canvas->RefreshLayout();
    canvas->RefreshLayout();
    EXPECT_NEAR(RectOf(box)->Position().x, 321.0f, 0.01f);
    EXPECT_NEAR(RectOf(box)->Position().y, 123.0f, 0.01f);
    // The move became the anchored position (canvas units), which follows the canvas's scale.
    const float before = canvas->ScaleFactor();
    ResizeScreen(1920, 1080);
    canvas->RefreshLayout();
    const float after = canvas->ScaleFactor();
    ASSERT_NE(before, after);
    EXPECT_NEAR(RectOf(box)->Position().x, 321.0f * after / before, 0.05f);
    EXPECT_NEAR(RectOf(box)->Position().y, 123.0f * after / before, 0.05f);
}

}  // namespace
}  // namespace engine::testing
