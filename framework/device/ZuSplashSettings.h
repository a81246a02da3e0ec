// framework/device/ZuSplashSettings.h - the splash module's settings asset
//
// A settings singleton read from Resources/ZuSplashSettings.json (defaults when missing): the
// names of the splash images, whether additional screens are configured, and the candidates
// (SplashInfo) from which ZuSplashManager picks the best fit. The image files live in the
// read-only data folder under Textures/Loader as loader_<width>x<height>.png. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "framework/core/ScriptableSingleton.h"
#include "framework/device/SplashInfo.h"
#include "runtime/Reflectable.h"

class ZuSplashSettings : public ScriptableSingleton<ZuSplashSettings> {
    RUNTIME_REFLECTABLE(ZuSplashSettings);

public:
    const std::vector<std::string>& SplashNames() const { return splashNames; }
    void SetSplashNames(std::vector<std::string> value) { splashNames = std::move(value); }
    bool AdditionalScreens() const { return additionalScreens; }
    // The candidates; an asset without the list reads as an empty one.
    std::vector<SplashInfo>& SplashInfos() { return splashInfos; }
    void SetSplashInfos(std::vector<SplashInfo> value) { splashInfos = std::move(value); }

private:
    std::vector<std::string> splashNames;      // names of the splash images
    bool additionalScreens = false;            // additional screens are configured
    std::vector<SplashInfo> splashInfos;       // the candidates for the best fit
};
