// framework/playgames/ZuGPGSSettings.cpp - the games-service settings and their registration

#include "framework/playgames/ZuGPGSSettings.h"

#include "framework/core/buildsettings/AndroidSettingUtils.h"
#include "runtime/TypeRegistry.h"

// The application id of the loaded asset.
std::string ZuGPGSSettings::AppId() { return Instance()->appId; }

// The web client id of the loaded asset.
std::string ZuGPGSSettings::WebClientId() { return Instance()->webClientId; }

// The build block of the loaded (or default) asset.
AndroidBuildSettings& ZuGPGSSettings::AndroidSettings() { return Instance()->androidSettings; }

// Replaces the build block of the loaded asset.
void ZuGPGSSettings::SetAndroidSettings(const AndroidBuildSettings& settings) { Instance()->androidSettings = settings; }

// The packed constant split at its tabs.
std::vector<std::string> ZuGPGSSettings::DependenciesGradleElements() {
    return AndroidSettingUtils::SplitString(DEPENDENCIES_GRADLE_ELEMENTS);
}

RUNTIME_TYPE(ZuGPGSSettings, "ZuGPGSSettings") {
    type.Field("appId", &ZuGPGSSettings::appId);
    type.Field("webClientId", &ZuGPGSSettings::webClientId);
    type.Field("androidSettings", &ZuGPGSSettings::androidSettings);
    type.Constant("DEPENDENCIES_GRADLE_ELEMENTS", ZuGPGSSettings::DEPENDENCIES_GRADLE_ELEMENTS).Private();
    type.Property("AndroidSettings", &ZuGPGSSettings::AndroidSettings, &ZuGPGSSettings::SetAndroidSettings);
    type.Property("DependenciesGradleElements", &ZuGPGSSettings::DependenciesGradleElements);
    type.Method("AppId", &ZuGPGSSettings::AppId);
    type.Method("WebClientId", &ZuGPGSSettings::WebClientId);
}
