// framework/playgames/ZuLeaderboardGPGS.h - a leaderboard query of the games service and its latest answer
//
// LoadScores runs the query for id, LeaderboardType(), timeScope() and maxRange() through
// ZuSocialGPGS. A CurrentPlayer board answers after that one query; a Top or Centered board
// then asks for the player's own score (LoadLocalUserScore) and answers from that second query
// only: true when both gave scores. An empty answer keeps the earlier scores and answers false.
// loading() is true while a query runs (and stays true if the plugin never answers).
//
// The answers run on the plugin's thread, where loading, scores and localUserScore are
// replaced while the main thread may read them: those three are guarded. Keep the board in a
// std::shared_ptr (ZuSocialGPGS::CreateLeaderboard does) so a query keeps it alive until it
// answers. range, userScope and SetUserFilter raise runtime::NotImplementedError.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/social/ILeaderboard.h"
#include "engine/social/ISocialPlatform.h"
#include "framework/playgames/ZuLeaderboardType.h"

class ZuLeaderboardGPGS : public engine::social::ILeaderboard, public std::enable_shared_from_this<ZuLeaderboardGPGS> {
public:
    static constexpr const char* DEFAULT_TITLE = "Default";
    static constexpr unsigned DEFAULT_MAX_RANGE = 25;
    static constexpr ZuLeaderboardType DEFAULT_LEADERBOARD_TYPE = ZuLeaderboardType::CurrentPlayer;
    static constexpr engine::social::TimeScope DEFAULT_TIME_SCOPE = engine::social::TimeScope::AllTime;

    ZuLeaderboardGPGS() = default;                                                        // the defaults
    ZuLeaderboardGPGS(ZuLeaderboardType leaderboardType, engine::social::TimeScope timeScope);

    void LoadScores(const runtime::Action<bool>& callback) override;                     // see above
    bool loading() const override;
    std::string id() const override { return _id; }
    void SetId(const std::string& value) override { _id = value; }
    std::string title() const override { return _title; }
    unsigned maxRange() const override { return _maxRange; }
    engine::social::TimeScope timeScope() const override { return _timeScope; }
    void SetTimeScope(engine::social::TimeScope value) override { _timeScope = value; }
    std::shared_ptr<engine::social::IScore> localUserScore() const override;
    Scores scores() const override;
    engine::social::Range range() const override;                                         // not implemented
    void SetRange(engine::social::Range value) override;                                  // not implemented
    engine::social::UserScope userScope() const override;                                 // not implemented
    void SetUserScope(engine::social::UserScope value) override;                          // not implemented
    void SetUserFilter(const std::vector<std::string>& userIDs) override;                 // not implemented

    ZuLeaderboardType LeaderboardType() const { return leaderboardType; }
    void SetLeaderboardType(ZuLeaderboardType value) { leaderboardType = value; }
    // Asks for the local player's own score; true when it loaded and scores() holds some.
    void LoadLocalUserScore(const runtime::Action<bool>& callback);

private:
    using Answer = engine::social::ISocialPlatform::Scores;

    void OnScoresLoaded(const Answer& loaded, const runtime::Action<bool>& callback);    // plugin thread
    void OnLocalUserScoreLoaded(const Answer& loaded, const runtime::Action<bool>& callback);
    std::shared_ptr<ZuLeaderboardGPGS> KeepAlive();                                      // the owner, if shared
    void SetLoading(bool value);

    std::string _id;                                                  // leaderboard id
    std::string _title = DEFAULT_TITLE;                               // "Default"
    unsigned _maxRange = DEFAULT_MAX_RANGE;                           // rows of a query
    engine::social::TimeScope _timeScope = DEFAULT_TIME_SCOPE;        // the window
    ZuLeaderboardType leaderboardType = DEFAULT_LEADERBOARD_TYPE;    // which scores

    mutable std::mutex answerMutex;                                   // guards the three below
    bool _loading = false;                                            // a query runs
    std::shared_ptr<engine::social::IScore> _localUserScore;          // own score, once loaded
    Scores _scores;                                                   // the last non-empty answer
};
