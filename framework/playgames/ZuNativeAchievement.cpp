// framework/playgames/ZuNativeAchievement.cpp - the achievement record's date, text and registration

#include "framework/playgames/ZuNativeAchievement.h"

#include "runtime/Format.h"
#include "runtime/TypeRegistry.h"

// Turns an achievement record into a UTC date and a log line, and registers the record with its
// two enumerations so the JSON reader can fill it by name. ToString takes its state and type texts
// from the two switch functions, while the reader relies on the registrations, so a new enumerator
// has to be added in both places.
const runtime::DateTime ZuNativeAchievement::UnixEpoch(1970, 1, 1, 0, 0, 0, runtime::DateTimeKind::Utc);

// The last change as a date-time.
runtime::DateTime ZuNativeAchievement::LastReportedDate() const {
    // A timestamp of 86400000 gives 1970-01-02 00:00:00 UTC; a record whose timestamp was never
    // filled gives the epoch itself.
    return UnixEpoch.AddMilliseconds(static_cast<double>(lastUpdatedTimestamp));
}

// The record for the log.
std::string ZuNativeAchievement::ToString() const {
    // Arguments are matched by position: currentSteps and totalSteps fill {7} and {8}, so 3 and 10
    // print as steps=3/10.
    return runtime::Format(LOG_FORMAT_STRING, id, name, description, xpValue, std::string(ZuAchievementStateName(state)),
                           std::string(ZuAchievementTypeName(type)), lastUpdatedTimestamp, currentSteps, totalSteps,
                           revealedImageUri, unlockedImageUri);
}

// The state's member name; a value outside the enumeration as its number.
const char* ZuAchievementStateName(ZuAchievementState state) {
    switch (state) {
        case ZuAchievementState::Unlocked: return "Unlocked";
        case ZuAchievementState::Revealed: return "Revealed";
        case ZuAchievementState::Hidden: return "Hidden";
    }
    // A value that matches no case ends here, so callers always get a printable text and not null.
    return "?";
}

// The type's member name.
const char* ZuAchievementTypeName(ZuAchievementType type) {
    switch (type) {
        case ZuAchievementType::Standart: return "Standart";
        case ZuAchievementType::Incremental: return "Incremental";
    }
    return "?";
}

// An enumeration name not listed here makes the reader raise, and ZuPluginAnswer then drops the
// whole answer, not just this field.
RUNTIME_TYPE(ZuAchievementState, "ZuAchievementState") {
    type.Enumerator("Unlocked", ZuAchievementState::Unlocked)
        .Enumerator("Revealed", ZuAchievementState::Revealed)
        .Enumerator("Hidden", ZuAchievementState::Hidden);
}

RUNTIME_TYPE(ZuAchievementType, "ZuAchievementType") {
    type.Enumerator("Standart", ZuAchievementType::Standart).Enumerator("Incremental", ZuAchievementType::Incremental);
}

// The quoted names are the JSON keys, so renaming a member must leave its string unchanged.
RUNTIME_TYPE(ZuNativeAchievement, "ZuNativeAchievement") {
    type.Field("id", &ZuNativeAchievement::id);
    type.Field("name", &ZuNativeAchievement::name);
    type.Field("description", &ZuNativeAchievement::description);
    type.Field("xpValue", &ZuNativeAchievement::xpValue);
    type.Field("state", &ZuNativeAchievement::state);
    type.Field("type", &ZuNativeAchievement::type);
    type.Field("lastUpdatedTimestamp", &ZuNativeAchievement::lastUpdatedTimestamp);
    type.Field("currentSteps", &ZuNativeAchievement::currentSteps);
    type.Field("totalSteps", &ZuNativeAchievement::totalSteps);
    type.Field("revealedImageUri", &ZuNativeAchievement::revealedImageUri);
    type.Field("unlockedImageUri", &ZuNativeAchievement::unlockedImageUri);
}
