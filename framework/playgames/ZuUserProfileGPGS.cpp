// framework/playgames/ZuUserProfileGPGS.cpp - a games-service player from the plugin's record

#include "framework/playgames/ZuUserProfileGPGS.h"

// A profile from the plugin's record.
ZuUserProfileGPGS::ZuUserProfileGPGS(const ZuNativeUserProfile& profile) { CopyFields(profile); }

// The display name.
std::string ZuUserProfileGPGS::userName() const {
    std::lock_guard<std::mutex> lock(fieldsMutex);
    return _userName;
}

// The player id.
std::string ZuUserProfileGPGS::id() const {
    std::lock_guard<std::mutex> lock(fieldsMutex);
    return _id;
}

// Takes the id and display name of a record.
void ZuUserProfileGPGS::CopyFields(const ZuNativeUserProfile& profile) {
    std::lock_guard<std::mutex> lock(fieldsMutex);
    _id = profile.id;
    _userName = profile.displayName;
}
