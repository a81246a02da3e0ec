// framework/playgames/ZuNativeScore.h - the plugin's score record, read from JSON
//
// A value type registered with the type registry ("ZuNativeScore"); the reader fills its
// fields by name, and a field whose JSON value has another type stays at its zero value.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/DateTime.h"

struct ZuNativeScore {
    static constexpr const char* LOG_FORMAT_STRING =
        "[ZuNativeScore] score = {0}, timestampMillis = {1}, displayScore = {2}, playerId = {3}, rank = {4}";
    static const runtime::DateTime UnixEpoch;   // 1970-01-01 00:00:00 UTC

    int64_t score = 0;              // raw score
    int64_t timestampMillis = 0;    // when it was set, ms since the epoch
    std::string displayScore;       // as the service formats it
    std::string playerId;           // whose score
    int64_t rank = 0;               // place on the board

    // UnixEpoch plus timestampMillis milliseconds (UTC).
    runtime::DateTime Date() const;
    // LOG_FORMAT_STRING filled with the five fields.
    std::string ToString() const;
};
