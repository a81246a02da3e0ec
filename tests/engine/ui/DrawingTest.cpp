// What canvases put into the frame: blending, group alpha, slicing, text pixels, draw order.
#include <algorithm>
#include <vector>

#include "UiFixture.h"
#include "engine/graphics/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"

namespace engine::testing {
namespace {

// ---- The compositor on its own ----------------------------------------------------------------

struct Buffer {
    // A plain block of pixels for testing the renderer without a world. The width is widened to
    // size_t before the multiplication, so the product is not computed in int.
    Buffer(int w, int h, Color32 fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
    // The target points into this buffer's own storage, so the buffer must outlive the renderer
    // and the vector must not be resized meanwhile. The last value is the row length in pixels,
    // equal to the width because rows have no padding.
    PixelTarget Target() { return {pixels.data(), width, height, width}; }
    // There is no bounds check: an x past the width would read from the next row.
    Color32 At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    int width, height;
    std::vector<Color32> pixels;
};

TEST(UiRendererTest, FillCoversPixelCentresInsideAndBlendsStraightAlpha) {
    Buffer buffer(10, 10, Color32(0, 0, 255, 255));
    UiRenderer renderer(buffer.Target());
    // Half transparent red over blue gives 255 x 0.5 = 127.5 per channel, which ends up as 128 in
    // red and 127 in blue. The alpha stays 255.
    renderer.FillRect(Rect(2.4f, 3.6f, 3.0f, 2.0f), Color(1, 0, 0, 0.5f));
    // Centres 2.5, 3.5, 4.5 lie in [2.4, 5.4); rows 4 and 5 in [3.6, 5.6).
    EXPECT_EQ(buffer.At(2, 4), Color32(128, 0, 127, 255));
    EXPECT_EQ(buffer.At(4, 5), Color32(128, 0, 127, 255));
    // Centre 5.5 lies past the right edge at 5.4, so this column stays untouched, although the
    // rectangle covers part of it.
    EXPECT_EQ(buffer.At(5, 4), Color32(0, 0, 255, 255));
    // Row 3 has its centre at 3.5, just below the lower edge at 3.6, and row 6 has its centre
    // above the upper edge at 5.6.
    EXPECT_EQ(buffer.At(2, 3), Color32(0, 0, 255, 255));
    EXPECT_EQ(buffer.At(2, 6), Color32(0, 0, 255, 255));
}

TEST(UiRendererTest, DrawingIsClippedToTargetAndClip) {
    Buffer buffer(8, 8, Color32(0, 0, 0, 0));
    UiRenderer renderer(buffer.Target());
    renderer.FillRect(Rect(-100, -100, 1000, 1000), Color::white());   // no write outside
    EXPECT_EQ(buffer.At(7, 7), Color32(255, 255, 255, 255));
    // The clip leaves columns 2 and 3 of rows 2 and 3, so a fill of the whole buffer may turn only
    // 2 x 2 = 4 pixels red.
    renderer.SetClip(Rect(2, 2, 2, 2));
    renderer.FillRect(Rect(0, 0, 8, 8), Color::red());
    int red = 0;
    for (const Color32& p : buffer.pixels) red += p == Color32(255, 0, 0, 255);
    EXPECT_EQ(red, 4);
    // A glyph mask hanging off the edges is cut, not wrapped.
    renderer.ResetClip();
    const uint8_t mask[9] = {255, 255, 255, 255, 255, 255, 255, 255, 255};
    // The mask starts one column left of the buffer, so its three columns are -1, 0 and 1. It
    // hangs down from y 8 into rows 7 and 6. Column 2 must keep the white of the first fill.
    renderer.DrawCoverage(-1, 8, mask, 3, 3, 3, Color::green());
    EXPECT_EQ(buffer.At(0, 7), Color32(0, 255, 0, 255));
    EXPECT_EQ(buffer.At(1, 6), Color32(0, 255, 0, 255));
    EXPECT_EQ(buffer.At(2, 6), Color32(255, 255, 255, 255));
}

TEST(UiRendererTest, SlicedCornersKeepTheirSizeAndTheMiddleStretches) {
    // A 4x4 texture: a one-texel red frame around a 2x2 white middle.
    Texture2D texture(4, 4);
    // Point sampling keeps red and white texels from mixing, so the checks can ask for exact
    // colours.
    texture.SetFilterMode(FilterMode::Point);
    texture.SetWrapMode(TextureWrapMode::Clamp);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            texture.SetPixel(x, y, (x == 0 || y == 0 || x == 3 || y == 3) ? Color::red() : Color::white());
    Buffer buffer(40, 20, Color32(0, 0, 0, 255));
    UiRenderer renderer(buffer.Target());
    // A border of one texel at a scale of 2 takes 2 pixels on each side. That leaves columns 2..37
    // and rows 2..17 for the stretched white middle.
    renderer.DrawSliced(Rect(0, 0, 40, 20), texture, Rect(0, 0, 1, 1), Vector4(1, 1, 1, 1), Color::white(), 2.0f);
    // Border of 2 pixels, red; everything inside white.
    EXPECT_EQ(buffer.At(0, 10), Color32(255, 0, 0, 255));
    EXPECT_EQ(buffer.At(1, 10), Color32(255, 0, 0, 255));
    EXPECT_EQ(buffer.At(2, 10), Color32(255, 255, 255, 255));
    EXPECT_EQ(buffer.At(37, 10), Color32(255, 255, 255, 255));
    EXPECT_EQ(buffer.At(38, 10), Color32(255, 0, 0, 255));
    // Rows 18 and 19 form the top border, while row 17 is the last one of the middle.
    EXPECT_EQ(buffer.At(20, 19), Color32(255, 0, 0, 255));
    EXPECT_EQ(buffer.At(20, 17), Color32(255, 255, 255, 255));
}

TEST(UiRendererTest, HsvConversionsRoundTrip) {
    // The grey entry is the special case: it has no saturation, so its hue is arbitrary and must
    // not affect the colour that comes back. That is why the test compares colours and not hue
    // values.
    const Color colours[] = {Color::red(), Color(0.2f, 0.6f, 0.4f), Color(0.9f, 0.1f, 0.8f), Color(0.5f, 0.5f, 0.5f)};
    for (const Color& c : colours) {
        float h, s, v;
        RgbToHsv(c, h, s, v);
        const Color back = HsvToRgb(h, s, v);
        EXPECT_NEAR(back.r, c.r, 1e-4f);
        EXPECT_NEAR(back.g, c.g, 1e-4f);
        EXPECT_NEAR(back.b, c.b, 1e-4f);
    }
}

// ---- Canvases in the frame ---------------------------------------------------------------------

class DrawingTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        StartWorld(320, 240);
        canvas = MakeCanvas("Canvas");
        Canvas* c = canvas->GetComponent<Canvas>();
        // Canvas sizes are meant to be pixel sizes in these tests, so a rectangle's edges can be
        // checked directly as pixel columns and rows.
        c->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
    }

    // Bounding box and count of pixels that differ from the black background.
    struct Marked {
        // The limits start inverted, so the first matching pixel sets all four. With no match the
        // count is 0 and the box stays inverted, so a check on the box needs one on the count too.
        int count = 0, x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    };
    // Takes a plain function pointer, so a lambda passed here must not capture anything. The edges
    // it returns are inclusive.
    Marked MarkedPixels(bool (*match)(Color32)) const {
        Marked m;
        for (int y = 0; y < Screen::Height(); ++y)
            for (int x = 0; x < Screen::Width(); ++x)
                if (match(PixelAt(x, y))) {
                    ++m.count;
                    m.x0 = std::min(m.x0, x);
                    m.y0 = std::min(m.y0, y);
                    m.x1 = std::max(m.x1, x);
                    m.y1 = std::max(m.y1, y);
                }
        return m;
    }

    SceneObject* canvas = nullptr;
};

TEST_F(DrawingTest, ImagesDrawInHierarchyOrderWithGroupAlphaMultiplied) {
    // Back spans x 30..70 and Front x 40..80. Column 35 therefore shows Back alone, and column 55
    // lies where the two overlap.
    SceneObject* back = MakeRect("Back", canvas, {0, 0}, {0, 0}, {50, 50}, {40, 40});
    back->AddComponent<Image>()->SetColor(Color::red());
    SceneObject* front = MakeRect("Front", canvas, {0, 0}, {0, 0}, {60, 50}, {40, 40});
    front->AddComponent<Image>()->SetColor(Color::green());
    SceneObject* faded = MakeRect("Faded", canvas, {0, 0}, {0, 0}, {200, 100}, {20, 20});
    // Faded has no image itself, so the pixel checked below can only come out right if the group's
    // alpha reaches its child.
    SceneObject* inner = MakeRect("Inner", faded, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    inner->AddComponent<Image>()->SetColor(Color(1, 1, 1, 0.5f));
    faded->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Step();
    EXPECT_EQ(PixelAt(35, 50), Color32(255, 0, 0, 255));     // only the back one
    EXPECT_EQ(PixelAt(55, 50), Color32(0, 255, 0, 255));     // the later one on top
    // White at alpha 0.5 x group 0.5 over black: 64.
    EXPECT_EQ(PixelAt(200, 100), Color32(64, 64, 64, 255));
    // The pixels need no wiping here, because Back is drawn again over the green that Front left
    // at column 55.
    front->SetActive(false);
    Step();
    EXPECT_EQ(PixelAt(55, 50), Color32(255, 0, 0, 255));
}

TEST_F(DrawingTest, FilledImageShowsItsShareFromTheOrigin) {
    SceneObject* bar = MakeRect("Bar", canvas, {0, 0}, {0, 0}, {100, 100}, {40, 10});   // x 80..120
    Image* image = bar->AddComponent<Image>();
    image->SetImageType(Image::Type::Filled);
    // A quarter of 40 pixels is 10, so columns 80..89 are filled and 90 is the first empty one.
    image->SetFillAmount(0.25f);
    Step();
    EXPECT_EQ(PixelAt(80, 100), Color32(255, 255, 255, 255));
    EXPECT_EQ(PixelAt(89, 100), Color32(255, 255, 255, 255));
    EXPECT_EQ(PixelAt(90, 100), Color32(0, 0, 0, 255));
    image->SetFillFromEnd(true);
    // Step draws over what the pixels already hold. Without this wipe the earlier fill would
    // remain and column 89 would still read white.
    pixels.assign(pixels.size(), Color32(0, 0, 0, 255));
    Step();
    EXPECT_EQ(PixelAt(89, 100), Color32(0, 0, 0, 255));
    // Filled from the other end, the same 10 pixels are columns 110..119.
    EXPECT_EQ(PixelAt(119, 100), Color32(255, 255, 255, 255));
    EXPECT_EQ(PixelAt(110, 100), Color32(255, 255, 255, 255));
    EXPECT_EQ(PixelAt(109, 100), Color32(0, 0, 0, 255));
}

TEST_F(DrawingTest, RawImageShowsItsTextureRegion) {
    Texture2D texture(2, 1);
    texture.SetFilterMode(FilterMode::Point);
    texture.SetPixel(0, 0, Color::blue());
    texture.SetPixel(1, 0, Color::yellow());
    SceneObject* object = MakeRect("Picture", canvas, {0, 0}, {0, 0}, {100, 100}, {40, 20});
    RawImage* raw = object->AddComponent<RawImage>();
    // The image is handed the address of a local texture, which therefore has to live through both
    // frames.
    raw->SetTexture(&texture);
    Step();
    EXPECT_EQ(PixelAt(85, 100), Color32(0, 0, 255, 255));
    EXPECT_EQ(PixelAt(115, 100), Color32(Color::yellow()));
    // The right half of the texture is its yellow texel alone. Stretched over the whole picture,
    // it turns column 85 from blue to yellow.
    raw->SetUvRect(Rect(0.5f, 0, 0.5f, 1));
    Step();
    EXPECT_EQ(PixelAt(85, 100), Color32(Color::yellow()));
}

// The thresholds leave out faint edge pixels, so only fairly solid red counts.
bool IsPureRed(Color32 c) { return c.r > 128 && c.g < 40 && c.b < 40; }
// Any trace of light counts, including the faintest edge of a glyph, which suits measuring where
// ink begins and ends.
bool IsNotBlack(Color32 c) { return c.r > 0 || c.g > 0 || c.b > 0; }

TEST_F(DrawingTest, APreparedCanvasRendersItsGlyphsAheadAndDrawsNothing) {
    SceneObject* label = MakeRect("Label", canvas, {0, 0}, {0, 0}, {160, 120}, {300, 80});
    Text* text = label->AddComponent<Text>();
    ASSERT_NE(text->GetFont(), nullptr);
    // All four characters differ. A repeated one, or one already drawn at size 37 from this font,
    // would add no glyph and the expected + 4 would be too high.
    text->SetText("Qj@#");   // glyphs no other test draws at this size
    text->SetFontSize(37);
    text->SetColor(Color::red());
    const std::vector<Color32> before = pixels;
    const size_t glyphs = text->GetFont()->Atlas(37).GlyphCount();
    // Called without a Step, so the glyph count must rise while the saved copy of the pixels still
    // matches.
    UiSystem::PrepareCanvas(*canvas->GetComponent<Canvas>());
    EXPECT_EQ(text->GetFont()->Atlas(37).GlyphCount(), glyphs + 4);
    EXPECT_EQ(pixels, before);
    // The frame that shows it draws the text as usual.
    Step();
    EXPECT_GT(MarkedPixels(&IsPureRed).count, 100);
}

TEST_F(DrawingTest, TextPutsPixelsOfItsColourInsideItsRectangle) {
    SceneObject* label = MakeRect("Label", canvas, {0, 0}, {0, 0}, {160, 120}, {200, 60});
    Text* text = label->AddComponent<Text>();
    ASSERT_NE(text->GetFont(), nullptr);
    text->SetText("LEVEL 3");
    text->SetFontSize(24);
    text->SetColor(Color::red());
    text->SetAlignment(TextAnchor::MiddleCenter);
    Step();
    // The box is 160 ± 100 wide and 120 ± 30 high. The centre is allowed to be 6 pixels off,
    // because the ink of the letters need not fill their layout box evenly.
    const Marked red = MarkedPixels(&IsPureRed);
    EXPECT_GT(red.count, 100);
    // Inside the 200 x 60 box at x 60..260, y 90..150, centred in it.
    EXPECT_GE(red.x0, 60);
    EXPECT_LE(red.x1, 260);
    EXPECT_GE(red.y0, 90);
    EXPECT_LE(red.y1, 150);
    EXPECT_NEAR((red.x0 + red.x1) / 2.0, 160.0, 6.0);
    EXPECT_NEAR((red.y0 + red.y1) / 2.0, 120.0, 6.0);
    // Nothing but red (and its anti-aliased edge) was drawn.
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            const Color32 p = PixelAt(x, y);
            // Red blended over black at any coverage leaves green and blue at exactly 0, so no
            // tolerance is needed. The assertion ends the test at the first wrong pixel, which
            // avoids a message for each of the 320 x 240.
            ASSERT_EQ(p.g, 0);
            ASSERT_EQ(p.b, 0);
        }
}

TEST_F(DrawingTest, TextAlignmentMovesTheInk) {
    SceneObject* label = MakeRect("Label", canvas, {0, 0}, {0, 0}, {160, 120}, {300, 200});
    Text* text = label->AddComponent<Text>();
    text->SetText("Hi");
    text->SetFontSize(20);
    text->SetAlignment(TextAnchor::UpperLeft);
    Step();
    const Marked upperLeft = MarkedPixels(&IsNotBlack);
    // Removes the first text, or its ink would be measured along with the second.
    pixels.assign(pixels.size(), Color32(0, 0, 0, 255));
    text->SetAlignment(TextAnchor::LowerRight);
    Step();
    const Marked lowerRight = MarkedPixels(&IsNotBlack);
    EXPECT_LT(upperLeft.x0, 20);            // box starts at x 10
    // The y axis points up, so text at the top of the box has the larger y.
    EXPECT_GT(upperLeft.y1, 190);           // box top at y 220
    EXPECT_GT(lowerRight.x1, 290);          // box ends at x 310
    EXPECT_LT(lowerRight.y0, 40);           // box bottom at y 20
}

TEST_F(DrawingTest, RichTextColoursItsRunAndShadowDrawsUnderneath) {
    SceneObject* label = MakeRect("Label", canvas, {0, 0}, {0, 0}, {160, 120}, {300, 60});
    Text* text = label->AddComponent<Text>();
    text->SetFontSize(30);
    text->SetText("<color=#00FF00>GO</color>");
    Step();
    EXPECT_GT(MarkedPixels([](Color32 c) { return c.g > 200 && c.r < 30; }).count, 50);
    EXPECT_EQ(MarkedPixels([](Color32 c) { return c.r > 30; }).count, 0) << "the tag itself is not drawn";
    // An outline in blue adds blue pixels around the green ones.
    Outline* outline = label->AddComponent<Outline>();
    // The outline colour shares no channel with the green text, so the two can be counted apart.
    outline->SetEffectColor(Color::blue());
    outline->SetEffectDistance({2, -2});
    pixels.assign(pixels.size(), Color32(0, 0, 0, 255));
    Step();
    EXPECT_GT(MarkedPixels([](Color32 c) { return c.b > 200 && c.g < 30; }).count, 20);
    // The green must survive, which shows that the text is drawn above its outline.
    EXPECT_GT(MarkedPixels([](Color32 c) { return c.g > 200 && c.b < 30; }).count, 20);
}

// Several effects of one colour are drawn as one merged mask; the picture must be the one the
// passes drawn one by one give (within rounding), on a light and on a mid-grey ground, and a
// change of an effect or of the text is seen at once.
TEST_F(DrawingTest, MergedEffectsOfOneColourLookLikeTheirPassesDrawnOneByOne) {
    SceneObject* label = MakeRect("Label", canvas, {0, 0}, {0, 0}, {160, 120}, {300, 60});
    Text* text = label->AddComponent<Text>();
    text->SetFontSize(30);
    text->SetText("Snow 42%");
    const Color edge(0.1f, 0.15f, 0.3f, 1.0f);
    // The colour is the same for all four, while offset and alpha differ, and both shadow and
    // outline take part. The fractional offset also brings in rounding.
    const struct { Vector2 offset; float alpha; bool outline; } effects[] = {
        {{4, 0}, 0.15f, false}, {{-3, 3}, 0.2f, false}, {{0, -3}, 0.45f, false}, {{1.5f, -1.5f}, 0.85f, true}};
    for (const auto& e : effects) {
        // An outline is handled through a Shadow pointer, so both kinds are set up by the same two
        // calls. The components are added in the order in which the comparison below draws its
        // passes.
        Shadow* effect = e.outline ? label->AddComponent<Outline>() : label->AddComponent<Shadow>();
        effect->SetEffectColor(Color(edge.r, edge.g, edge.b, e.alpha));
        effect->SetEffectDistance(e.offset);
    }
    for (const Color32 ground : {Color32(240, 244, 250, 255), Color32(120, 120, 120, 255)}) {
        pixels.assign(pixels.size(), ground);
        Step();
        // A copy is needed because the same pixels are reset and drawn again below.
        const std::vector<Color32> merged = pixels;

        // The same passes drawn one by one into the same ground.
        pixels.assign(pixels.size(), ground);
        // Draws straight into the fixture's pixels, bypassing the canvas, so that only the
        // separate passes are seen there.
        UiRenderer renderer(PixelTarget{pixels.data(), Screen::Width(), Screen::Height(), Screen::Width()});
        const TextLayoutResult& layout = text->Layout(canvas->GetComponent<Canvas>()->ScaleFactor());
        const Rect box = static_cast<RectTransform*>(label->transform())->WorldRect();
        // The origin is rounded to whole pixels once, and the effect offsets are rounded
        // separately. Rounding their sum instead could shift a pass by a pixel.
        const int ox = static_cast<int>(std::lround(box.x)), oy = static_cast<int>(std::lround(box.y));
        const float scale = canvas->GetComponent<Canvas>()->ScaleFactor();
        for (const auto& e : effects) {
            const Color shade(edge.r, edge.g, edge.b, e.alpha);
            // std::lround takes halves away from zero, so at scale 1 the offset {1.5, -1.5}
            // becomes {2, -2}.
            const int dx = static_cast<int>(std::lround(e.offset.x * scale)), dy = static_cast<int>(std::lround(e.offset.y * scale));
            // A shadow uses only the first pair, which is its plain offset. An outline uses all
            // four and so lands on each diagonal, for example {2, -2}, {-2, -2}, {2, 2} and {-2,
            // 2}.
            const int signs[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
            for (int k = 0; k < (e.outline ? 4 : 1); ++k)
                DrawTextLayout(renderer, layout, ox + signs[k][0] * dx, oy + signs[k][1] * dy, Color::white(), &shade);
        }
        // The text itself comes last and without a shade, so it covers the effects.
        DrawTextLayout(renderer, layout, ox, oy, Color::white());
        int far = 0, touched = 0;
        for (size_t i = 0; i < pixels.size(); ++i) {
            const Color32 a = merged[i], b = pixels[i];
            // A pixel counts once however many channels are off. The channels are promoted to int
            // before subtracting, so a negative difference is not wrapped. Up to 3 steps are
            // allowed, because merging and drawing in turn round differently.
            far += std::abs(a.r - b.r) > 3 || std::abs(a.g - b.g) > 3 || std::abs(a.b - b.b) > 3;
            touched += !(b == ground);
        }
        // Guards against an empty success: two blank pictures would also agree.
        EXPECT_GT(touched, 200);
        EXPECT_EQ(far, 0);
    }

    // A changed effect and a changed text show in the next frame.
    pixels.assign(pixels.size(), Color32(240, 244, 250, 255));
    Step();
    const std::vector<Color32> before = pixels;
    label->GetComponent<Outline>()->SetEffectDistance({3, -3});
    // Both frames start from the same ground, so a difference can only come from the changed
    // effect.
    pixels.assign(pixels.size(), Color32(240, 244, 250, 255));
    Step();
    EXPECT_NE(before, pixels);
    text->SetText("Snow 43%");
    // Taken after the text is set but before the next Step, so it still holds the picture of the
    // old text.
    const std::vector<Color32> wider = pixels;
    pixels.assign(pixels.size(), Color32(240, 244, 250, 255));
    Step();
    EXPECT_NE(wider, pixels);
}

// ---- Layout --------------------------------------------------------------------------------

TEST(TextLayoutTest, WrapBreaksAtSpacesAndBestFitShrinksToFit) {
    TextSettings settings;
    settings.font = Font::Default();
    settings.fontSize = 20;
    settings.width = 120;
    settings.height = 400;
    const TextLayoutResult wrapped = LayoutText("snow paint level done", settings);
    EXPECT_GE(wrapped.lineCount, 2);
    EXPECT_LE(wrapped.textWidth, 120.0f);
    // Without wrapping the line may run past the width of 120, which proves that the earlier
    // breaks came from wrapping.
    settings.wordWrap = false;
    const TextLayoutResult single = LayoutText("snow paint level done", settings);
    EXPECT_EQ(single.lineCount, 1);
    EXPECT_GT(single.textWidth, 120.0f);
    settings.bestFit = true;
    // Wrapping is still off, so the best fit has to bring the whole line within 120 by size alone.
    // The result must lie strictly between the lower limit of 4 and the 20 that was too wide.
    settings.minSize = 4;
    settings.maxSize = 60;
    const TextLayoutResult fitted = LayoutText("snow paint level done", settings);
    EXPECT_LT(fitted.usedSize, 20.0f);
    EXPECT_LE(fitted.textWidth, 120.0f);
    EXPECT_GT(fitted.usedSize, 4.0f);
    // One size more would not fit.
    settings.bestFit = false;
    // Shows that the fit is the largest one in whole steps, and not just some size that happens to
    // be small enough.
    settings.fontSize = fitted.usedSize + 1;
    EXPECT_GT(LayoutText("snow paint level done", settings).textWidth, 120.0f);
}

TEST(TextLayoutTest, RichTagsAreStylesAndUnknownTagsAreText) {
    TextSettings settings;
    settings.font = Font::Default();
    settings.fontSize = 20;
    settings.width = 1000;
    settings.height = 100;
    const size_t plain = LayoutText("ab", settings).glyphs.size();
    // Both tags are consumed as styles, so only a and b remain as glyphs.
    EXPECT_EQ(LayoutText("<b>a</b><size=40>b</size>", settings).glyphs.size(), plain);
    // Three characters for the opening tag, one letter and four for the closing tag make 8.
    EXPECT_EQ(LayoutText("<i>a</i>", settings).glyphs.size(), 8u) << "unknown tags stay visible";
    EXPECT_EQ(LayoutText("a</b>b", settings).glyphs.size(), plain) << "a stray closing tag is dropped";
    const TextLayoutResult big = LayoutText("a<size=40>b</size>", settings);
    // The second glyph is the b inside the size tag, laid out at 40 while the a before it keeps
    // the 20 from the settings.
    EXPECT_GT(big.glyphs[1].glyph->height, big.glyphs[0].glyph->height);
    settings.richText = false;
    // With rich text off, even a known tag is ordinary text, again 3 + 1 + 4 characters.
    EXPECT_EQ(LayoutText("<b>a</b>", settings).glyphs.size(), 8u);
}

TEST(TextLayoutTest, Utf8DecodingReplacesBrokenSequences) {
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9"), std::vector<uint32_t>({'a', 0xE9}));
    // These are the first two bytes of a three-byte sequence that breaks off. Each byte is
    // replaced separately, so two replacement characters come out.
    EXPECT_EQ(DecodeUtf8("\xE2\x82"), std::vector<uint32_t>({0xFFFD, 0xFFFD}));
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape. Decoding resumes right after the bad byte, so the b survives.
    EXPECT_EQ(DecodeUtf8("\xFF" "b"), std::vector<uint32_t>({0xFFFD, 'b'}));
    EXPECT_EQ(EncodeUtf8(0x20AC), "\xE2\x82\xAC");
}

TEST(FontTest, GlyphsAreCachedPerSizeAndMissingFilesFail) {
    Font* font = Font::Default();
    ASSERT_NE(font->BoldVariant(), nullptr);
    const GlyphInfo& small = font->Glyph('A', 12);
    const GlyphInfo& again = font->Glyph('A', 12);
    // Compares addresses: the second request must return the stored glyph, not an equal new one.
    EXPECT_EQ(&small, &again);
    const GlyphInfo& large = font->Glyph('A', 48);
    // The size is four times larger, and a factor of 3 leaves room for rounding to whole pixels.
    // The first reference is read again here, so it has to stay valid after glyphs of another size
    // are added.
    EXPECT_GT(large.height, small.height * 3);
    EXPECT_GT(font->Atlas(48).GlyphCount(), 0u);
    // A font file that cannot be opened is reported by an exception, not by a null result.
    EXPECT_THROW(Font::Load("/nonexistent/font.ttf"), runtime::IOError);
}

}  // namespace
}  // namespace engine::testing
