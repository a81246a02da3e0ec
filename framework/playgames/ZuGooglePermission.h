// framework/playgames/ZuGooglePermission.h - Google permissions the games service may hold
//
// Sent to the plugin as their integer values.
#pragma once

enum class ZuGooglePermission {
    Profile = 0,          // the player's profile
    DriveAppFolder = 1,   // the application's cloud folder (saved games)
    GamesLite = 2,        // the games service
};
