// framework/device/ZuSplashManager.h - picks, loads and scales the splash image for the screen
//
// GetSplashData chooses among ZuSplashSettings' candidates the one whose shape and size best fit
// engine::Screen, loads Textures/Loader/loader_<w>x<h>.png from the read-only data folder
// through TextureManager (a missing file gives its 4 x 4 placeholder) and computes the scale at
// which it covers the screen. The best fit compares shapes as longer over shorter side, so
// portrait candidates serve a landscape screen equally. An empty candidate list is a
// runtime::InvalidOperationError. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "framework/device/SplashInfo.h"

namespace engine {
class Texture2D;
}

class ZuSplashManager {
public:
    static constexpr const char* formatNameLoader = "loader_{0}x{1}";

    // What a loading screen draws.
    struct SplashData {
        engine::Texture2D* texture = nullptr;   // the loaded image
        bool needRotate = false;                // always false
        float pixelsPerMeter = 0.0f;            // image pixels per screen pixel
        engine::Vector2 newResolution;          // image size in screen pixels at that scale
    };

    // Chooses, loads and scales; the flag has no effect.
    static SplashData GetSplashData(bool isUseLandscapeOrientation);
    // The best candidate for the screen; sorts infosArray by closeness of shape.
    static SplashInfo GetBestFitSplashScreen(engine::Vector2 screenSize, std::vector<SplashInfo>& infosArray);
    // The entry smaller (isGetMin) or larger in both sides than every one after it replaced.
    static SplashInfo GetBoundaryInfo(bool isGetMin, const std::vector<SplashInfo>& infosArray);
    // |screenAspectRation - info.AspectRatio()|.
    static float CompareAspectRatio(float screenAspectRation, const SplashInfo& info);
    // Covers a screen with a texture of the given size: pixelsPerMeter and newResolution.
    static SplashData ScaleToCover(engine::Vector2 textureSize, engine::Vector2 screen);
    // The file address of a candidate's image ("file://<data root>/Textures/Loader/loader_WxH.png").
    static std::string ImagePath(const SplashInfo& info);
};
