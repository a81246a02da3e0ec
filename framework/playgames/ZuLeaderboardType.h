// framework/playgames/ZuLeaderboardType.h - which scores a leaderboard query lists
//
// Sent to the plugin as its integer value.
#pragma once

enum class ZuLeaderboardType {
    CurrentPlayer = 0,   // the player's own score only
    Centered = 1,        // scores around the player
    Top = 2,             // the best scores
};
