// game/scene/SceneEffects.h - small behaviours of the scene's dressing
//
// HintMotion moves the hint's hand back and forth along a short arc, so the hint reads as
// "hold and drag"; it moves its own rectangle around where it was placed.
// ConfettiBurst restarts its object's particle system from empty each time the object is shown,
// so every completion gets a fresh burst.
// StreamShadow lays a soft shadow of the stream on the snow: each frame it clears its own
// particle system and puts `samples` dark, soft particles under points along the jet's curve,
// shifted sideways in proportion to their height as by a low light from one side, so the
// shadow traces the arch's shape on the ground even when the arch is seen edge-on; higher
// points give wider, fainter shadow. It reads the jet's curve only.
// AboveInterface draws a layer of the world over the interface: while its object is shown, its
// camera (switched off, so the frame's camera step leaves it alone) renders once more after the
// canvases, with the projection of `view`. The confetti uses it to fall in front of the result
// popup's dim layer and card. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/math/Color.h"
#include "game/PeeJet.h"
#include "engine/math/Vector2.h"

namespace Snowpaint {

class HintMotion : public engine::Component {
public:
    float distance = 90.0f;        // canvas units of the sideways sweep
    float period = 1.6f;           // seconds per back-and-forth

    void OnEnable() override;
    void OnUpdate() override;

private:
    engine::Vector2 rest;          // the rectangle's anchored position when it was placed
    bool hasRest = false;
    float clock = 0.0f;            // seconds since shown
};

class ConfettiBurst : public engine::Component {
public:
    void OnEnable() override;      // clear, then play from the start of the cycle
};

class StreamShadow : public engine::Component {
public:
    engine::Ref<PeeJet> jet;                          // whose curve casts the shadow
    engine::Ref<engine::ParticleSystem> shadow;       // world-space, cleared every frame
    float groundHeight = 0.06f;                       // world y the shadow lies at
    engine::Vector2 shiftPerHeight{0.55f, 0.2f};      // world x and z shift per unit of height
    int samples = 56;                                 // shadow particles along the curve
    float size = 0.2f;                                // at ground level, world units
    float sizePerHeight = 0.09f;                      // growth with height
    engine::Color color{0.28f, 0.35f, 0.50f, 0.2f};   // at ground level
    float fadePerHeight = 0.35f;                      // alpha / (1 + height * fade)

    void OnUpdate() override;                         // rebuild from the curve as it stands
};

class AboveInterface : public engine::Component {
public:
    engine::Ref<engine::Camera> camera;    // draws the layer; kept switched off
    engine::Ref<engine::Camera> view;      // whose projection it copies (empty: its own)

    void OnEnable() override;              // the render hook on
    void OnDisable() override;             // the render hook off

private:
    void Render();                         // the camera, after the canvases

    engine::FrameLoop::HookId hook = 0;    // 0: none
};

}  // namespace Snowpaint
