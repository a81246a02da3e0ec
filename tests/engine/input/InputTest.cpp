// Input: scripted event sequences fed between frames, checked against the per-frame state.
#include "engine/input/Input.h"
#include "engine/input/Screen.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "runtime/Errors.h"

namespace engine {
namespace {

// Input keeps its state in statics shared by the whole process, so the fixture clears it before
// and after each test; a button left down would otherwise leak into the next one. Tests post
// events through Feed(), call BeginFrame() to take them in, then compare the state of that frame.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Clear(); }
    void TearDown() override { Input::Clear(); }

    static InputFeed& Feed() { return Input::Feed(); }

    // The pointer's three flags of the current frame.
    struct PointerFlags {
        // Pressed and released are events of one frame, while held is the state at the frame's
        // end. The braces in the tests list them in this order.
        bool pressed, held, released;
        // The defaulted comparison lets EXPECT_EQ check the three flags at once.
        bool operator==(const PointerFlags&) const = default;
    };
    static PointerFlags Pointer() { return {Input::PointerPressed(), Input::PointerHeld(), Input::PointerReleased()}; }
};

TEST_F(InputTest, MouseClickOverSeveralFrames) {
    // The event is posted before BeginFrame, which is the call that makes it part of a frame.
    Feed().MouseDown(MouseButton::Left, {10, 20});
    Input::BeginFrame();
    EXPECT_EQ(Pointer(), (PointerFlags{true, true, false}));
    EXPECT_TRUE(Input::PointerPosition() == Vector2(10, 20));

    Feed().MouseMove({15, 25});
    Input::BeginFrame();
    EXPECT_EQ(Pointer(), (PointerFlags{false, true, false}));
    EXPECT_TRUE(Input::PointerPosition() == Vector2(15, 25));

    Input::BeginFrame();  // no events: still held, nothing new
    EXPECT_EQ(Pointer(), (PointerFlags{false, true, false}));

    Feed().MouseUp(MouseButton::Left, {16, 26});
    Input::BeginFrame();
    EXPECT_EQ(Pointer(), (PointerFlags{false, false, true}));
    EXPECT_TRUE(Input::PointerPosition() == Vector2(16, 26));

    // A release shows for one frame; with no new events the next has no flag set.
    Input::BeginFrame();
    EXPECT_EQ(Pointer(), (PointerFlags{false, false, false}));
}

TEST_F(InputTest, PressAndReleaseInOneFrameShowBoth) {
    struct Case {
        const char* name;
        // Several events posted before one BeginFrame collapse into a single set of flags.
        std::vector<bool> downs;  // true = down, false = up, in posting order
        PointerFlags expected;
    };
    // Held follows the last event, while pressed and released remember that a change happened.
    // "down up" thus gives pressed and released without held, and "down up down" gives all three.
    // An up without a down changes nothing.
    const Case cases[] = {
        {"down up", {true, false}, {true, false, true}},
        {"down up down", {true, false, true}, {true, true, true}},
        {"down up down up", {true, false, true, false}, {true, false, true}},
        {"up alone is ignored", {false}, {false, false, false}},
        {"down down", {true, true}, {true, true, false}},
    };
    for (const Case& c : cases) {
        // Without this, the button left down by "down up down" would still be down when the next
        // case starts.
        Input::Clear();
        for (bool down : c.downs) {
            if (down) Feed().MouseDown(MouseButton::Left, {1, 1});
            else Feed().MouseUp(MouseButton::Left, {1, 1});
        }
        Input::BeginFrame();
        EXPECT_EQ(Pointer(), c.expected) << c.name;
        // With the left button as the pointer's source, its own queries must agree with the
        // pointer flags.
        EXPECT_EQ(Input::MouseButtonDown(MouseButton::Left), c.expected.pressed) << c.name;
        EXPECT_EQ(Input::MouseButtonHeld(MouseButton::Left), c.expected.held) << c.name;
        EXPECT_EQ(Input::MouseButtonUp(MouseButton::Left), c.expected.released) << c.name;
    }
}

TEST_F(InputTest, RightButtonIsNotThePrimaryPointer) {
    Feed().MouseDown(MouseButton::Right, {5, 5});
    Input::BeginFrame();
    EXPECT_TRUE(Input::MouseButtonDown(MouseButton::Right));
    EXPECT_TRUE(Input::MouseButtonHeld(MouseButton::Right));
    EXPECT_EQ(Pointer(), (PointerFlags{false, false, false}));
    // AnyKeyDown counts mouse buttons too: no key was posted here.
    EXPECT_TRUE(Input::AnyKeyDown());
    Feed().MouseUp(MouseButton::Right, {5, 5});
    Input::BeginFrame();
    EXPECT_TRUE(Input::MouseButtonUp(MouseButton::Right));
    EXPECT_FALSE(Input::MouseButtonHeld(MouseButton::Right));
    EXPECT_FALSE(Input::MouseButtonDown(MouseButton::Right));
}

TEST_F(InputTest, FirstFingerIsPrimaryAndOthersDoNotMoveIt) {
    // Finger ids come with the events and need not start at 0. GetTouch takes a position in the
    // list instead, so finger 7 is touch 0.
    Feed().TouchBegan(7, {100, 100});
    Input::BeginFrame();
    EXPECT_EQ(Pointer(), (PointerFlags{true, true, false}));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    Feed().TouchBegan(8, {300, 300});
    // Moving in the frame it began does not change this finger's phase: it is still reported as
    // Began below.
    Feed().TouchMoved(8, {310, 300});
    Input::BeginFrame();
    EXPECT_EQ(Pointer(), (PointerFlags{false, true, false}));  // a second finger is no new press
    EXPECT_TRUE(Input::PointerPosition() == Vector2(100, 100));
    ASSERT_EQ(Input::TouchCount(), 2);
    // Finger 7 had no event this frame, so it is listed as Stationary, not dropped.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

    Feed().TouchMoved(7, {120, 90});
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerPosition() == Vector2(120, 90));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is the new position minus the last one: (120 - 100, 90 - 100) = (20, -10).
    EXPECT_TRUE(Input::GetTouch(0).deltaPosition == Vector2(20, -10));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

    // The primary finger lifts: released, and the remaining finger does not take over.
    Feed().TouchEnded(7, {121, 90});
    // The lifted finger stays in the list for this frame so that its Ended phase can be read,
    // which is why the count is still 2.
    Input::BeginFrame();
    EXPECT_EQ(Pointer(), (PointerFlags{false, false, true}));
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    Feed().TouchMoved(8, {400, 400});
    Input::BeginFrame();
    EXPECT_EQ(Pointer(), (PointerFlags{false, false, false}));
    // The pointer rests where the primary finger lifted, (121, 90), although finger 8 has moved to
    // (400, 400).
    EXPECT_TRUE(Input::PointerPosition() == Vector2(121, 90));
    ASSERT_EQ(Input::TouchCount(), 1);  // the ended finger is gone
    EXPECT_EQ(Input::GetTouch(0).fingerId, 8);

    // Only a new finger going down is a new press.
    Feed().TouchBegan(9, {50, 60});
    // Finger 8 is still down, yet finger 9 gets the pointer because it went down while nothing
    // held it.
    Input::BeginFrame();
    EXPECT_EQ(Pointer(), (PointerFlags{true, true, false}));
    EXPECT_TRUE(Input::PointerPosition() == Vector2(50, 60));
}

TEST_F(InputTest, TapWithinOneFrameListsBeganThenEnded) {
    Feed().TouchBegan(1, {10, 10});
    Feed().TouchEnded(1, {12, 10});
    Input::BeginFrame();
    // The pointer can show press and release in one frame, but a touch has one phase per frame.
    // Began is listed first and Ended waits for the next frame.
    EXPECT_EQ(Pointer(), (PointerFlags{true, false, true}));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The late Ended phase brings no second release, since the pointer already reported it in the
    // frame before.
    EXPECT_EQ(Pointer(), (PointerFlags{false, false, false}));
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, CanceledTouchReleasesAndShowsCanceled) {
    Feed().TouchBegan(3, {10, 10});
    Input::BeginFrame();
    // A canceled touch releases the pointer as a lifted one does; the phase tells the two apart.
    Feed().TouchCanceled(3, {10, 10});
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerReleased());
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    // One touch is listed, so 1 is the first index past the end. Bad indices throw instead of
    // returning an empty touch.
    EXPECT_THROW(Input::GetTouch(1), runtime::IndexOutOfRangeError);
    EXPECT_THROW(Input::GetTouch(-1), runtime::IndexOutOfRangeError);
}

TEST_F(InputTest, MouseAndFingerDoNotStealThePointerFromEachOther) {
    // The mouse goes down first and so holds the pointer; the finger that follows in the same
    // frame does not take it.
    Feed().MouseDown(MouseButton::Left, {1, 1});
    Feed().TouchBegan(4, {50, 50});
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerPressed());
    Feed().TouchEnded(4, {50, 50});  // not the holder: no release
    Input::BeginFrame();
    EXPECT_EQ(Pointer(), (PointerFlags{false, true, false}));
    EXPECT_TRUE(Input::PointerPosition() == Vector2(1, 1));
    Feed().MouseUp(MouseButton::Left, {2, 2});
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerReleased());
}

TEST_F(InputTest, ResetInputAxesBlanksOnlyTheCurrentFrame) {
    Feed().MouseDown(MouseButton::Left, {1, 1});
    Feed().TouchBegan(2, {5, 5});
    Feed().Text("ab");
    Feed().Scroll({0, 3});
    Input::BeginFrame();
    // The reset comes after BeginFrame because it blanks what that frame has already taken in.
    // Calling it earlier would leave the posted events to appear.
    Input::ResetInputAxes();
    EXPECT_EQ(Pointer(), (PointerFlags{false, false, false}));
    EXPECT_FALSE(Input::MouseButtonHeld(MouseButton::Left));
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(Input::InputString().empty());
    EXPECT_TRUE(Input::ScrollDelta() == Vector2::zero());
    EXPECT_FALSE(Input::AnyKeyDown());

    Input::BeginFrame();  // still physically down: held again, but no second press
    EXPECT_EQ(Pointer(), (PointerFlags{false, true, false}));
    EXPECT_EQ(Input::TouchCount(), 1);
    // The finger comes back as Stationary, not Began, so the reset hides a touch without
    // restarting it.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, KeysAndTextForTextFields) {
    // Pieces of text posted in one frame are joined in order, the two-byte character stays whole,
    // and the empty piece adds nothing.
    Feed().Text("h");
    Feed().Text("\xC3\xA9");  // UTF-8 e acute
    Feed().Text("");
    Feed().KeyDown(KeyCode::Backspace);
    Feed().KeyDown(KeyCode::Enter);
    // Enter goes down and up within the frame, so it reports both changes but is not held.
    Feed().KeyUp(KeyCode::Enter);
    Input::BeginFrame();
    EXPECT_EQ(Input::InputString(), "h\xC3\xA9");
    EXPECT_TRUE(Input::KeyDown(KeyCode::Backspace));
    EXPECT_TRUE(Input::KeyHeld(KeyCode::Backspace));
    EXPECT_TRUE(Input::KeyDown(KeyCode::Enter));
    EXPECT_TRUE(Input::KeyUp(KeyCode::Enter));
    EXPECT_FALSE(Input::KeyHeld(KeyCode::Enter));
    EXPECT_FALSE(Input::KeyDown(KeyCode::Escape));
    // None and Count are accepted by the query and answer false.
    EXPECT_FALSE(Input::KeyDown(KeyCode::None));
    EXPECT_FALSE(Input::KeyDown(KeyCode::Count));

    Input::BeginFrame();
    // Text and key presses last one frame, while Backspace stays held because no up was posted.
    EXPECT_TRUE(Input::InputString().empty());
    EXPECT_FALSE(Input::KeyDown(KeyCode::Backspace));
    EXPECT_TRUE(Input::KeyHeld(KeyCode::Backspace));
}

TEST_F(InputTest, ScrollSumsWithinAFrame) {
    Feed().Scroll({0, 1});
    Feed().Scroll({0.5f, 2});
    Input::BeginFrame();
    // The sum is taken per axis: 0 + 0.5 and 1 + 2. It starts again from zero in the next frame.
    EXPECT_TRUE(Input::ScrollDelta() == Vector2(0.5f, 3));
    Input::BeginFrame();
    EXPECT_TRUE(Input::ScrollDelta() == Vector2::zero());
}

TEST_F(InputTest, ReleaseAllLiftsEverything) {
    Feed().MouseDown(MouseButton::Left, {1, 1});
    Feed().MouseDown(MouseButton::Right, {1, 1});
    Feed().KeyDown(KeyCode::LeftArrow);
    Feed().TouchBegan(5, {9, 9});
    Input::BeginFrame();
    // The releases show up after the next BeginFrame, like posted events, so code that waits for
    // an up still gets one. The finger ends as Canceled, not Ended.
    Feed().ReleaseAll();
    Input::BeginFrame();
    EXPECT_EQ(Pointer(), (PointerFlags{false, false, true}));
    EXPECT_TRUE(Input::MouseButtonUp(MouseButton::Right));
    EXPECT_TRUE(Input::KeyUp(KeyCode::LeftArrow));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    // A later up of a button already lifted is no second release.
    Feed().MouseUp(MouseButton::Left, {1, 1});
    Input::BeginFrame();
    EXPECT_FALSE(Input::PointerReleased());
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, MouseHoverMovesPointerPositionOnlyWhileNothingIsHeld) {
    // No mouse event has arrived since SetUp cleared the state, so no mouse is known yet. The
    // first move is enough to make it present.
    EXPECT_FALSE(Input::MousePresent());
    Feed().MouseMove({30, 40});
    Input::BeginFrame();
    EXPECT_TRUE(Input::MousePresent());
    EXPECT_TRUE(Input::MousePosition() == Vector2(30, 40));
    EXPECT_TRUE(Input::PointerPosition() == Vector2(30, 40));
    Feed().TouchBegan(1, {5, 5});
    // The finger went down first, so this move changes MousePosition but not PointerPosition.
    Feed().MouseMove({70, 80});
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerPosition() == Vector2(5, 5));  // the finger holds the pointer
    EXPECT_TRUE(Input::MousePosition() == Vector2(70, 80));
}

TEST_F(InputTest, EventsPostedFromAnotherThreadArriveInOrder) {
    std::thread poster([] {
        for (int i = 0; i < 100; ++i) Input::Feed().MouseMove({static_cast<float>(i), 0});
        Input::Feed().MouseDown(MouseButton::Left, {100, 0});
    });
    // Joining first means that all 101 events are posted before BeginFrame, so the result does not
    // depend on thread timing.
    poster.join();
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerPressed());
    // The moves end at x = 99, so 100 shows that the button event was applied last and carried its
    // own position.
    EXPECT_TRUE(Input::MousePosition() == Vector2(100, 0));
}

TEST(Screen, KeepsSizeAndDensityAndRejectsNegatives) {
    Screen::SetSize(1080, 1920);
    Screen::SetDpi(420);
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    EXPECT_EQ(Screen::Dpi(), 420.0f);
    // A negative value becomes 0 on its own axis, and the valid height of 10 is still taken. The
    // earlier 1080 is not kept.
    Screen::SetSize(-5, 10);
    Screen::SetDpi(-1);
    EXPECT_EQ(Screen::Width(), 0);
    EXPECT_EQ(Screen::Height(), 10);
    EXPECT_EQ(Screen::Dpi(), 0.0f);
}

} // namespace
} // namespace engine
