// framework/device/ZuSplashSettings.cpp - registration of the splash settings asset
#include "framework/device/ZuSplashSettings.h"

#include "runtime/TypeRegistry.h"

// Registers the splash asset's private fields with the type registry, each under its C++ name and
// tagged SerializeField; a new field needs its own line here.
RUNTIME_TYPE(ZuSplashSettings, "ZuSplashSettings") {
    type.Field("splashNames", &ZuSplashSettings::splashNames).Private().Attribute("SerializeField");
    type.Field("additionalScreens", &ZuSplashSettings::additionalScreens).Private().Attribute("SerializeField");
    type.Field("splashInfos", &ZuSplashSettings::splashInfos).Private().Attribute("SerializeField");
}
