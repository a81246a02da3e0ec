// framework/device/ZuSplashManager.cpp - best fit, boundary search and cover scaling
#include "framework/device/ZuSplashManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/graphics/Texture2D.h"
#include "engine/input/Screen.h"
#include "framework/core/CustomDebug.h"
#include "framework/device/TextureManager.h"
#include "framework/device/ZuSplashSettings.h"
#include "framework/storage/PathUtils.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"

namespace {

// |a - b| < max(1e-6 * max(|a|, |b|), 8 * the smallest normal float).
bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                       8.0f * std::numeric_limits<float>::min());
}

// The vector's standard text form, one decimal per coordinate: "(1080.0, 2340.0)".
std::string VectorText(engine::Vector2 v) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", static_cast<double>(v.x), static_cast<double>(v.y));
    return text;
}

// Both searches need a first entry.
void RequireEntries(const std::vector<SplashInfo>& infos) {
    if (infos.empty()) throw runtime::InvalidOperationError("Sequence contains no elements");
}

}  // namespace

// The difference of shapes.
float ZuSplashManager::CompareAspectRatio(float screenAspectRation, const SplashInfo& info) {
    return std::fabs(screenAspectRation - info.AspectRatio());
}

// Closest shape first; among shapes equal to the screen's, the nearest size.
SplashInfo ZuSplashManager::GetBestFitSplashScreen(engine::Vector2 screenSize, std::vector<SplashInfo>& infosArray) {
    RequireEntries(infosArray);
    const float longer = std::max(screenSize.x, screenSize.y);
    const float shorter = std::min(screenSize.x, screenSize.y);
    const float ratio = longer / shorter;
    std::sort(infosArray.begin(), infosArray.end(), [ratio](const SplashInfo& a, const SplashInfo& b) {
        return CompareAspectRatio(ratio, a) < CompareAspectRatio(ratio, b);
    });
    const SplashInfo* chosen = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const SplashInfo& info : infosArray) {
        if (!Approximately(info.AspectRatio(), ratio)) continue;
        const float distance = std::fabs(longer - static_cast<float>(std::max(info.width, info.height))) +
                               std::fabs(shorter - static_cast<float>(std::min(info.width, info.height)));
        if (chosen == nullptr || distance < bestDistance) {
            chosen = &info;
            bestDistance = distance;
        }
    }
    if (chosen == nullptr) chosen = &infosArray.front();
    CustomDebug::Log("Loaded splash: " + chosen->splashName + " : " + VectorText(screenSize));
    return *chosen;
}

// The result depends on the order: an entry larger in one side and smaller in the other never
// replaces the current one.
SplashInfo ZuSplashManager::GetBoundaryInfo(bool isGetMin, const std::vector<SplashInfo>& infosArray) {
    RequireEntries(infosArray);
    SplashInfo current = infosArray.front();
    for (const SplashInfo& info : infosArray) {
        const bool smaller = info.height < current.height && info.width < current.width;
        const bool larger = info.height > current.height && info.width > current.width;
        if (isGetMin ? smaller : larger) current = info;
    }
    return current;
}

// The width fits first; when the image is then too short, it is scaled up to the height.
ZuSplashManager::SplashData ZuSplashManager::ScaleToCover(engine::Vector2 textureSize, engine::Vector2 screen) {
    float p = textureSize.x / screen.x;
    const float scaledHeight = textureSize.y / p;
    if (scaledHeight < screen.y) p *= scaledHeight / screen.y;
    SplashData data;
    data.pixelsPerMeter = p;
    data.newResolution = engine::Vector2(textureSize.x / p, textureSize.y / p);
    return data;
}

// Data root, "Textures", "Loader", the local-file prefix, the image name, "png".
std::string ZuSplashManager::ImagePath(const SplashInfo& info) {
    std::string path = PathUtils::AppendPathComponent(PathUtils::GetDataRoot(), "Textures");
    path = PathUtils::AppendPathComponent(path, "Loader");
    path = PathUtils::AppendWwwFilePrefix(path);
    path = PathUtils::AppendPathComponent(path, runtime::Format(formatNameLoader, info.width, info.height));
    return PathUtils::AppendPathExtension(path, PathUtils::PNG_EXTENSION);
}

// The screen size goes in as (height, width), as the log shows it.
ZuSplashManager::SplashData ZuSplashManager::GetSplashData(bool /*isUseLandscapeOrientation*/) {
    const engine::Vector2 screen(static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()));
    const SplashInfo chosen =
        GetBestFitSplashScreen(engine::Vector2(screen.y, screen.x), ZuSplashSettings::Instance()->SplashInfos());
    engine::Texture2D* texture = TextureManager::LoadTexture(ImagePath(chosen), false);
    SplashData data = ScaleToCover(
        engine::Vector2(static_cast<float>(texture->Width()), static_cast<float>(texture->Height())), screen);
    data.texture = texture;
    data.needRotate = false;
    return data;
}
