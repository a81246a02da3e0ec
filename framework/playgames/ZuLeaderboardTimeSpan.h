// framework/playgames/ZuLeaderboardTimeSpan.h - the plugin's time window of a score query
//
// The engine's time scope maps onto it by value: today to Daily, week to Weekly, any other
// value (all time included) to AllTime.
#pragma once

#include "engine/social/TimeScope.h"

enum class ZuLeaderboardTimeSpan {
    Daily = 0,     // since the start of the day
    Weekly = 1,    // the current week
    AllTime = 2,   // every score
};

// The plugin's window for an engine time scope.
inline ZuLeaderboardTimeSpan ToLeaderboardTimeSpan(engine::social::TimeScope scope) {
    switch (static_cast<int>(scope)) {
        case 0: return ZuLeaderboardTimeSpan::Daily;
        case 1: return ZuLeaderboardTimeSpan::Weekly;
        default: return ZuLeaderboardTimeSpan::AllTime;
    }
}
