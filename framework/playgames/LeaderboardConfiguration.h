// framework/playgames/LeaderboardConfiguration.h - defaults for leaderboards and score queries
#pragma once

#include "engine/social/TimeScope.h"
#include "framework/playgames/ZuLeaderboardType.h"

struct LeaderboardConfiguration {
    ZuLeaderboardType leaderboardType = ZuLeaderboardType::CurrentPlayer;   // which scores
    engine::social::TimeScope timeScope = engine::social::TimeScope::AllTime;  // which window
    int rowCount = 25;                                                       // rows of a query
};
