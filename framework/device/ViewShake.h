// framework/device/ViewShake.h - shakes the object it is on (the main camera) briefly
//
// The desktop's answer to a vibration when no controller can rumble: add it to the camera's
// object and it takes each shake asked for through engine::Haptics at its next frame, then
// moves the object to and fro across the view for the pulse's duration (at least minimumSeconds,
// so the shortest presets still show), by up to maxOffset world units at full strength, fading
// out. It works on unscaled time, so a paused game shakes too, and puts the object back where it
// was when the shake ends. If something else moves the object meanwhile (the camera refitted
// to a new window size), that new place becomes the one it shakes around. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

class ViewShake : public engine::CopyableComponent<ViewShake> {
public:
    float maxOffset = 0.08f;           // world units at full strength
    float minimumSeconds = 0.12f;      // shortest visible shake
    float frequency = 38.0f;           // swings per second

    void OnUpdate() override;          // takes a request, moves the object
    bool IsShaking() const { return remaining > 0.0f; }
    engine::Vector3 Offset() const { return applied; }   // the offset now applied

private:
    float duration = 0.0f;             // of the current shake, seconds
    float remaining = 0.0f;            // left of it, seconds
    float strength = 0.0f;             // 0 to 1
    engine::Vector3 applied;           // offset added to the object's place
    engine::Vector3 placed;            // where this component last left the object
};
