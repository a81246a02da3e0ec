// framework/playgames/ZuScoreGPGS.h - a score of the games service as the engine sees one
//
// Made from the plugin's record and the leaderboard id it was queried for; the rank keeps
// the record's low 32 bits. Reporting submits value to leaderboardID through ZuSocialGPGS.
// Plain data: one thread at a time.
#pragma once

#include <cstdint>
#include <string>

#include "engine/social/IScore.h"
#include "framework/playgames/ZuNativeScore.h"

class ZuScoreGPGS : public engine::social::IScore {
public:
    ZuScoreGPGS() = default;
    ZuScoreGPGS(const std::string& leaderboardId, const ZuNativeScore& score);

    std::string leaderboardID() const override { return _leaderboardID; }
    void SetLeaderboardID(const std::string& value) override { _leaderboardID = value; }
    int64_t value() const override { return _value; }
    void SetValue(int64_t value) override { _value = value; }
    runtime::DateTime date() const override { return _date; }
    std::string formattedValue() const override { return _formattedValue; }
    std::string userID() const override { return _userID; }
    int rank() const override { return _rank; }
    // Submits value to leaderboardID.
    void ReportScore(const runtime::Action<bool>& callback) override;

private:
    std::string _leaderboardID;       // the board
    int64_t _value = 0;               // raw score
    runtime::DateTime _date;          // when it was set
    std::string _formattedValue;      // as the service shows it
    std::string _userID;              // whose score
    int _rank = 0;                    // place on the board
};
