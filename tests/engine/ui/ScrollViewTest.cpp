// Scroll views: dragging and wheeling the content, its range, clipping of drawing and hits;
// the vertical layout that stacks the content.
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/VerticalLayout.h"

namespace engine::testing {
namespace {

// Checks a scroll view whose content is ten clickable rows stacked by a vertical layout. SetUp
// builds the tree and runs one frame, so each test starts from a finished layout at offset 0. The
// tests then scroll by pointer, wheel or SetScrollOffset and read the offset, the rows' world
// rectangles, drawn pixels or the row numbers in clicked. Offsets and sizes are in canvas units,
// pointer positions and world rectangles in pixels, two to a unit.
class ScrollViewTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        StartWorld(800, 600);
        MakeEventSystem();
        canvasObject = MakeCanvas("Canvas");
        Canvas* canvas = canvasObject->GetComponent<Canvas>();
        canvas->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
        canvas->SetScaleFactor(2.0f);   // one unit is two pixels: drags convert
        // A 200 x 200 unit viewport at (100, 50) units, ten rows of 60 units with 10 between.
        viewport = MakeRect("Viewport", canvasObject, {0, 0}, {0, 0}, {100, 50}, {200, 200}, {0, 0});
        viewport->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0));
        scroll = viewport->AddComponent<ScrollView>();
        SceneObject* content = MakeRect("Content", viewport, {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
        layout = content->AddComponent<VerticalLayout>();
        layout->SetPadding(0.0f);
        layout->SetSpacing(10.0f);
        scroll->SetContent(RectOf(content));
        for (int i = 0; i < 10; ++i) {
            SceneObject* row = MakeRect("Row" + std::to_string(i), content, {0, 1}, {1, 1}, {0, 0}, {0, 60});
            row->AddComponent<Image>()->SetColor(Color(1, 0, 0, 1));
            // The index is captured by value because the callback runs after the loop has ended;
            // clicked then lists the rows in click order.
            row->AddComponent<Button>()->onClick += [this, i] { clicked.push_back(i); };
        }
        Step();
    }

    // Finds the row by the name SetUp gave it. At offset 0 row i has its bottom at 380 - 140 * i
    // pixels and its top 120 higher, so row 2 spans 100..220.
    Rect RowRect(int i) const { return RectOf(viewport->FindChild("Content/Row" + std::to_string(i)))->WorldRect(); }

    SceneObject* canvasObject = nullptr;
    SceneObject* viewport = nullptr;
    ScrollView* scroll = nullptr;
    VerticalLayout* layout = nullptr;
    std::vector<int> clicked;
};

TEST_F(ScrollViewTest, LayoutStacksRowsFromTheTopAndFitsTheContent) {
    EXPECT_FLOAT_EQ(layout->ContentHeight(), 10 * 60.0f + 9 * 10.0f);
    // Viewport top at (50 + 200) units = 500 px; row 0 spans 380..500 px, row 1 360 px lower.
    EXPECT_FLOAT_EQ(RowRect(0).y + RowRect(0).height, 500.0f);
    EXPECT_FLOAT_EQ(RowRect(1).y + RowRect(1).height, 500.0f - 140.0f);
    EXPECT_FLOAT_EQ(RowRect(0).width, 400.0f);
    EXPECT_FLOAT_EQ(scroll->MaxScrollOffset(), 690.0f - 200.0f);
}

TEST_F(ScrollViewTest, DragMovesTheContentInCanvasUnitsAndDoesNotClick) {
    // The press lands on row 1 (240..360 px). The content follows the pointer up by 100 px, so row
    // 1, now at 340..460, is still under the release at 400: it is the drag that must keep this
    // from counting as a click.
    Press({300, 300});
    for (int i = 1; i <= 5; ++i) MoveTo({300.0f, 300.0f + 20.0f * i});
    Release({300, 400});
    EXPECT_NEAR(scroll->ScrollOffset(), 50.0f, 0.01f);   // 100 px at two pixels per unit
    EXPECT_TRUE(clicked.empty());
    EXPECT_FALSE(scroll->IsDragging());
    Tap({300, 300});
    EXPECT_EQ(clicked.size(), 1u);   // a tap still clicks the row under it
}

TEST_F(ScrollViewTest, OffsetStaysWithinTheOverflowAndShortContentDoesNotMove) {
    scroll->SetScrollOffset(-50.0f);
    EXPECT_EQ(scroll->ScrollOffset(), 0.0f);
    scroll->SetScrollOffset(5000.0f);
    EXPECT_EQ(scroll->ScrollOffset(), 490.0f);
    EXPECT_FLOAT_EQ(RowRect(9).y, 100.0f);   // the last row's bottom at the viewport's bottom
    // Rows 0 and 1 remain: 60 + 10 + 60 = 130 units in a 200 unit viewport, so nothing overflows.
    // The offset is still 490 here and the next frame has to bring it back to 0.
    for (int i = 2; i < 10; ++i) viewport->FindChild("Content/Row" + std::to_string(i))->SetActive(false);
    Step();
    EXPECT_EQ(scroll->MaxScrollOffset(), 0.0f);
    EXPECT_EQ(scroll->ScrollOffset(), 0.0f);
}

TEST_F(ScrollViewTest, WheelOverTheViewScrollsAndElsewhereNot) {
    // The viewport spans x 200..600 px, so 700 is beside it and 300 inside.
    StepWith([](InputFeed& feed) {
        feed.MouseMove({700, 300});
        feed.Scroll({0, -2});
    });
    EXPECT_EQ(scroll->ScrollOffset(), 0.0f);
    StepWith([](InputFeed& feed) {
        feed.MouseMove({300, 300});
        feed.Scroll({0, -2});
    });
    EXPECT_FLOAT_EQ(scroll->ScrollOffset(), 2 * scroll->WheelStep());
}

TEST_F(ScrollViewTest, RowsOutsideTheViewportAreNeitherDrawnNorHit) {
    // Row 3 spans 500 - 3*140 - 120 = -40 .. 80 px: below the viewport's bottom (100 px).
    std::fill(pixels.begin(), pixels.end(), Color32(0, 0, 0, 255));
    Step();
    EXPECT_EQ(PixelAt(300, 90), Color32(0, 0, 0, 255));
    EXPECT_EQ(PixelAt(300, 110).r, 255);
    // y 60 is inside row 3's own rectangle but below the viewport's bottom, so the viewport has to
    // reject the hit.
    Tap({300, 60});
    EXPECT_TRUE(clicked.empty());
    Tap({300, 110});
    EXPECT_EQ(clicked, (std::vector<int>{2}));
}

TEST_F(ScrollViewTest, ScrollbarHandleShowsTheVisibleShareAndHidesWhenAllFits) {
    SceneObject* track = MakeRect("Track", canvasObject, {0, 0}, {0, 0}, {310, 50}, {10, 200}, {0, 0});
    SceneObject* handle = MakeRect("Handle", track, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    scroll->SetScrollbarHandle(RectOf(handle));
    scroll->SetScrollOffset(0.0f);
    EXPECT_FLOAT_EQ(RectOf(handle)->AnchorMax().y, 1.0f);
    // The handle's anchors show the visible part of the content, measured from the top: the lower
    // one is 1 - 200 / 690, about 0.71, at offset 0 and 1 - 690 / 690 = 0 at offset 490.
    EXPECT_NEAR(RectOf(handle)->AnchorMin().y, 1.0f - 200.0f / 690.0f, 1e-5f);
    scroll->SetScrollOffset(490.0f);
    EXPECT_NEAR(RectOf(handle)->AnchorMin().y, 0.0f, 1e-5f);
    for (int i = 1; i < 10; ++i) viewport->FindChild("Content/Row" + std::to_string(i))->SetActive(false);
    Step();
    EXPECT_FALSE(handle->ActiveSelf());
}

TEST_F(ScrollViewTest, ViewportGetsItsMaskAtCreation) {
    EXPECT_NE(viewport->GetComponent<RectMask>(), nullptr);
}

}  // namespace
}  // namespace engine::testing
