// nativeplugin/SavedGamesGPGSClass.cpp - whole snapshots of game progress in the local store

#include "nativeplugin/SavedGamesGPGSClass.h"

#include "engine/platform/Log.h"
#include "nativeplugin/PluginClassRegistry.h"

namespace nativeplugin {

// Serves the game's save, load and delete requests from the local games store. Each request
// arrives through CallStatic under the class lock and looks up the signed-in player afresh before
// it touches that player's snapshots. Save and load post their outcome to the proxies kept by the
// callbacks call, so that call has to come first. Posting instead of invoking directly lets a
// proxy call back into this class without meeting the held lock.
NATIVEPLUGIN_CLASS(SavedGamesGPGSClass);

namespace {

using engine::JavaResult;
using engine::JavaType;

}  // namespace

// Declares the class's methods.
SavedGamesGPGSClass::SavedGamesGPGSClass(const PluginContext& context)
    : PluginClass(kClassName, context), service(GamesService::For(context.DataFolder())) {
    // Does nothing, yet must be declared: CallStatic throws engine::JavaError for a method it
    // cannot match.
    AddMethod("ZuSavedGamesGPGSInit", JavaResult::Void, {}, [](const engine::JavaArgs&) { return runtime::Value(); });
    // Both parameters are of one kind, so matching cannot notice a swap: save comes first, load
    // second. Answers already posted keep the proxy they were posted with.
    AddMethod("ZuSavedGamesGPGSSetCallbacks", JavaResult::Void, {JavaType::Proxy, JavaType::Proxy},
              [this](const engine::JavaArgs& a) {
                  saveAnswer = engine::UnboxProxy(a[0]);
                  loadAnswer = engine::UnboxProxy(a[1]);
                  return runtime::Value();
              });
    AddMethod("ZuSavedGamesGPGSLoadGameProgress", JavaResult::Void, {}, [this](const engine::JavaArgs&) {
        Load();
        return runtime::Value();
    });
    AddMethod("ZuSavedGamesGPGSSaveGameProgress", JavaResult::Void, {JavaType::String},
              [this](const engine::JavaArgs& a) {
                  Save(engine::UnboxString(a[0]));
                  return runtime::Value();
              });
    AddMethod("ZuSavedGamesGPGSDeleteGameProgress", JavaResult::Void, {}, [this](const engine::JavaArgs&) {
        Delete();
        return runtime::Value();
    });
}

// Keeps the text as the player's newest snapshot.
void SavedGamesGPGSClass::Save(const std::optional<std::string>& data) {
    bool saved = false;
    try {
        std::optional<GamesStore::Player> player = service->Store().SignedInPlayer(GamesService::LocalPlayerName());
        // An empty string still counts as text and is stored; an absent value is refused.
        if (player && data) {
            service->Store().SaveSnapshot(player->id, *data, GamesService::NowMillis());
            // Set after SaveSnapshot returns, so a throw leaves the answer false.
            saved = true;
        }
    } catch (const runtime::Error& error) {
        engine::Log::Warning(std::string("The games service could not save the game: ") + error.what());
    }
    Context().CallBack(saveAnswer, {runtime::Value(saved)});
}

// Answers the player's last snapshot.
void SavedGamesGPGSClass::Load() {
    std::string data;
    try {
        if (std::optional<GamesStore::Player> player = service->Store().SignedInPlayer(GamesService::LocalPlayerName()))
            if (std::optional<GamesStore::Snapshot> last = service->Store().LastSnapshot(player->id)) data = last->data;
    } catch (const runtime::Error& error) {
        engine::Log::Warning(std::string("The games service could not load the saved game: ") + error.what());
    }
    // Posted outside the try, so a logged failure is still answered.
    Context().CallBack(loadAnswer, {runtime::Value(data)});
}

// Forgets the player's snapshots.
void SavedGamesGPGSClass::Delete() {
    try {
        // Without a player nothing is deleted, and the game is not told.
        if (std::optional<GamesStore::Player> player = service->Store().SignedInPlayer(GamesService::LocalPlayerName()))
            service->Store().DeleteSnapshots(player->id);
    } catch (const runtime::Error& error) {
        engine::Log::Warning(std::string("The games service could not delete the saved game: ") + error.what());
    }
}

}  // namespace nativeplugin
