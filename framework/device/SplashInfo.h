// framework/device/SplashInfo.h - one prepared splash image: its name and pixel size
//
// Listed in ZuSplashSettings. AspectRatio is the longer side over the shorter one, so it is at
// least 1 and the same for a portrait and a landscape image. Plain value type, registered with
// the runtime type registry for the settings asset.
#pragma once

#include <cstdint>
#include <string>

struct SplashInfo {
    std::string splashName;   // the image's name, for the log
    int32_t width = 0;        // pixels
    int32_t height = 0;       // pixels

    // max(width, height) / min(width, height); 0 for an image without a side.
    float AspectRatio() const;
};
