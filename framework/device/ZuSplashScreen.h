// framework/device/ZuSplashScreen.h - the loading screen of the desktop program
//
// Show puts the splash image ZuSplashManager picks for the screen on a canvas above everything
// (sort order 32000), centred and scaled to cover the screen; Hide removes it and unloads the
// image. The program shows it, runs one frame so it reaches the window, builds its scene and
// hides it, so the splash is seen exactly as long as loading takes. With no screen size yet it
// shows nothing. Main thread only.
#pragma once

#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
class Texture2D;
}  // namespace engine

class ZuSplashScreen {
public:
    static constexpr int kSortOrder = 32000;   // above the game and the activity overlay

    static void Show();                        // the splash for the current screen
    static void Hide();                        // removes it and unloads its image
    static bool IsShown();                     // a splash is on screen

private:
    static inline engine::Ref<engine::SceneObject> root;      // the splash canvas
    static inline engine::Ref<engine::Texture2D> texture;     // its image
};
