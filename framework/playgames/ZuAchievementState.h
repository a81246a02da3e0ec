// framework/playgames/ZuAchievementState.h - an achievement's state and kind, as the plugin sends them
//
// Both travel in JSON as their integer values (or the member's name); registered with the type
// registry so the reader accepts either.
#pragma once

enum class ZuAchievementState {
    Unlocked = 0,   // earned
    Revealed = 1,   // visible, not earned
    Hidden = 2,     // not shown until earned
};

enum class ZuAchievementType {
    Standart = 0,      // earned at once
    Incremental = 1,   // earned step by step
};
