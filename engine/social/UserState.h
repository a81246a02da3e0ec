// engine/social/UserState.h - presence of a player on the social platform
//
// The first value (Online) is what a platform reports when it knows nothing better.
#pragma once

namespace engine::social {

enum class UserState {
    Online = 0,           // signed in and reachable
    OnlineAndAway = 1,    // signed in, idle
    OnlineAndBusy = 2,    // signed in, not to be disturbed
    Offline = 3,          // not signed in
    Playing = 4,          // in a game
};

}  // namespace engine::social
