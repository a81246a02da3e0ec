// apps/snowpaint/GamesServiceLink.cpp - reporting completed drawings to the desktop games service

#include "apps/snowpaint/GamesServiceLink.h"

#include <string>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/platform/Log.h"
#include "framework/playgames/GamesServiceScreen.h"
#include "framework/playgames/ZuLocalUserGPGS.h"
#include "framework/playgames/ZuSavedGamesGPGS.h"
#include "framework/playgames/ZuSocialGPGS.h"
#include "game/Progress.h"
#include "nativeplugin/GamesScreens.h"

namespace Snowpaint {

namespace {

// The achievement a count earns, by the rules the settings' texts describe.
struct Milestone {
    const char* id;
    bool (*earned)(int drawings, int totalStars, int stars);
};

const Milestone kMilestones[] = {
    {"first_drawing", [](int drawings, int, int) { return drawings >= 1; }},
    {"three_stars", [](int, int, int stars) { return stars >= 3; }},
    {"ten_drawings", [](int drawings, int, int) { return drawings >= 10; }},
    {"thirty_stars", [](int, int totalStars, int) { return totalStars >= 30; }},
    {"fifty_drawings", [](int drawings, int, int) { return drawings >= 50; }},
};

// A date for a row's detail: the UTC day of a time in milliseconds.
std::string Day(int64_t millis) {
    const runtime::DateTime when = runtime::DateTime(1970, 1, 1, 0, 0, 0, runtime::DateTimeKind::Utc).AddMilliseconds(static_cast<double>(millis));
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", when.Year(), when.Month(), when.Day());
    return text;
}

}  // namespace

// The screens turn the service's lists into rows and open on the main thread.
void GamesServiceLink::InstallScreens() {
    nativeplugin::GamesScreens::Install(nativeplugin::GamesScreens::Presenter{
        [](std::vector<nativeplugin::GamesScreens::AchievementRow> achievements) {
            std::vector<GamesServiceScreen::Row> rows;
            for (const auto& a : achievements)
                rows.push_back({a.title, a.unlocked ? "Unlocked " + Day(a.unlockedMillis) : a.description,
                                std::to_string(a.points) + " XP", a.unlocked, !a.unlocked});
            engine::MainThreadQueue::Post([rows] { GamesServiceScreen::Open("Achievements", rows, "No achievements"); });
        },
        [](std::vector<nativeplugin::GamesScreens::LeaderboardTable> tables) {
            std::vector<GamesServiceScreen::Row> rows;
            std::string title = "Leaderboard";
            for (const auto& table : tables) {
                title = table.title;
                for (const auto& score : table.rows) {
                    const bool own = table.own && table.own->playerId == score.playerId;
                    rows.push_back({"#" + std::to_string(score.rank) + "  " + score.playerName, "Set " + Day(score.setMillis),
                                    std::to_string(score.score), own, false});
                }
                if (table.own && table.own->rank > static_cast<int64_t>(table.rows.size()))
                    rows.push_back({"#" + std::to_string(table.own->rank) + "  " + table.own->playerName, "Your best",
                                    std::to_string(table.own->score), true, false});
            }
            engine::MainThreadQueue::Post([title, rows] { GamesServiceScreen::Open(title, rows, "No scores yet"); });
        }});
}

// Activates the service and signs the local player in.
void GamesServiceLink::OnCreate() {
    InstallScreens();
    ZuSocialGPGS::Activate();
    std::shared_ptr<std::atomic<bool>> living = alive;
    loadHandler = runtime::Action<bool>([this, living](bool success) {
        engine::MainThreadQueue::Post([this, living, success] {
            if (*living) OnProgressLoaded(success);
        });
    });
    ZuSavedGamesGPGS::OnProgressLoad += loadHandler;
    ZuLocalUserGPGS::Instance().Authenticate(runtime::Action<bool>([this, living](bool success) {
        engine::MainThreadQueue::Post([this, living, success] {
            if (*living) OnSignedIn(success);
        });
    }));
}

// Connects the saved game and opens a screen asked for at start.
void GamesServiceLink::OnSignedIn(bool success) {
    if (!success) {
        engine::Log::Warning("The games service did not sign the player in; achievements and scores stay off.");
        return;
    }
    ZuSavedGamesGPGS::Initialize();
    if (showAchievementsAtStart) ZuSocialGPGS::Instance().ShowAchievementsUI();
    if (showLeaderboardAtStart) ZuSocialGPGS::Instance().ShowLeaderboardUI();
}

// Keeps the larger of the saved and the local counters.
void GamesServiceLink::OnProgressLoaded(bool success) {
    if (!success) return;
    drawings = std::max(drawings, ZuSavedGamesGPGS::GetInt(kDrawingsKey, 0));
    totalStars = std::max(totalStars, ZuSavedGamesGPGS::GetInt(kStarsKey, 0));
}

// Switches the game's input off while a screen is open and back as it was once it closes.
void GamesServiceLink::HoldInputUnderScreens() {
    if (!input) return;
    const bool screenOpen = GamesServiceScreen::Current() != nullptr;
    if (screenOpen && !inputHeld) {
        inputWasEnabled = input->Enabled();
        input->SetEnabled(false);
        inputHeld = true;
    } else if (!screenOpen && inputHeld) {
        input->SetEnabled(inputWasEnabled);
        inputHeld = false;
    }
}

// A popup that has just appeared is a completed drawing.
void GamesServiceLink::OnUpdate() {
    HoldInputUnderScreens();
    if (!resultPopup) return;
    const bool pending = resultPopup->IsPending();
    if (pending && !popupWasPending) {
        int stars = 0;
        for (const auto& star : resultPopup->stars)
            if (star && star->ActiveSelf()) ++stars;
        LevelCompleted(stars);
    }
    popupWasPending = pending;
}

// Unlocks what the counts earn, submits the stars and saves the progress.
void GamesServiceLink::LevelCompleted(int stars) {
    ++drawings;
    totalStars += stars;
    if (!ZuLocalUserGPGS::Instance().authenticated()) return;
    ZuSocialGPGS& social = ZuSocialGPGS::Instance();
    for (const Milestone& milestone : kMilestones)
        if (milestone.earned(drawings, totalStars, stars)) social.ReportProgress(milestone.id, 100.0, nullptr);
    social.ReportScore(totalStars, kLeaderboard, nullptr);
    engine::Log::Info("Games service: drawing " + std::to_string(drawings) + " with " + std::to_string(stars) +
                      " stars reported, " + std::to_string(totalStars) + " stars in all");
    ZuSavedGamesGPGS::SetInt(kDrawingsKey, drawings, false);
    ZuSavedGamesGPGS::SetInt(kStarsKey, totalStars, false);
    ZuSavedGamesGPGS::SetInt(kLevelKey, Data::Progress::Level(), false);
    ZuSavedGamesGPGS::SetDateTime(kSavedAtKey, runtime::DateTime::UtcNow(), true);
}

// Answers after this point find the component gone and do nothing.
void GamesServiceLink::OnDestroy() {
    *alive = false;
    ZuSavedGamesGPGS::OnProgressLoad -= loadHandler;
    nativeplugin::GamesScreens::Uninstall();
}

}  // namespace Snowpaint
