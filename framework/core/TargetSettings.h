// framework/core/TargetSettings.h - the application's identity per target platform
//
// A settings asset (Resources/TargetSettings.json, type "TargetSettings"; defaults with a
// warning when there is none) with one block per platform. The static readers always use the
// Android block, whatever the platform. Main thread only.
#pragma once

#include <string>

#include "framework/core/ScriptableSingleton.h"
#include "runtime/Reflectable.h"

class TargetSettings : public ScriptableSingleton<TargetSettings> {
    RUNTIME_REFLECTABLE(TargetSettings);

public:
    // The identity of the iOS build.
    struct IosSettings {
        std::string applicationIdentifier;   // bundle identifier
        std::string applicationName;         // shown name
        std::string applicationCompany;      // maker
        std::string engineProjectId;         // the engine's project id
        std::string versionName;             // shown version
    };
    // The identity of the Android build.
    struct AndroidSettings {
        std::string applicationIdentifier;   // package name
        std::string applicationName;         // shown name
        std::string applicationCompany;      // maker
        std::string engineProjectId;         // the engine's project id
        std::string versionName;             // shown version
    };

    static std::string ApplicationIdentifier();   // of the Android block
    static std::string ApplicationName();
    static std::string ApplicationCompany();
    static std::string EngineProjectId();
    static std::string VersionName();

private:
    IosSettings iosSettings;           // set in the asset
    AndroidSettings androidSettings;   // set in the asset
};
