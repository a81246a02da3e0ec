// framework/playgames/ZuScoreGPGS.cpp - a score from the plugin's record, and submitting it

#include "framework/playgames/ZuScoreGPGS.h"

#include "framework/playgames/ZuSocialGPGS.h"

// Copies the record; the rank keeps its low 32 bits.
ZuScoreGPGS::ZuScoreGPGS(const std::string& leaderboardId, const ZuNativeScore& score)
    : _leaderboardID(leaderboardId),
      _value(score.score),
      _date(score.Date()),
      _formattedValue(score.displayScore),
      _userID(score.playerId),
      _rank(static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(score.rank)))) {}

// Submits the value.
void ZuScoreGPGS::ReportScore(const runtime::Action<bool>& callback) {
    ZuSocialGPGS::Instance().ReportScore(value(), leaderboardID(), callback);
}
