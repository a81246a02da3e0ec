// framework/core/TargetSettings.cpp - the Android block's fields and the registrations
#include "framework/core/TargetSettings.h"

#include "runtime/TypeRegistry.h"

// Reads the application's identity from one cached settings object and registers that object's
// layout with the runtime type registry. The readers go through Instance(), so the first use loads
// the asset or falls back to default values, and later calls reuse the cached object. They return
// copies of strings in the Android block; the iOS block is registered but not read here, so
// changing it in the asset does not alter their results.
std::string TargetSettings::ApplicationIdentifier() { return Instance()->androidSettings.applicationIdentifier; }
std::string TargetSettings::ApplicationName() { return Instance()->androidSettings.applicationName; }
std::string TargetSettings::ApplicationCompany() { return Instance()->androidSettings.applicationCompany; }
std::string TargetSettings::EngineProjectId() { return Instance()->androidSettings.engineProjectId; }
std::string TargetSettings::VersionName() { return Instance()->androidSettings.versionName; }

// The two platform blocks are separate types with the same five fields, so a field added to both
// must also be registered in both.
RUNTIME_TYPE(TargetSettings::IosSettings, "TargetSettings.IosSettings") {
    using S = TargetSettings::IosSettings;
    type.Field("applicationIdentifier", &S::applicationIdentifier);
    type.Field("applicationName", &S::applicationName);
    type.Field("applicationCompany", &S::applicationCompany);
    type.Field("engineProjectId", &S::engineProjectId);
    type.Field("versionName", &S::versionName);
}

RUNTIME_TYPE(TargetSettings::AndroidSettings, "TargetSettings.AndroidSettings") {
    using S = TargetSettings::AndroidSettings;
    type.Field("applicationIdentifier", &S::applicationIdentifier);
    type.Field("applicationName", &S::applicationName);
    type.Field("applicationCompany", &S::applicationCompany);
    type.Field("engineProjectId", &S::engineProjectId);
    type.Field("versionName", &S::versionName);
}

RUNTIME_TYPE(TargetSettings, "TargetSettings") {
    type.Field("iosSettings", &TargetSettings::iosSettings).Private().Attribute("SerializeField");
    type.Field("androidSettings", &TargetSettings::androidSettings).Private().Attribute("SerializeField");
}
