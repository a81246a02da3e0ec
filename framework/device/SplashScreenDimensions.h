// framework/device/SplashScreenDimensions.h - screen sizes splash images are usually made for
//
// One nested class per screen model, each with the constants width and height in pixels
// (portrait), the reference from which a splash list is usually made. Constants only.
#pragma once

class SplashScreenDimensions {
public:
    struct iPhone4S { static constexpr int width = 640, height = 960; };
    struct iPhone5S { static constexpr int width = 640, height = 1136; };
    struct iPhone6S { static constexpr int width = 750, height = 1334; };
    struct iPhone6SPlus { static constexpr int width = 1080, height = 1920; };
    struct iPhone6SPlusAlt { static constexpr int width = 1242, height = 2208; };
    struct iPhoneX { static constexpr int width = 1125, height = 2436; };
    struct iPhoneXr { static constexpr int width = 828, height = 1792; };
    struct iPhoneXsMax { static constexpr int width = 1242, height = 2688; };
    struct iPad { static constexpr int width = 768, height = 1024; };
    struct iPadRetina { static constexpr int width = 1536, height = 2048; };
};
