// framework/playgames/ZuNativeScore.cpp - the score record's date, text and registration

#include "framework/playgames/ZuNativeScore.h"

#include "runtime/Format.h"
#include "runtime/TypeRegistry.h"

const runtime::DateTime ZuNativeScore::UnixEpoch(1970, 1, 1, 0, 0, 0, runtime::DateTimeKind::Utc);

// When the score was set.
runtime::DateTime ZuNativeScore::Date() const {
    return UnixEpoch.AddMilliseconds(static_cast<double>(timestampMillis));
}

// The record for the log.
std::string ZuNativeScore::ToString() const {
    return runtime::Format(LOG_FORMAT_STRING, score, timestampMillis, displayScore, playerId, rank);
}

RUNTIME_TYPE(ZuNativeScore, "ZuNativeScore") {
    type.Struct();
    type.Field("score", &ZuNativeScore::score);
    type.Field("timestampMillis", &ZuNativeScore::timestampMillis);
    type.Field("displayScore", &ZuNativeScore::displayScore);
    type.Field("playerId", &ZuNativeScore::playerId);
    type.Field("rank", &ZuNativeScore::rank);
}
