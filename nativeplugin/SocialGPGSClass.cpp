// nativeplugin/SocialGPGSClass.cpp - permissions, achievements and leaderboards of the local service

#include "nativeplugin/SocialGPGSClass.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "nativeplugin/GamesScreens.h"
#include "nativeplugin/PluginClassRegistry.h"

namespace nativeplugin {

// Answers the game's permission, achievement and leaderboard calls from the local games service.
// The constructor binds each Java method name to a small body that unboxes the arguments and hands
// them to a private method. Those that need a player look up the signed-in one on each call, so a
// sign-out takes effect at the next request. Ids are checked against the service's catalog before
// the store is written or queried for scores. Results go back through the proxy passed with the
// call, except for the few methods that return a value directly.
NATIVEPLUGIN_CLASS(SocialGPGSClass);

namespace {

using engine::JavaResult;
using engine::JavaType;

// Logs a failure of the store; the call answers as refused.
void ReportStoreFailure(const char* what, const runtime::Error& error) {
    // The text in what completes the sentence, so callers pass a bare verb phrase: "keep a score"
    // logs "The games service could not keep a score: " followed by the error.
    engine::Log::Warning(std::string("The games service could not ") + what + ": " + error.what());
}

}  // namespace

// Declares the class's methods.
SocialGPGSClass::SocialGPGSClass(const PluginContext& context)
    : PluginClass(kClassName, context), service(GamesService::For(context.DataFolder())) {
    // The ignored String parameter still has to be declared, because CallStatic matches on
    // parameter kinds as well as on the name.
    AddMethod("ZuSocialGPGSInit", JavaResult::Void, {JavaType::String}, [](const engine::JavaArgs&) {
        return runtime::Value();   // the web client id is for a server the desktop has not
    });
    // The call has no result, so a failed sign-out shows up in the log alone and the game carries
    // on as if it had worked.
    AddMethod("ZuSocialGPGSSignOut", JavaResult::Void, {}, [this](const engine::JavaArgs&) {
        try {
            service->Store().SignOut(GamesService::LocalPlayerName());
        } catch (const runtime::Error& error) {
            ReportStoreFailure("sign the player out", error);
        }
        return runtime::Value();
    });
    AddMethod("ZuSocialGPGSGetServerAuthCode", JavaResult::String, {},
              [](const engine::JavaArgs&) { return runtime::Value(std::string()); });
    // Answers through the return value, not a proxy, so the game has the result as soon as the
    // call ends.
    AddMethod("ZuSocialGPGSHasPermission", JavaResult::Bool, {JavaType::Int},
              [this](const engine::JavaArgs& a) { return runtime::Value(HasPermission(a[0].As<int32_t>())); });
    AddMethod("ZuSocialGPGSRequestPermission", JavaResult::Void, {JavaType::Int, JavaType::Proxy},
              [this](const engine::JavaArgs& a) {
                  RequestPermission(a[0].As<int32_t>(), engine::UnboxProxy(a[1]));
                  return runtime::Value();
              });
    // A null id becomes an empty one and goes through the same catalog lookup as any other, so
    // Unlock needs no separate null case.
    AddMethod("ZuSocialGPGSUnlockAchievement", JavaResult::Void, {JavaType::String, JavaType::Proxy},
              [this](const engine::JavaArgs& a) {
                  Unlock(engine::UnboxString(a[0]).value_or(""), engine::UnboxProxy(a[1]));
                  return runtime::Value();
              });
    // The id and the step count are ignored and the store is not touched, but the proxy is still
    // answered so that a game waiting for it can go on.
    AddMethod("ZuSocialGPGSIncrementAchievement", JavaResult::Void, {JavaType::String, JavaType::Int, JavaType::Proxy},
              [this](const engine::JavaArgs& a) {
                  Context().CallBack(engine::UnboxProxy(a[2]), {runtime::Value(false)});  // no incremental ones here
                  return runtime::Value();
              });
    AddMethod("ZuSocialGPGSLoadAchievements", JavaResult::Void, {JavaType::Proxy}, [this](const engine::JavaArgs& a) {
        LoadAchievements(engine::UnboxProxy(a[0]));
        return runtime::Value();
    });
    AddMethod("ZuSocialGPGSShowAchievementsUI", JavaResult::Void, {}, [this](const engine::JavaArgs&) {
        ShowAchievements();
        return runtime::Value();
    });
    AddMethod("ZuSocialGPGSSubmitScore", JavaResult::Void, {JavaType::Long, JavaType::String, JavaType::Proxy},
              [this](const engine::JavaArgs& a) {
                  SubmitScore(a[0].As<int64_t>(), engine::UnboxString(a[1]).value_or(""), engine::UnboxProxy(a[2]));
                  return runtime::Value();
              });
    // The three Int parameters are type, span and rows, in that order; matching cannot tell them
    // apart, so LoadScores relies on their positions.
    AddMethod("ZuSocialGPGSLoadScores", JavaResult::Void,
              {JavaType::String, JavaType::Int, JavaType::Int, JavaType::Int, JavaType::Proxy},
              [this](const engine::JavaArgs& a) {
                  LoadScores(a);
                  return runtime::Value();
              });
    AddMethod("ZuSocialGPGSShowLeaderboardUI", JavaResult::Void, {}, [this](const engine::JavaArgs&) {
        ShowLeaderboards();
        return runtime::Value();
    });
}

// Held by the signed-in player.
bool SocialGPGSClass::HasPermission(int permission) {
    try {
        std::optional<GamesStore::Player> player = service->Store().SignedInPlayer(GamesService::LocalPlayerName());
        // The player is tested first, so the id is not read when nobody is signed in. The
        // permission number is not range-checked here: an unknown one is simply looked up.
        return player && service->Store().HasPermission(player->id, permission);
    } catch (const runtime::Error& error) {
        ReportStoreFailure("read a permission", error);
        return false;
    }
}

// The signed-in player grants the permissions the service knows; the grant is remembered.
void SocialGPGSClass::RequestPermission(int permission, const std::shared_ptr<engine::JavaProxy>& answer) {
    bool granted = false;
    try {
        std::optional<GamesStore::Player> player = service->Store().SignedInPlayer(GamesService::LocalPlayerName());
        // The accepted numbers are 0, 1 and 2. With a player signed in, 3 or -1 skips the store
        // and answers false.
        if (player && permission >= 0 && permission <= 2) {
            service->Store().GrantPermission(player->id, permission);
            granted = true;
        }
    } catch (const runtime::Error& error) {
        ReportStoreFailure("grant a permission", error);
    }
    Context().CallBack(answer, {runtime::Value(granted)});
}

// Unlocks a declared achievement for the signed-in player.
void SocialGPGSClass::Unlock(const std::string& id, const std::shared_ptr<engine::JavaProxy>& answer) {
    bool unlocked = false;
    try {
        std::optional<GamesStore::Player> player = service->Store().SignedInPlayer(GamesService::LocalPlayerName());
        // Checking the catalog before the write keeps undeclared ids out of the store. Unlocking
        // the same achievement again takes this path too and answers true unless the store throws.
        if (player && service->Catalog()->FindAchievement(id) != nullptr) {
            service->Store().Unlock(player->id, id, GamesService::NowMillis());
            unlocked = true;
        }
    } catch (const runtime::Error& error) {
        ReportStoreFailure("unlock an achievement", error);
    }
    Context().CallBack(answer, {runtime::Value(unlocked)});
}

// Every declared achievement as the signed-in player has it; "" without a player.
void SocialGPGSClass::LoadAchievements(const std::shared_ptr<engine::JavaProxy>& answer) {
    std::string json;
    try {
        if (std::optional<GamesStore::Player> player = service->Store().SignedInPlayer(GamesService::LocalPlayerName()))
            json = service->AchievementsJson(player->id);
    } catch (const runtime::Error& error) {
        ReportStoreFailure("load the achievements", error);
    }
    Context().CallBack(answer, {runtime::Value(json)});
}

// Keeps a score of the signed-in player on a declared leaderboard.
void SocialGPGSClass::SubmitScore(int64_t score, const std::string& board, const std::shared_ptr<engine::JavaProxy>& answer) {
    bool kept = false;
    try {
        std::optional<GamesStore::Player> player = service->Store().SignedInPlayer(GamesService::LocalPlayerName());
        // The declaration may be null, so it is tested below before lowerIsBetter is read from it.
        // That flag travels with each submitted score, which tells the store which direction
        // counts as better on this board.
        const GamesLeaderboardDeclaration* declared = service->Catalog()->FindLeaderboard(board);
        if (player && declared != nullptr) {
            service->Store().Submit(board, player->id, score, declared->lowerIsBetter, GamesService::NowMillis());
            // True means that Submit returned without throwing; whether the score beat an earlier
            // one is not reported.
            kept = true;
        }
    } catch (const runtime::Error& error) {
        ReportStoreFailure("keep a score", error);
    }
    Context().CallBack(answer, {runtime::Value(kept)});
}

// Answers a query: the own score as one record, other types as arrays.
void SocialGPGSClass::LoadScores(const engine::JavaArgs& arguments) {
    const std::string board = engine::UnboxString(arguments[0]).value_or("");
    const int type = arguments[1].As<int32_t>();
    const int spanValue = arguments[2].As<int32_t>();
    int rows = arguments[3].As<int32_t>();
    // For example, 0 and -5 both become 25, 40 stays 40, and 500 is cut to 100.
    rows = rows <= 0 ? kDefaultRows : std::min(rows, kMaxRows);
    // 0 is daily and 1 is weekly; any other number, such as 2 or -1, falls through to all time
    // instead of being refused.
    const GamesStore::Span span = spanValue == 0 ? GamesStore::Span::Daily
                                  : spanValue == 1 ? GamesStore::Span::Weekly
                                                   : GamesStore::Span::AllTime;
    std::string json;
    try {
        std::optional<GamesStore::Player> player = service->Store().SignedInPlayer(GamesService::LocalPlayerName());
        if (player && service->Catalog()->FindLeaderboard(board) != nullptr) {
            GamesStore& store = service->Store();
            const int64_t now = GamesService::NowMillis();
            // Type 0 ignores the row count and yields a single record, so its reader must not
            // expect an array. When the player has no score in the span, the text stays empty.
            if (type == 0) {
                if (std::optional<GamesStore::RankedScore> own = store.OwnScore(board, span, now, player->id))
                    json = GamesService::ScoreJson(*own);
            } else if (type == 1) {
                json = GamesService::ScoresJson(store.Centered(board, span, now, player->id, rows));
            } else {
                // Any type other than 0 and 1 lands here, negative numbers included. The player's
                // id is not part of this query, yet a signed-in player is still required to reach
                // it.
                json = GamesService::ScoresJson(store.Top(board, span, now, rows));
            }
        }
    } catch (const runtime::Error& error) {
        ReportStoreFailure("load scores", error);
        // A failed query thus gives the same empty text as a missing player or an unknown board;
        // the log is where they differ.
        json.clear();
    }
    // The proxy is unboxed only now, after the query has run. Posting outside the try gives a
    // failed query its answer too.
    Context().CallBack(engine::UnboxProxy(arguments[4]), {runtime::Value(json)});
}

// Opens the achievements screen over the game.
void SocialGPGSClass::ShowAchievements() {
    // The screen gets the same service and context as this class. A false result is only logged,
    // since this call has no proxy through which the game could be told.
    if (!GamesScreens::ShowAchievements(service, Context()))
        engine::Log::Info("The games service has no screen to show achievements in this program.");
}

// Opens the leaderboards screen over the game.
void SocialGPGSClass::ShowLeaderboards() {
    // Handled like the achievements screen: sign-in is not checked here, and a false result ends
    // in a log line.
    if (!GamesScreens::ShowLeaderboards(service, Context()))
        engine::Log::Info("The games service has no screen to show leaderboards in this program.");
}

}  // namespace nativeplugin
