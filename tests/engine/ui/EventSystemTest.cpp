// Pointer routing: hits through canvases, groups and receivers; event order of drags.
#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine::testing {
namespace {

// Records every pointer event it gets, with its own name.
class Recorder : public Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public BeginDragHandler,
                 public DragHandler,
                 public EndDragHandler {
public:
    explicit Recorder(std::vector<std::string>* log) : log(log) {}
    void OnPointerDown(PointerEventData&) override { log->push_back(Name() + ":down"); }
    void OnPointerUp(PointerEventData&) override { log->push_back(Name() + ":up"); }
    void OnPointerClick(PointerEventData&) override { log->push_back(Name() + ":click"); }
    void OnBeginDrag(PointerEventData&) override { log->push_back(Name() + ":begin"); }
    void OnDrag(PointerEventData& e) override {
        log->push_back(Name() + ":drag");
        lastDrag = e.position;
    }
    void OnEndDrag(PointerEventData&) override { log->push_back(Name() + ":end"); }
    std::vector<std::string>* log;
    Vector2 lastDrag;
};

// A graphic whose hit test, the first time, adds graphics to its canvas and then asks for a
// whole raycast of its own, as a game's custom shape might; it draws nothing.
class AskingGraphic : public Graphic {
public:
    void Draw(UiRenderer&, const GraphicDrawContext&) override {}
    bool HitTest(Vector2 screenPoint) const override {
        if (!asked) {
            asked = true;
            for (int i = 0; i < 64; ++i) grow(i);
            nestedHit = EventSystem::RaycastAll(screenPoint).graphic;
        }
        return Graphic::HitTest(screenPoint);
    }
    std::function<void(int)> grow;                 // adds one graphic to the canvas
    mutable bool asked = false;
    mutable const Graphic* nestedHit = nullptr;
};

class EventSystemTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        StartWorld(1280, 720);
        events = MakeEventSystem();
        canvas = MakeCanvas("Canvas");
    }

    // A button with an image, centred at (x, y) pixels (canvas scale 1), counting clicks.
    Button* MakeButton(const std::string& name, SceneObject* parent, Vector2 centre, int* clicks) {
        SceneObject* object = MakeRect(name, parent, {0, 0}, {0, 0}, centre, {100, 60});
        object->AddComponent<Image>();
        Button* button = object->AddComponent<Button>();
        button->onClick += [clicks] { ++*clicks; };
        return button;
    }

    EventSystem* events = nullptr;
    SceneObject* canvas = nullptr;
};

TEST_F(EventSystemTest, ClickReachesTheButtonUnderThePointer) {
    int left = 0, right = 0;
    MakeButton("Left", canvas, {200, 300}, &left);
    MakeButton("Right", canvas, {600, 300}, &right);
    Tap({205, 310});
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 0);
    Tap({400, 300});   // between them
    EXPECT_EQ(left + right, 1);
}

TEST_F(EventSystemTest, PressAndReleaseOnDifferentObjectsIsNoClick) {
    int left = 0, right = 0;
    MakeButton("Left", canvas, {200, 300}, &left);
    MakeButton("Right", canvas, {600, 300}, &right);
    Press({200, 300});
    MoveTo({600, 300});
    Release({600, 300});
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 0);
}

// An overlay panel in a canvas group covers the button: the group decides whether it blocks.
TEST_F(EventSystemTest, CanvasGroupBlocksOrLetsThroughTheButtonBelow) {
    int under = 0;
    MakeButton("Under", canvas, {400, 300}, &under);
    SceneObject* overlay = MakeRect("Overlay", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    overlay->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.5f));
    CanvasGroup* group = overlay->AddComponent<CanvasGroup>();
    int onTop = 0;
    MakeButton("OnTop", overlay, {900, 300}, &onTop);

    Tap({400, 300});
    EXPECT_EQ(under, 0) << "the blocking overlay takes the click";
    EXPECT_TRUE(events->IsPointerOverUi());
    Tap({900, 300});
    EXPECT_EQ(onTop, 1);

    group->SetBlocksRaycasts(false);
    Tap({400, 300});
    EXPECT_EQ(under, 1) << "a group that does not block lets the click through";
    Tap({900, 300});
    EXPECT_EQ(onTop, 1) << "its own controls are not hit either";

    group->SetBlocksRaycasts(true);
    group->SetInteractable(false);
    Tap({900, 300});
    EXPECT_EQ(onTop, 1) << "a group that is not interactable keeps its buttons quiet";
    Tap({400, 300});
    EXPECT_EQ(under, 1) << "but it still blocks";
}

// The popup's own canvas and receiver: switched off it neither receives nor blocks.
TEST_F(EventSystemTest, ReceiverSwitchedOffBlocksNothingAndDeliversNothing) {
    int under = 0, popupButton = 0;
    MakeButton("Under", canvas, {640, 360}, &under);
    SceneObject* popup = MakeCanvas("Popup", 10);
    SceneObject* card = MakeRect("Card", popup, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    card->AddComponent<Image>();
    MakeButton("Continue", card, {640, 360}, &popupButton);

    Tap({640, 360});
    EXPECT_EQ(popupButton, 1);
    EXPECT_EQ(under, 0);

    popup->GetComponent<UiRaycaster>()->SetEnabled(false);
    Tap({640, 360});
    EXPECT_EQ(popupButton, 1);
    EXPECT_EQ(under, 1);

    // Without any receiver on the lower canvas the pointer is over no UI at all.
    canvas->GetComponent<UiRaycaster>()->SetEnabled(false);
    Tap({640, 360});
    EXPECT_EQ(under, 1);
    EXPECT_FALSE(events->IsPointerOverUi());
}

TEST_F(EventSystemTest, HigherSortOrderWinsWhateverTheCreationOrder) {
    int low = 0, high = 0;
    SceneObject* top = MakeCanvas("Top", 5);
    SceneObject* bottom = MakeCanvas("Bottom", -5);
    MakeButton("High", top, {300, 300}, &high);
    MakeButton("Low", bottom, {300, 300}, &low);
    Tap({300, 300});
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);
    top->GetComponent<Canvas>()->SetSortOrder(-10);
    Tap({300, 300});
    EXPECT_EQ(low, 1);
}

TEST_F(EventSystemTest, LaterSiblingIsOnTop) {
    int first = 0, second = 0;
    Button* a = MakeButton("First", canvas, {300, 300}, &first);
    MakeButton("Second", canvas, {300, 300}, &second);
    Tap({300, 300});
    EXPECT_EQ(second, 1);
    a->transform()->SetAsLastSibling();
    Tap({300, 300});
    EXPECT_EQ(first, 1);
}

// A raycast made from inside a hit test (through the same receiver, after the hit test grew
// the canvas) leaves the outer one whole.
TEST_F(EventSystemTest, ARaycastInsideAHitTestLeavesTheOuterOneWhole) {
    int below = 0;
    Button* button = MakeButton("Below", canvas, {300, 300}, &below);
    SceneObject* shape = MakeRect("Shape", canvas, {0, 0}, {0, 0}, {300, 300}, {40, 40});
    AskingGraphic* asking = shape->AddComponent<AskingGraphic>();
    asking->grow = [this](int i) {
        MakeRect("Filler" + std::to_string(i), canvas, {0, 0}, {0, 0}, {900, 600}, {10, 10})->AddComponent<Image>();
    };
    SceneObject* cover = MakeRect("Cover", canvas, {0, 0}, {0, 0}, {600, 300}, {40, 40});
    cover->AddComponent<Image>()->SetRaycastTarget(false);  // above the shape, never hit
    const UiRaycastResult hit = EventSystem::RaycastAll({300, 300});
    EXPECT_EQ(hit.graphic, asking);
    EXPECT_EQ(asking->nestedHit, asking);
    EXPECT_EQ(EventSystem::RaycastAll({300, 300}).graphic, asking);
    EXPECT_EQ(EventSystem::RaycastAll({260, 300}).graphic, button->GetComponent<Image>());
}

// A drag delivers down, begin, drag..., up, click, end, in that order.
TEST_F(EventSystemTest, DragEventsArriveInOrderWithClickBeforeEndDrag) {
    std::vector<std::string> log;
    SceneObject* target = MakeRect("Target", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    target->AddComponent<Image>();
    auto* recorder = target->AddComponent<Recorder>(&log);
    Press({100, 100});
    MoveTo({105, 100});   // within the threshold: no drag yet
    EXPECT_EQ(log, std::vector<std::string>({"Target:down"}));
    MoveTo({130, 100});
    MoveTo({160, 120});
    Release({160, 120});
    EXPECT_EQ(log, std::vector<std::string>({"Target:down", "Target:begin", "Target:drag", "Target:drag",
                                             "Target:up", "Target:click", "Target:end"}));
    EXPECT_EQ(recorder->lastDrag, Vector2(160, 120));
}

// Events bubble from the hit graphic to the first parent that handles them.
TEST_F(EventSystemTest, EventsBubbleToTheNearestHandlingParent) {
    std::vector<std::string> log;
    SceneObject* parent = MakeRect("Parent", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    parent->AddComponent<Recorder>(&log);
    SceneObject* child = MakeRect("Child", parent, {0, 0}, {0, 0}, {200, 200}, {50, 50});
    child->AddComponent<Image>();
    Tap({200, 200});
    EXPECT_EQ(log, std::vector<std::string>({"Parent:down", "Parent:up", "Parent:click"}));
    log.clear();
    Tap({600, 600});   // the parent has no graphic of its own: nothing is hit
    EXPECT_TRUE(log.empty());
}

// A graphic that is not a ray-cast target is looked through.
TEST_F(EventSystemTest, NonRaycastTargetGraphicsAreTransparentToThePointer) {
    int under = 0;
    MakeButton("Under", canvas, {300, 300}, &under);
    SceneObject* label = MakeRect("Label", canvas, {0, 0}, {0, 0}, {300, 300}, {200, 200});
    label->AddComponent<Image>()->SetRaycastTarget(false);
    Tap({300, 300});
    EXPECT_EQ(under, 1);
}

TEST_F(EventSystemTest, InactiveOrDisabledButtonsGetNothing) {
    int clicks = 0;
    Button* button = MakeButton("Button", canvas, {300, 300}, &clicks);
    button->SetInteractable(false);
    Tap({300, 300});
    EXPECT_EQ(clicks, 0);
    button->SetInteractable(true);
    button->Owner()->SetActive(false);
    Tap({300, 300});
    EXPECT_EQ(clicks, 0);
    button->Owner()->SetActive(true);
    Tap({300, 300});
    EXPECT_EQ(clicks, 1);
}

// The floating developer button: dragging it moves it and its click handler is taken away
// while the drag lasts, so the release that ends the drag opens nothing.
class DragMover : public Component, public DragHandler, public EndDragHandler {
public:
    void OnCreate() override { button = GetComponent<Button>(); }
    void OnDrag(PointerEventData& e) override {
        transform()->SetPosition(Vector3(e.position.x, e.position.y, 0));
        button->onClick -= runtime::Bind(this, &DragMover::Click);
    }
    void OnEndDrag(PointerEventData&) override { button->onClick += runtime::Bind(this, &DragMover::Click); }
    void Click() { ++clicks; }
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(EventSystemTest, DraggedButtonMovesWithoutClickingAndTapsAfterwards) {
    SceneObject* object = MakeRect("DevButton", canvas, {0, 0}, {0, 0}, {100, 100}, {60, 60});
    object->AddComponent<Image>();
    object->AddComponent<Button>();
    auto* mover = object->AddComponent<DragMover>();
    mover->button->onClick += runtime::Bind(mover, &DragMover::Click);

    Tap({100, 100});
    EXPECT_EQ(mover->clicks, 1);

    Press({100, 100});
    MoveTo({300, 200});
    MoveTo({700, 500});
    Release({700, 500});
    EXPECT_EQ(mover->clicks, 1) << "the release ending the drag is no tap";
    EXPECT_NEAR(RectOf(object)->Position().x, 700.0f, 0.01f);
    EXPECT_NEAR(RectOf(object)->Position().y, 500.0f, 0.01f);

    Step();
    Tap({700, 500});
    EXPECT_EQ(mover->clicks, 2) << "the button stays where it was dropped and taps again";
}

TEST_F(EventSystemTest, OnlyTheCurrentEventSystemDelivers) {
    int clicks = 0;
    MakeButton("Button", canvas, {300, 300}, &clicks);
    MakeEventSystem();   // a second one must not deliver the click twice
    Tap({300, 300});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::Current(), events);
}

}  // namespace
}  // namespace engine::testing
