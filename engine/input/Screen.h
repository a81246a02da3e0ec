// Screen: the size and density of the output surface, in pixels, set by the backend when the
// window or surface is created or resized. Tests set it directly. Main thread only.
#pragma once

namespace engine {

class Screen {
public:
    static int Width() { return width_; }        // surface width in pixels
    static int Height() { return height_; }      // surface height in pixels
    static float Dpi() { return dpi_; }          // pixels per inch; 0 when unknown

    // Records a new surface size (negative values are taken as 0).
    static void SetSize(int width, int height) {
        width_ = width > 0 ? width : 0;
        height_ = height > 0 ? height : 0;
    }
    // Records the surface density (negative values are taken as unknown).
    static void SetDpi(float dpi) { dpi_ = dpi > 0.0f ? dpi : 0.0f; }

private:
    static inline int width_ = 0;     // current width
    static inline int height_ = 0;    // current height
    static inline float dpi_ = 0.0f;  // current density
};

} // namespace engine
