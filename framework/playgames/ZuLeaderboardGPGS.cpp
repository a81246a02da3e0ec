// framework/playgames/ZuLeaderboardGPGS.cpp - the one- and two-query loads of a leaderboard

#include "framework/playgames/ZuLeaderboardGPGS.h"

#include "framework/playgames/ZuSocialGPGS.h"
#include "runtime/Errors.h"

// A board of that type and window over the defaults.
ZuLeaderboardGPGS::ZuLeaderboardGPGS(ZuLeaderboardType leaderboardType, engine::social::TimeScope timeScope)
    : _timeScope(timeScope), leaderboardType(leaderboardType) {}

// The board's owner, so an answer arriving later finds it; null for a board not held shared.
std::shared_ptr<ZuLeaderboardGPGS> ZuLeaderboardGPGS::KeepAlive() { return weak_from_this().lock(); }

// Runs the board's query.
void ZuLeaderboardGPGS::LoadScores(const runtime::Action<bool>& callback) {
    SetLoading(true);
    std::shared_ptr<ZuLeaderboardGPGS> owner = KeepAlive();
    runtime::Action<Answer> handler([this, owner, callback](Answer loaded) { OnScoresLoaded(loaded, callback); });
    ZuSocialGPGS::Instance().LoadScores(_id, leaderboardType, _timeScope, static_cast<int>(_maxRange), handler);
}

// The first answer: keeps non-empty scores; a top or centred board goes on to the own score.
void ZuLeaderboardGPGS::OnScoresLoaded(const Answer& loaded, const runtime::Action<bool>& callback) {
    if (!loaded || loaded->empty()) {
        SetLoading(false);
        if (callback) callback(false);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(answerMutex);
        _scores = *loaded;
    }
    if (leaderboardType == ZuLeaderboardType::CurrentPlayer) {
        SetLoading(false);
        if (callback) callback(true);
        return;
    }
    LoadLocalUserScore(callback);
}

// Asks for the player's own score in the board's window.
void ZuLeaderboardGPGS::LoadLocalUserScore(const runtime::Action<bool>& callback) {
    SetLoading(true);
    std::shared_ptr<ZuLeaderboardGPGS> owner = KeepAlive();
    runtime::Action<Answer> handler([this, owner, callback](Answer loaded) { OnLocalUserScoreLoaded(loaded, callback); });
    ZuSocialGPGS::Instance().LoadScores(_id, ZuLeaderboardType::CurrentPlayer, _timeScope, -1, handler);
}

// The own-score answer: true when the board has scores and the own score came.
void ZuLeaderboardGPGS::OnLocalUserScoreLoaded(const Answer& loaded, const runtime::Action<bool>& callback) {
    bool success = false;
    {
        std::lock_guard<std::mutex> lock(answerMutex);
        _loading = false;
        if (!_scores.empty() && loaded && !loaded->empty()) {
            _localUserScore = loaded->front();
            success = true;
        }
    }
    if (callback) callback(success);
}

// True while a query runs.
bool ZuLeaderboardGPGS::loading() const {
    std::lock_guard<std::mutex> lock(answerMutex);
    return _loading;
}

// Sets the loading flag.
void ZuLeaderboardGPGS::SetLoading(bool value) {
    std::lock_guard<std::mutex> lock(answerMutex);
    _loading = value;
}

// The own score, once loaded.
std::shared_ptr<engine::social::IScore> ZuLeaderboardGPGS::localUserScore() const {
    std::lock_guard<std::mutex> lock(answerMutex);
    return _localUserScore;
}

// The last non-empty answer.
ZuLeaderboardGPGS::Scores ZuLeaderboardGPGS::scores() const {
    std::lock_guard<std::mutex> lock(answerMutex);
    return _scores;
}

// Not supported by the service.
engine::social::Range ZuLeaderboardGPGS::range() const { throw runtime::NotImplementedError(); }
// Not supported by the service.
void ZuLeaderboardGPGS::SetRange(engine::social::Range) { throw runtime::NotImplementedError(); }
// Not supported by the service.
engine::social::UserScope ZuLeaderboardGPGS::userScope() const { throw runtime::NotImplementedError(); }
// Not supported by the service.
void ZuLeaderboardGPGS::SetUserScope(engine::social::UserScope) { throw runtime::NotImplementedError(); }
// Not supported by the service.
void ZuLeaderboardGPGS::SetUserFilter(const std::vector<std::string>&) { throw runtime::NotImplementedError(); }
