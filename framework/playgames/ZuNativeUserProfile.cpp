// framework/playgames/ZuNativeUserProfile.cpp - the player record's text and registration

#include "framework/playgames/ZuNativeUserProfile.h"

#include "runtime/Format.h"
#include "runtime/TypeRegistry.h"

// The record for the log.
std::string ZuNativeUserProfile::ToString() const {
    // The last two values appear in the log as iconImageUrl and hiResImageUrl, though the fields
    // and JSON keys end in Uri.
    return runtime::Format(LOG_FORMAT_STRING, id, name, displayName, title, iconImageUri, hiResImageUri);
}

RUNTIME_TYPE(ZuNativeUserProfile, "ZuNativeUserProfile") {
    // Registers the record as a value type, unlike ZuNativeAchievement, which omits this call.
    type.Struct();
    // A misspelt key here raises no error; the field just stays empty.
    type.Field("id", &ZuNativeUserProfile::id);
    type.Field("name", &ZuNativeUserProfile::name);
    type.Field("displayName", &ZuNativeUserProfile::displayName);
    type.Field("title", &ZuNativeUserProfile::title);
    type.Field("iconImageUri", &ZuNativeUserProfile::iconImageUri);
    type.Field("hiResImageUri", &ZuNativeUserProfile::hiResImageUri);
}
