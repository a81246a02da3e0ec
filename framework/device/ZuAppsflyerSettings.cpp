// framework/device/ZuAppsflyerSettings.cpp - the analytics settings and where the key comes from
#include "framework/device/ZuAppsflyerSettings.h"

#include <cstdlib>

#include "framework/core/buildsettings/AndroidSettingUtils.h"
#include "runtime/TypeRegistry.h"

// The build block of the loaded (or default) asset.
AndroidBuildSettings& ZuAppsflyerSettings::AndroidSettings() { return Instance()->androidSettings; }

// Replaces the build block of the loaded asset.
void ZuAppsflyerSettings::SetAndroidSettings(const AndroidBuildSettings& settings) {
    Instance()->androidSettings = settings;
}

// The packed constant split at its tabs.
std::vector<std::string> ZuAppsflyerSettings::DependenciesGradleElements() {
    return AndroidSettingUtils::SplitString(DEPENDENCIES_GRADLE_ELEMENTS);
}

// The application id of the loaded asset.
std::string ZuAppsflyerSettings::AppID() { return Instance()->appID; }

// The environment is read on each call, so a product may set it before analytics starts.
std::string ZuAppsflyerSettings::DevKey() {
    const char* supplied = std::getenv(DEV_KEY_VARIABLE);
    if (supplied != nullptr && supplied[0] != '\0') return supplied;
    return Instance()->devKey;
}

// DevKey is left out of the reflected members: tools have no business reading the credential.
RUNTIME_TYPE(ZuAppsflyerSettings, "ZuAppsflyerSettings") {
    type.Field("appID", &ZuAppsflyerSettings::appID);
    type.Field("devKey", &ZuAppsflyerSettings::devKey);
    type.Field("androidSettings", &ZuAppsflyerSettings::androidSettings);
    type.Constant("DEPENDENCIES_GRADLE_ELEMENTS", ZuAppsflyerSettings::DEPENDENCIES_GRADLE_ELEMENTS).Private();
    type.Property("AndroidSettings", &ZuAppsflyerSettings::AndroidSettings, &ZuAppsflyerSettings::SetAndroidSettings);
    type.Property("DependenciesGradleElements", &ZuAppsflyerSettings::DependenciesGradleElements);
    type.Method("AppID", &ZuAppsflyerSettings::AppID);
}
