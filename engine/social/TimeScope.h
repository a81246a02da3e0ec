// engine/social/TimeScope.h - the time window of a leaderboard query, and whose scores it lists
//
// Values are fixed: platforms map them onto their own windows by value.
#pragma once

namespace engine::social {

enum class TimeScope {
    Today = 0,     // scores set since the start of the day
    Week = 1,      // scores set in the current week
    AllTime = 2,   // every score
};

enum class UserScope {
    Global = 0,        // every player
    FriendsOnly = 1,   // the local player's friends
};

}  // namespace engine::social
