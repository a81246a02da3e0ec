// The games service's list screen, headless: what it draws (pictures kept under the build
// folder), rows that never spill out of the card, scrolling by wheel, keys and buttons, and the
// close button.
#include "framework/playgames/GamesServiceScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/graphics/ImageCodec.h"
#include "engine/ui/UiFixture.h"

namespace {

using engine::Color32;
using engine::Vector2;
using Row = GamesServiceScreen::Row;

// Rows like the achievements screen's: unlocked ones marked, locked ones dimmed.
std::vector<Row> AchievementRows(int count) {
    std::vector<Row> rows;
    for (int i = 0; i < count; ++i) {
        const bool unlocked = i % 3 == 0;
        rows.push_back(Row{"Achievement " + std::to_string(i + 1), unlocked ? "Unlocked" : "Finish " + std::to_string(i + 1) + " drawings",
                           std::to_string(10 * (i + 1)) + " XP", unlocked, !unlocked});
    }
    return rows;
}

class GamesServiceScreenTest : public engine::testing::UiFixture {
protected:
    void TearDown() override {
        if (GamesServiceScreen* screen = GamesServiceScreen::Current()) screen->Close();
        Step();
        UiFixture::TearDown();
    }
    // The centre of a GUI rectangle as an input position (origin bottom-left).
    static Vector2 Centre(const engine::Rect& gui) {
        return {gui.x + gui.width / 2.0f, static_cast<float>(engine::Screen::Height()) - (gui.y + gui.height / 2.0f)};
    }
    // Writes the screen's pixels as a PNG under the build folder; returns its path.
    std::string SavePicture(const std::string& name) const {
        const int w = engine::Screen::Width();
        const int h = engine::Screen::Height();
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Color32 c = PixelAt(x, h - 1 - y);
                uint8_t* out = &rgba[(static_cast<size_t>(y) * w + x) * 4];
                out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = 255;
            }
        const std::filesystem::path folder = std::filesystem::path(SNOWPAINT_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = folder / name;
        const std::vector<uint8_t> png = engine::ImageCodec::EncodePng(rgba.data(), w, h);
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        return file.string();
    }
};

TEST_F(GamesServiceScreenTest, DrawsTheCardWithRowsThatStayInsideIt) {
    for (auto [w, h] : {std::pair{800, 600}, std::pair{480, 800}, std::pair{1280, 720}}) {
        StartWorld(w, h);
        GamesServiceScreen* screen = GamesServiceScreen::Open("Achievements", AchievementRows(40), "No achievements");
        Step();
        const engine::Rect card = screen->CardRect();
        const engine::Rect list = screen->ListRect();
        EXPECT_GE(screen->VisibleRowCount(), 3);
        EXPECT_LT(screen->VisibleRowCount(), 40);
        // Under the list and inside the card only the card's own colour shows: no row spilled.
        const int belowList = static_cast<int>(list.y + list.height) + 2;
        const int cardBottom = static_cast<int>(card.y + card.height) - 2;
        const Color32 cardColour = PixelAt(static_cast<int>(list.x) + 4, h - 1 - (cardBottom - 1));
        for (int y = belowList; y < cardBottom; ++y)
            EXPECT_EQ(PixelAt(static_cast<int>(list.x + list.width / 2), h - 1 - y), cardColour) << "row " << y;
        // A marked (unlocked) row is greener than a dimmed one.
        const int firstRowY = h - 1 - static_cast<int>(list.y + 4);
        const int secondRowY = h - 1 - static_cast<int>(list.y + list.height / screen->VisibleRowCount() + 4);
        const Color32 marked = PixelAt(static_cast<int>(list.x) + 3, firstRowY);
        const Color32 plain = PixelAt(static_cast<int>(list.x) + 3, secondRowY);
        EXPECT_GT(marked.g, plain.g);
        std::printf("saved %s\n", SavePicture("games_list_" + std::to_string(w) + "x" + std::to_string(h) + ".png").c_str());
    }
}

TEST_F(GamesServiceScreenTest, ScrollsByWheelKeysAndButtonsWithinTheList) {
    GamesServiceScreen* screen = GamesServiceScreen::Open("Leaderboard", AchievementRows(30), "");
    Step();
    const int visible = screen->VisibleRowCount();
    StepWith([](engine::InputFeed& feed) { feed.Scroll({0, -1}); });
    EXPECT_EQ(screen->FirstVisibleRow(), 1);
    StepWith([](engine::InputFeed& feed) { feed.KeyDown(engine::KeyCode::UpArrow); });
    StepWith([](engine::InputFeed& feed) { feed.KeyUp(engine::KeyCode::UpArrow); });
    EXPECT_EQ(screen->FirstVisibleRow(), 0);
    StepWith([](engine::InputFeed& feed) { feed.KeyDown(engine::KeyCode::UpArrow); });
    EXPECT_EQ(screen->FirstVisibleRow(), 0);  // never before the first row
    Tap(Centre(screen->DownButtonRect()));
    EXPECT_EQ(screen->FirstVisibleRow(), visible);
    for (int i = 0; i < 10; ++i) Tap(Centre(screen->DownButtonRect()));
    EXPECT_EQ(screen->FirstVisibleRow(), 30 - visible);  // never past the last screenful
    Tap(Centre(screen->UpButtonRect()));
    EXPECT_EQ(screen->FirstVisibleRow(), 30 - 2 * visible);
}

TEST_F(GamesServiceScreenTest, TheCloseButtonRemovesTheScreenAndOpenReplacesIt) {
    GamesServiceScreen* first = GamesServiceScreen::Open("One", AchievementRows(2), "");
    Step();
    GamesServiceScreen* second = GamesServiceScreen::Open("Two", {}, "Nothing yet");
    Step();
    EXPECT_EQ(GamesServiceScreen::Current(), second);
    EXPECT_NE(first, second);
    EXPECT_EQ(engine::SceneObject::Find(GamesServiceScreen::kObjectName), second->Owner());
    const engine::Rect close = second->CloseButtonRect();
    Tap(Centre(close));
    Step();
    EXPECT_EQ(GamesServiceScreen::Current(), nullptr);
    EXPECT_EQ(engine::SceneObject::Find(GamesServiceScreen::kObjectName), nullptr);
}

}  // namespace
