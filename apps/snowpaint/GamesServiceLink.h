// apps/snowpaint/GamesServiceLink.h - Snowpaint on the desktop games service
//
// A component the desktop program adds beside the game scene; the game itself is unchanged.
// At creation it activates the games service (ZuSocialGPGS), installs the screens that draw
// its achievements and leaderboard lists over the game (GamesServiceScreen), signs the local
// player in and connects the saved game. Every time a result popup appears it counts the
// completed drawing and its stars, unlocks what they earn ("first_drawing", "three_stars",
// "ten_drawings", "thirty_stars", "fifty_drawings", as declared in
// Resources/GamesService.json), submits the total of stars to "total_stars" and saves the
// progress (drawings, stars, level, time) as the saved game. A saved game loaded from the
// service raises the counters to what it holds, so progress made elsewhere is kept.
// Answers arrive on the plugin's thread; everything that touches the game is handed to the
// main thread. While a games screen is open the game's input is held off, so a click on the
// screen never paints the snow under it.
#pragma once

#include <atomic>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/LevelResultPopup.h"
#include "game/StickInput.h"
#include "runtime/Delegate.h"

namespace Snowpaint {

class GamesServiceLink : public engine::Component {
public:
    static constexpr const char* kLeaderboard = "total_stars";
    static constexpr const char* kDrawingsKey = "drawings";
    static constexpr const char* kStarsKey = "totalStars";
    static constexpr const char* kLevelKey = "level";
    static constexpr const char* kSavedAtKey = "savedAt";

    engine::Ref<LevelResultPopup> resultPopup;   // watched for completed levels
    engine::Ref<StickInput> input;               // held off while a games screen is open
    bool showAchievementsAtStart = false;        // open the screen once signed in
    bool showLeaderboardAtStart = false;

    int Drawings() const { return drawings; }
    int TotalStars() const { return totalStars; }

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void OnSignedIn(bool success);               // main thread
    void OnProgressLoaded(bool success);         // main thread
    void LevelCompleted(int stars);              // reports and saves
    static void InstallScreens();

    void HoldInputUnderScreens();                // the game does not paint under a screen

    bool popupWasPending = false;                // the popup's state last frame
    bool inputHeld = false;                      // input switched off for a screen
    bool inputWasEnabled = false;                // its state before
    int drawings = 0;                            // completed drawings
    int totalStars = 0;                          // stars of all completed drawings
    runtime::Action<bool> loadHandler;           // subscribed to the saved game's loads
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
};

}  // namespace Snowpaint
