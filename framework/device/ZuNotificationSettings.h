// framework/device/ZuNotificationSettings.h - the local notifications' settings asset
//
// A settings singleton read from Resources/ZuNotificationSettings.json (defaults when missing):
// the names of the three textures of a notification (its small icon, and the icon and
// background of its custom view) and the colours of its title and description text. Only the
// textures' asset names ever reach the plugin, so the asset holds names (empty: no texture).
// Colours are written as {"r":0,"g":0,"b":0,"a":255}. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "engine/math/Color32.h"
#include "framework/core/ScriptableSingleton.h"
#include "runtime/Reflectable.h"

class ZuNotificationSettings : public ScriptableSingleton<ZuNotificationSettings> {
    RUNTIME_REFLECTABLE(ZuNotificationSettings);

public:
    // ---- Textures (asset names; nullopt when not set) ---------------------------------------
    std::optional<std::string> NotificationIconTexture() const { return NameOrNull(notificationIconTexture); }
    std::optional<std::string> ViewIconTexture() const { return NameOrNull(viewIconTexture); }
    std::optional<std::string> ViewBackgroundTexture() const { return NameOrNull(viewBackgroundTexture); }

    // ---- Colours ----------------------------------------------------------------------------
    engine::Color32 TitleColor() const { return titleColor; }
    engine::Color32 DescriptionColor() const { return descriptionColor; }

private:
    // An empty name means that no texture is set.
    static std::optional<std::string> NameOrNull(const std::string& name);

    std::string notificationIconTexture;                            // small icon
    std::string viewIconTexture;                                    // icon of the custom view
    std::string viewBackgroundTexture;                              // background of the custom view
    engine::Color32 titleColor = engine::Color32(0, 0, 0, 255);     // title text
    engine::Color32 descriptionColor = engine::Color32(0, 0, 0, 255);  // description text
};
