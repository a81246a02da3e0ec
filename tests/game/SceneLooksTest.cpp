// What a player sees of the level scene's dressing, in rendered frames: the confetti falls in
// front of the result popup.
#include <gtest/gtest.h>

#include <vector>

#include "GameSceneFixture.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::Color32;

class SceneLooksTest : public gametest::GameSceneFixture {
protected:
    // The frame buffer's pixels now.
    static std::vector<Color32> Frame() {
        const engine::RenderTexture& screen = engine::Graphics::Screen();
        return std::vector<Color32>(screen.Data(), screen.Data() + static_cast<std::size_t>(screen.Width()) * screen.Height());
    }

    // Pixels inside a screen rectangle that differ between two frames.
    static int ChangedInside(const std::vector<Color32>& a, const std::vector<Color32>& b, engine::Rect area) {
        int changed = 0;
        for (int y = static_cast<int>(area.y) + 1; y < static_cast<int>(area.y + area.height) - 1; ++y)
            for (int x = static_cast<int>(area.x) + 1; x < static_cast<int>(area.x + area.width) - 1; ++x) {
                if (x < 0 || y < 0 || x >= Width || y >= Height) continue;
                const std::size_t i = static_cast<std::size_t>(y) * Width + x;
                changed += a[i] == b[i] ? 0 : 1;
            }
        return changed;
    }
};

// The card is opaque: only what is drawn after it can change its pixels. With the popup fully
// shown, a frame with the confetti and one without differ inside the card.
TEST_F(SceneLooksTest, ConfettiFallsInFrontOfTheResultCard) {
    Build();
    parts.game->CompleteLevel();
    Step(45);  // faded in, the burst spread over the top of the screen
    ASSERT_TRUE(parts.resultPopup.popup->IsPending());
    ASSERT_TRUE(parts.confetti->ActiveSelf());
    const std::vector<Color32> with = Frame();
    parts.confetti->SetActive(false);
    Step(1);
    const std::vector<Color32> without = Frame();
    const auto* card = static_cast<const engine::RectTransform*>(parts.resultPopup.card->transform());
    EXPECT_GT(ChangedInside(with, without, card->WorldRect()), 20);
}

}  // namespace
