// framework/playgames/ZuGPGSSettings.h - the games-service module's settings asset
//
// A settings singleton read from Resources/ZuGPGSSettings.json (defaults when missing): the
// games-service application id, the web client id used to ask for a server authorisation
// code (empty: none) and the module's Android build block. Registered with the runtime type
// registry, so build tools find the private constant DEPENDENCIES_GRADLE_ELEMENTS by name.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "framework/core/ScriptableSingleton.h"
#include "framework/core/buildsettings/AndroidBuildSettings.h"
#include "runtime/Reflectable.h"

class ZuGPGSSettings : public ScriptableSingleton<ZuGPGSSettings> {
    RUNTIME_REFLECTABLE(ZuGPGSSettings);

public:
    std::string appId;                         // the games-service application id
    std::string webClientId;                   // for server authorisation codes; empty: none
    AndroidBuildSettings androidSettings;      // manifest and Gradle entries of the module

    // The loaded asset's application id.
    static std::string AppId();
    // The loaded asset's web client id.
    static std::string WebClientId();
    // The loaded asset's build block (writable, as the asset's field is).
    static AndroidBuildSettings& AndroidSettings();
    static void SetAndroidSettings(const AndroidBuildSettings& settings);
    // The module's Gradle dependencies, one line each.
    static std::vector<std::string> DependenciesGradleElements();

private:
    static inline const std::string DEPENDENCIES_GRADLE_ELEMENTS =
        "compile 'com.google.android.gms:play-services-auth:16.0.1'\t"
        "compile 'com.google.android.gms:play-services-games:17.0.0'\t"
        "compile \"com.android.support:support-fragment:$SUPPORT_V7\"";
};
