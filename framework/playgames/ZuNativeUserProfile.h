// framework/playgames/ZuNativeUserProfile.h - the plugin's player record, read from JSON
//
// A value type registered with the type registry ("ZuNativeUserProfile"), so the JSON reader
// fills its six string fields by name; keys that name no field are ignored and a field whose
// JSON value is not a string stays empty.
#pragma once

#include <string>

#include "runtime/Reflectable.h"

struct ZuNativeUserProfile {
    static constexpr const char* LOG_FORMAT_STRING =
        "[ZuNativeUserProfile] id = {0}, name = {1}, displayName = {2}, title = {3}, iconImageUrl = {4}, "
        "hiResImageUrl = {5}";

    std::string id;              // player id
    std::string name;            // account name
    std::string displayName;     // name shown to players
    std::string title;           // the player's title
    std::string iconImageUri;    // small avatar address
    std::string hiResImageUri;   // large avatar address

    // LOG_FORMAT_STRING filled with the six fields in order.
    std::string ToString() const;
};
