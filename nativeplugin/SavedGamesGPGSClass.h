// nativeplugin/SavedGamesGPGSClass.h - the desktop games service's saved-games class
//
// Answers "com.zucore.ZuSocialGPGS.ZuSavedGamesGPGS": the game registers a save-answer and a
// load-answer proxy once (SetCallbacks); each save keeps the whole text as a new snapshot of
// the signed-in player with the time saved (one transaction: a killed process leaves the
// previous or the new snapshot) and answers true, or false when signed out, given no text or
// when the store fails; each load answers the last snapshot's text ("" when there is none or
// no player is signed in). Delete forgets the player's snapshots and answers nothing. Answers
// before SetCallbacks are dropped. Answers run on the plugin's thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "nativeplugin/GamesService.h"
#include "nativeplugin/PluginClass.h"

namespace nativeplugin {

class SavedGamesGPGSClass : public PluginClass {
public:
    static constexpr const char* kClassName = "com.zucore.ZuSocialGPGS.ZuSavedGamesGPGS";

    explicit SavedGamesGPGSClass(const PluginContext& context);

private:
    void Save(const std::optional<std::string>& data);   // "ZuSavedGamesGPGSSaveGameProgress"
    void Load();                                         // "ZuSavedGamesGPGSLoadGameProgress"
    void Delete();                                       // "ZuSavedGamesGPGSDeleteGameProgress"

    std::shared_ptr<GamesService> service;               // shared with the other games classes
    std::shared_ptr<engine::JavaProxy> saveAnswer;       // from SetCallbacks (class lock)
    std::shared_ptr<engine::JavaProxy> loadAnswer;       // from SetCallbacks (class lock)
};

}  // namespace nativeplugin
