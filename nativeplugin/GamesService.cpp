// nativeplugin/GamesService.cpp - the shared store and catalog, and the answers' JSON records

#include "nativeplugin/GamesService.h"

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "nativeplugin/JsonLine.h"

namespace nativeplugin {

// One service per folder for as long as some class holds it.
std::shared_ptr<GamesService> GamesService::For(const std::filesystem::path& folder) {
    // Guards the map below for the whole lookup, so two threads asking for the same folder at once
    // cannot each make a service.
    static std::mutex registryMutex;
    // Weak pointers keep the registry from prolonging a service's life; an expired entry stays in
    // the map and is filled again by the next call for its folder.
    static std::map<std::filesystem::path, std::weak_ptr<GamesService>> services;
    std::lock_guard<std::mutex> lock(registryMutex);
    // Normalizing works on the text alone: "data/./games" and "data/old/../games" both become
    // "data/games", but links are not resolved and a relative path is not matched with its
    // absolute form.
    const std::filesystem::path key = folder.lexically_normal();
    // For a new folder operator[] adds an empty weak pointer, whose lock() gives null just as an
    // expired one does.
    std::shared_ptr<GamesService> service = services[key].lock();
    if (!service) {
        service = std::make_shared<GamesService>(key);
        services[key] = service;
    }
    return service;
}

GamesService::GamesService(std::filesystem::path folder) : folder(std::move(folder)) {}

// The store, opened (and the folder made) on first use.
GamesStore& GamesService::Store() {
    // The lock covers only the opening. The reference outlives it because the store is never
    // replaced once made, so it stays valid as long as the service does; GamesStore locks its own
    // calls.
    std::lock_guard<std::mutex> lock(mutex);
    if (!store) {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        // If the constructor throws, store stays null and the next call tries again.
        store = std::make_unique<GamesStore>(folder);
    }
    return *store;
}

// The catalog, read on first use.
std::shared_ptr<const GamesCatalog> GamesService::Catalog() {
    std::lock_guard<std::mutex> lock(mutex);
    // Load never returns null, so an empty catalog is kept too and its warning is not repeated by
    // this service.
    if (!catalog) catalog = GamesCatalog::Load();
    return catalog;
}

// The operating system's user name, unless the variable names another player.
std::string GamesService::LocalPlayerName() {
    const char* chosen = std::getenv(kPlayerVariable);
    if (chosen != nullptr && chosen[0] != '\0') return chosen;
    char buffer[4096];
    passwd entry{};
    passwd* found = nullptr;
    // A zero result with found still null means the user has no entry. pw_name points into buffer,
    // so it has to be copied into the returned string before this function ends.
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr && found->pw_name[0] != '\0')
        return found->pw_name;
    const char* user = std::getenv("USER");
    return user != nullptr && user[0] != '\0' ? user : "Player";
}

// Wall-clock milliseconds since 1970.
int64_t GamesService::NowMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The player record.
std::string GamesService::PlayerJson(const GamesStore::Player& player) {
    JsonLine line;
    line.Add("id", player.id)
        .Add("name", player.name)
        .Add("displayName", player.name)
        .Add("title", "")
        .Add("iconImageUri", "")
        .Add("hiResImageUri", "");
    return line.Text();
}

// Declared achievements with the player's unlocks: unlocked, hidden while locked, or revealed.
std::string GamesService::AchievementsJson(const std::string& playerId) {
    // Catalog() and Store() each lock the service's mutex, which is not recursive, so this method
    // must not hold it when calling them.
    const std::shared_ptr<const GamesCatalog> declared = Catalog();
    const std::map<std::string, int64_t> unlocks = Store().Unlocks(playerId);
    std::string json = "[";
    for (const GamesAchievementDeclaration& achievement : declared->Achievements()) {
        const auto unlocked = unlocks.find(achievement.id);
        // The unlock is tested first, so a hidden achievement that was earned gives 0; while
        // locked, a hidden one gives 2 and any other 1.
        const int64_t state = unlocked != unlocks.end() ? 0 : achievement.hidden ? 2 : 1;
        JsonLine line;
        line.Add("id", achievement.id)
            .Add("name", achievement.name)
            .Add("description", achievement.description)
            .Add("xpValue", static_cast<int64_t>(achievement.points))
            .Add("state", state)
            .Add("type", int64_t{0})
            .Add("lastUpdatedTimestamp", unlocked != unlocks.end() ? unlocked->second : int64_t{0})
            .Add("currentSteps", int64_t{0})
            .Add("totalSteps", int64_t{0})
            .Add("revealedImageUri", "")
            .Add("unlockedImageUri", "");
        // The text starts as "[" with size 1, so a larger size means a record is already there and
        // a comma is due.
        if (json.size() > 1) json += ",";
        json += line.Text();
    }
    return json + "]";
}

// One score record.
std::string GamesService::ScoreJson(const GamesStore::RankedScore& score) {
    JsonLine line;
    line.Add("score", score.score)
        .Add("timestampMillis", score.setMillis)
        .Add("displayScore", std::to_string(score.score))
        .Add("playerId", score.playerId)
        .Add("rank", score.rank);
    return line.Text();
}

// An array of score records.
std::string GamesService::ScoresJson(const std::vector<GamesStore::RankedScore>& scores) {
    // With no scores the result is "[]"; the records keep the order of the vector.
    std::string json = "[";
    for (const GamesStore::RankedScore& score : scores) {
        if (json.size() > 1) json += ",";
        json += ScoreJson(score);
    }
    return json + "]";
}

}  // namespace nativeplugin
