// framework/playgames/ZuNativeAchievement.h - the plugin's achievement record, read from JSON
//
// A class registered with the type registry ("ZuNativeAchievement"); the reader fills its
// fields by name. A field whose JSON value has another type stays at its zero value.
#pragma once

#include <cstdint>
#include <string>

#include "framework/playgames/ZuAchievementState.h"
#include "runtime/DateTime.h"

class ZuNativeAchievement {
public:
    static constexpr const char* LOG_FORMAT_STRING =
        "[ZuNativeAchievement] id={0}, name={1}, desc={2}, xpValue={3}, state={4}, type={5}, "
        "lastUpdatedTimestamp={6}, steps={7}/{8}, revealedImageUri={9}, unlockedImageUri={10}";
    static const runtime::DateTime UnixEpoch;        // 1970-01-01 00:00:00 UTC

    std::string id;                                  // achievement id
    std::string name;                                // title
    std::string description;                         // description text
    int64_t xpValue = 0;                             // experience points
    ZuAchievementState state = ZuAchievementState::Unlocked;   // current state
    ZuAchievementType type = ZuAchievementType::Standart;      // standard or incremental
    int64_t lastUpdatedTimestamp = 0;                // last change, ms since the epoch
    int32_t currentSteps = 0;                        // steps done
    int32_t totalSteps = 0;                          // steps needed
    std::string revealedImageUri;                    // revealed icon address
    std::string unlockedImageUri;                    // unlocked icon address

    // UnixEpoch plus lastUpdatedTimestamp milliseconds (UTC).
    runtime::DateTime LastReportedDate() const;
    // LOG_FORMAT_STRING filled with the fields, state and type by name.
    std::string ToString() const;
};

// The member names, for messages.
const char* ZuAchievementStateName(ZuAchievementState state);
const char* ZuAchievementTypeName(ZuAchievementType type);
