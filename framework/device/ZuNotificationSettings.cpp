// framework/device/ZuNotificationSettings.cpp - the notification settings in the type registry
#include "framework/device/ZuNotificationSettings.h"

#include "runtime/TypeRegistry.h"

// A texture that is not set has no name.
std::optional<std::string> ZuNotificationSettings::NameOrNull(const std::string& name) {
    // Init stores the nullopt and Schedule then passes the plugin a null argument; an empty string
    // would arrive as a string value.
    if (name.empty()) return std::nullopt;
    return name;
}

RUNTIME_TYPE(ZuNotificationSettings, "ZuNotificationSettings") {
    // The quoted name is separate from the member pointer, so renaming the member leaves the
    // registered name unchanged.
    type.Field("notificationIconTexture", &ZuNotificationSettings::notificationIconTexture).Private().Attribute("SerializeField");
    type.Field("viewIconTexture", &ZuNotificationSettings::viewIconTexture).Private().Attribute("SerializeField");
    type.Field("viewBackgroundTexture", &ZuNotificationSettings::viewBackgroundTexture).Private().Attribute("SerializeField");
    // The default (0, 0, 0, 255) packs to 0xFF000000 in ToAndroidColor, so Init stores -16777216,
    // not 0.
    type.Field("titleColor", &ZuNotificationSettings::titleColor).Private().Attribute("SerializeField");
    type.Field("descriptionColor", &ZuNotificationSettings::descriptionColor).Private().Attribute("SerializeField");
}
