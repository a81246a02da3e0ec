// framework/android/ZuNativePlugin.h - the calling conventions of the maker's native plugin
//
// Plugin classes are named "com.zucore.{0}.{1}" with one class name in both places
// ("com.zucore.ZuActivity.ZuActivity"); the local-user and saved-games classes live in the
// social class's package. Methods are static and named "Zu" + class + operation
// ("ZuActivityShowToast"); they take string, bool, 32-bit int (enumerations as their value),
// 64-bit long, string array, callback proxy or null, and return nothing, a bool, an int or a
// string. Every callback proxy implements the one callback interface and is called through
// its "OnCallback" method. A missing class or method, or a failure inside the plugin, reaches
// the caller as an error of the calling operation (engine::JavaError); no facade catches it.
#pragma once

#include <string>

class ZuNativePlugin {
public:
    static constexpr const char* CLASS_NAME_FORMAT = "com.zucore.{0}.{1}";
    static constexpr const char* CALLBACK_INTERFACE = "com.zucore.ZuActivity.IZuCoreCallback";
    static constexpr const char* CALLBACK_METHOD = "OnCallback";

    static constexpr const char* ACTIVITY_CLASS = "com.zucore.ZuActivity.ZuActivity";
    static constexpr const char* SOCIAL_CLASS = "com.zucore.ZuSocialGPGS.ZuSocialGPGS";
    static constexpr const char* LOCAL_USER_CLASS = "com.zucore.ZuSocialGPGS.ZuLocalUserGPGS";
    static constexpr const char* SAVED_GAMES_CLASS = "com.zucore.ZuSocialGPGS.ZuSavedGamesGPGS";
    static constexpr const char* NOTIFICATIONS_CLASS = "com.zucore.ZuNotificationManager.ZuNotificationManager";
    static constexpr const char* REACHABILITY_CLASS = "com.zucore.ZuNetworkReachability.ZuNetworkReachability";
    static constexpr const char* VIBRATION_CLASS = "com.zucore.ZuVibrationManager.ZuVibrationManager";
    static constexpr const char* ANALYTICS_CLASS = "com.zucore.ZuAppsflyerManager.ZuAppsflyerManager";

    // CLASS_NAME_FORMAT with name in both places.
    static std::string ClassName(const std::string& name);
};
