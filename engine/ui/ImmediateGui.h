// engine/ui/ImmediateGui.h - immediate-mode GUI for test and debug components
//
// Components draw from their OnGui hook, which the frame loop calls in the GUI pass of the
// render step, after the canvases: `if (ImmediateGui::Button(rect, "- Pop")) ...`.
// Rectangles are screen pixels with the origin at the TOP-left corner and y going DOWN (the
// usual immediate-GUI convention), unlike the rest of the UI. Button returns true in the frame
// the primary pointer is released inside its rectangle after being pressed inside it. Controls
// draw into the screen target during the pass (UiSystem); called outside the pass they still
// answer input and draw nothing. Font sizes are pixels; 0 means 14. Main thread only.
#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

class Font;

// The look of one kind of control.
struct GuiStyle {
    int fontSize = 0;                                     // pixels; 0: 14
    Color textColor = Color::white();
    Color normal{0.25f, 0.25f, 0.28f, 0.85f};            // background
    Color hover{0.32f, 0.32f, 0.36f, 0.9f};              // pointer over it
    Color active{0.18f, 0.18f, 0.2f, 0.95f};             // held down on it
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wordWrap = false;
};

struct GuiSkin {
    GuiStyle button;
    GuiStyle label{0, Color::white(), Color::clear(), Color::clear(), Color::clear(), TextAnchor::UpperLeft, true};
    GuiStyle box{0, Color::white(), Color{0.1f, 0.1f, 0.12f, 0.7f}, Color{0.1f, 0.1f, 0.12f, 0.7f},
                 Color{0.1f, 0.1f, 0.12f, 0.7f}, TextAnchor::UpperCenter, false};
    Font* font = nullptr;                                 // null: Font::Default()
};

class ImmediateGui {
public:
    // The skin every control reads (GuiSkin::button.fontSize etc.).
    static GuiSkin& Skin();

    // A push button; true when clicked this frame.
    static bool Button(const Rect& screenRect, const std::string& text);
    // Text in the label style.
    static void Label(const Rect& screenRect, const std::string& text);
    // A background panel with an optional title.
    static void Box(const Rect& screenRect, const std::string& text = "");

    // Starts and ends the GUI pass (UiSystem's render hooks call these).
    static void BeginPass(PixelTarget target);
    static void EndPass();
    static bool InPass() { return inPass; }

    // The top-left, y-down rectangle as a bottom-left, y-up one for a screen height.
    static Rect ToScreenSpace(const Rect& guiRect, float screenHeight);

private:
    static void DrawText(const Rect& area, const std::string& text, const GuiStyle& style);
    static float ScreenHeight();

    static inline bool inPass = false;
    static inline UiRenderer renderer;
};

}  // namespace engine
