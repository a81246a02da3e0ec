// framework/device/ZuAppsflyerSettings.h - the analytics module's settings asset
//
// A settings singleton read from Resources/ZuAppsflyerSettings.json (defaults when missing):
// the application's id with the analytics service, the developer key and the module's Android
// build block. Registered with the runtime type registry, so build tools find the private
// constant DEPENDENCIES_GRADLE_ELEMENTS by name.
//
// The developer key is a credential and the shipped asset holds none. A product supplies it
// through the environment variable SNOWPAINT_APPSFLYER_DEV_KEY (read by every DevKey() call;
// when set and not empty it wins), or through the devKey field of its own copy of the asset
// kept outside this repository. The key is never logged; show it only masked. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "framework/core/ScriptableSingleton.h"
#include "framework/core/buildsettings/AndroidBuildSettings.h"
#include "runtime/Reflectable.h"

class ZuAppsflyerSettings : public ScriptableSingleton<ZuAppsflyerSettings> {
    RUNTIME_REFLECTABLE(ZuAppsflyerSettings);

public:
    static constexpr const char* DEV_KEY_VARIABLE = "SNOWPAINT_APPSFLYER_DEV_KEY";  // supplies the key

    std::string appID;                         // the application's id with the service
    std::string devKey;                        // the developer key; empty in the shipped asset
    AndroidBuildSettings androidSettings;      // manifest and Gradle entries of the module

    // The loaded asset's build block (writable, as the asset's field is).
    static AndroidBuildSettings& AndroidSettings();
    static void SetAndroidSettings(const AndroidBuildSettings& settings);
    // The module's Gradle dependencies, one line each.
    static std::vector<std::string> DependenciesGradleElements();

    // The loaded asset's application id.
    static std::string AppID();
    // The developer key: SNOWPAINT_APPSFLYER_DEV_KEY when set and not empty, else the asset's.
    static std::string DevKey();

private:
    static inline const std::string DEPENDENCIES_GRADLE_ELEMENTS =
        "compile 'com.appsflyer:af-android-sdk:4.10.0@aar'\t"
        "compile 'com.android.installreferrer:installreferrer:1.0'";
};
