// framework/device/SplashInfo.cpp - the shape of a splash image and its registration
#include "framework/device/SplashInfo.h"

#include <algorithm>

#include "runtime/TypeRegistry.h"

// A side of zero would divide by zero; such an entry has no shape.
float SplashInfo::AspectRatio() const {
    const int32_t shorter = std::min(width, height);
    if (shorter <= 0) return 0.0f;
    return static_cast<float>(std::max(width, height)) / static_cast<float>(shorter);
}

RUNTIME_TYPE(SplashInfo, "SplashInfo") {
    type.Field("splashName", &SplashInfo::splashName);
    type.Field("width", &SplashInfo::width);
    type.Field("height", &SplashInfo::height);
}
