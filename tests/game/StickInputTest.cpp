// StickInput and TouchInput on a scripted pointer over a camera, a box collider and a UI panel:
// touch, hold and lift with displacements from the start point, UI and empty space under the
// pointer, press and release in one frame, and the component switched off mid-touch.
#include "game/StickInput.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "PointerSceneFixture.h"
#include "game/TouchInput.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// One raised event: its slot and its argument (zero for slots without one).
struct Event {
    std::string slot;
    Vector3 value;
};

bool operator==(const Event& a, const Event& b) {
    return a.slot == b.slot && (a.value - b.value).Magnitude() < 1e-4f;
}

std::ostream& operator<<(std::ostream& out, const Event& event) {
    return out << event.slot << "(" << event.value.x << ", " << event.value.y << ", " << event.value.z << ")";
}

Event Touch(Vector3 at) { return {"touch", at}; }
Event Hold(Vector3 by) { return {"hold", by}; }
Event Lifted() { return {"lifted", {}}; }
Event Touched() { return {"touch", {}}; }

class StickInputTest : public gametest::PointerSceneFixture {
protected:
    void SetUp() override {
        PointerSceneFixture::SetUp();
        stick = engine::SceneObject::Create("Input")->AddComponent<Snowpaint::StickInput>();
        stick->onTouch += [this](Vector3 at) { events.push_back(Touch(at)); };
        stick->onHold += [this](Vector3 by) { events.push_back(Hold(by)); };
        stick->onTouchLifted += [this] { events.push_back(Lifted()); };
    }

    // The events raised since the last call.
    std::vector<Event> Take() { return std::exchange(events, {}); }

    Snowpaint::StickInput* stick = nullptr;
    std::vector<Event> events;
};

TEST_F(StickInputTest, PressHoldAndReleaseReportStartThenDisplacementThenLift) {
    Press(kCentre);
    EXPECT_EQ(Take(), std::vector<Event>{Touch(FacePoint(kCentre))});
    Idle();
    Idle();
    EXPECT_EQ(Take(), (std::vector<Event>{Hold({0, 0, 0}), Hold({0, 0, 0})}));

    // Measured from the start each time, not accumulated frame by frame.
    MoveTo({230, 180});
    MoveTo({260, 150});
    MoveTo({140, 90});
    EXPECT_EQ(Take(), (std::vector<Event>{Hold({1, 1, 0}), Hold({2, 0, 0}), Hold({-2, -2, 0})}));

    Release({140, 90});
    Idle();
    EXPECT_EQ(Take(), std::vector<Event>{Lifted()});
}

TEST_F(StickInputTest, ATouchStartsWhereverThePressLands) {
    Press({110, 60});
    MoveTo({140, 60});
    EXPECT_EQ(Take(), (std::vector<Event>{Touch(FacePoint({110, 60})), Hold({1, 0, 0})}));
}

TEST_F(StickInputTest, APressOnUiStartsNoTouchButItsReleaseIsReported) {
    Press(kOnPanel);
    MoveTo(kCentre);  // dragged from the panel onto the board
    MoveTo({230, 150});
    EXPECT_TRUE(Take().empty());
    Release({230, 150});
    EXPECT_EQ(Take(), std::vector<Event>{Lifted()});

    // The next press on the board is a fresh touch.
    Press(kCentre);
    EXPECT_EQ(Take(), std::vector<Event>{Touch(FacePoint(kCentre))});
}

TEST_F(StickInputTest, HeldFramesOverUiRaiseNothingAndAReleaseThereStillLifts) {
    Press(kCentre);
    MoveTo(kOnPanel);
    MoveTo({50, 20});
    EXPECT_EQ(Take(), std::vector<Event>{Touch(FacePoint(kCentre))});
    MoveTo({230, 150});  // back on the board: same touch, same start
    EXPECT_EQ(Take(), std::vector<Event>{Hold({1, 0, 0})});
    MoveTo(kOnPanel);
    Release(kOnPanel);
    EXPECT_EQ(Take(), std::vector<Event>{Lifted()});
}

TEST_F(StickInputTest, LeavingEveryColliderPausesHoldAndReturningResumesFromTheFirstStart) {
    Press(kCentre);
    MoveTo(kBesideBoard);
    Idle();
    EXPECT_EQ(Take(), std::vector<Event>{Touch(FacePoint(kCentre))});
    MoveTo({290, 120});
    EXPECT_EQ(Take(), std::vector<Event>{Hold({3, -1, 0})});
}

TEST_F(StickInputTest, APressOnEmptySpaceStartsNoTouchEvenWhenTheFingerMovesOntoTheBoard) {
    Press(kBesideBoard);
    MoveTo(kCentre);
    MoveTo({230, 150});
    EXPECT_TRUE(Take().empty());
    Release({230, 150});
    EXPECT_EQ(Take(), std::vector<Event>{Lifted()});
}

TEST_F(StickInputTest, PressAndReleaseInOneFrameIsOnlyALift) {
    Tap(kCentre);
    Idle();
    EXPECT_EQ(Take(), std::vector<Event>{Lifted()});
    MoveTo({230, 150});
    EXPECT_TRUE(Take().empty());  // no touch was started
}

TEST_F(StickInputTest, EveryReleaseIsReportedEvenWithoutATouch) {
    board->SetActive(false);  // nothing to hit at all
    Press(kCentre);
    Idle();
    EXPECT_TRUE(Take().empty());
    Release(kCentre);
    EXPECT_EQ(Take(), std::vector<Event>{Lifted()});
}

TEST_F(StickInputTest, WithoutAMainCameraNothingIsTouchedButReleasesAreReported) {
    camera->SetEnabled(false);
    Press(kCentre);
    Idle();
    Release(kCentre);
    EXPECT_EQ(Take(), std::vector<Event>{Lifted()});
}

TEST_F(StickInputTest, SwitchedOffMidTouchTheTouchEndsAndTheNextPressIsANewTouch) {
    Press(kCentre);
    Take();
    stick->SetEnabled(false);
    MoveTo({230, 150});
    Release({230, 150});
    EXPECT_TRUE(Take().empty());  // switched off: nothing at all

    stick->SetEnabled(true);
    Press({260, 180});  // a fresh touch, not a held frame of the old one
    MoveTo({290, 180});
    EXPECT_EQ(Take(), (std::vector<Event>{Touch(FacePoint({260, 180})), Hold({1, 0, 0})}));
}

TEST_F(StickInputTest, SwitchedOffAndOnWhileStillHeldReportsNothingUntilANewPress) {
    Press(kCentre);
    Take();
    stick->SetEnabled(false);
    stick->SetEnabled(true);
    MoveTo({230, 150});  // the old touch is over: its held frames raise nothing
    EXPECT_TRUE(Take().empty());
    Release({230, 150});
    Press({260, 180});
    EXPECT_EQ(Take(), (std::vector<Event>{Lifted(), Touch(FacePoint({260, 180}))}));
}

TEST_F(StickInputTest, SwitchedOffAndOnWithoutATouchChangesNothing) {
    stick->SetEnabled(false);
    stick->SetEnabled(true);
    Press(kCentre);
    EXPECT_EQ(Take(), std::vector<Event>{Touch(FacePoint(kCentre))});
}

// ---- TouchInput ----------------------------------------------------------------------------------

class TouchInputTest : public gametest::PointerSceneFixture {
protected:
    void SetUp() override {
        PointerSceneFixture::SetUp();
        touch = engine::SceneObject::Create("Input")->AddComponent<Snowpaint::TouchInput>();
        touch->onTouch += [this] { events.push_back(Touched()); };
        touch->onHold += [this](Vector3 at) { events.push_back({"hold", at}); };
        touch->onTouchLifted += [this] { events.push_back(Lifted()); };
    }

    std::vector<Event> Take() { return std::exchange(events, {}); }

    Snowpaint::TouchInput* touch = nullptr;
    std::vector<Event> events;
};

TEST_F(TouchInputTest, PressReportsTouchAndPointThenHeldFramesReportAbsolutePoints) {
    Press(kCentre);
    EXPECT_EQ(Take(), (std::vector<Event>{Touched(), Event{"hold", FacePoint(kCentre)}}));
    MoveTo({230, 180});
    EXPECT_EQ(Take(), (std::vector<Event>{Event{"hold", FacePoint({230, 180})}}));
    MoveTo(kBesideBoard);  // no hit: nothing
    EXPECT_TRUE(Take().empty());
    Release(kBesideBoard);
    EXPECT_EQ(Take(), std::vector<Event>{Lifted()});
}

TEST_F(TouchInputTest, MakesNoUiTestAndReportsPressesOffTheScene) {
    Press(kOnPanel);  // the board lies behind the panel
    EXPECT_EQ(Take(), (std::vector<Event>{Touched(), Event{"hold", FacePoint(kOnPanel)}}));
    Release(kOnPanel);
    Press(kBesideBoard);
    EXPECT_EQ(Take(), (std::vector<Event>{Lifted(), Touched()}));
}

TEST_F(TouchInputTest, PressAndReleaseInOneFrameIsOnlyALift) {
    Tap(kCentre);
    EXPECT_EQ(Take(), std::vector<Event>{Lifted()});
}

TEST_F(TouchInputTest, SwitchedOffItReportsNothing) {
    touch->SetEnabled(false);
    Press(kCentre);
    Release(kCentre);
    EXPECT_TRUE(Take().empty());
}

}  // namespace
