// game/ui/SoundButton.h - the speaker button of the level panel: turns the sound on and off
//
// A round button like undo, in the panel's top right corner, with a speaker icon drawn in code
// (sound waves when on, a cross when off). A click toggles SoundSwitch; the icon follows
// SoundSwitch::OnChanged, so --mute and the button always agree. BuildSoundButton makes the
// whole button under the panel's root (the "Enable HUD" switch hides it with the panel).
// Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Snowpaint {

class SoundButton : public engine::Component {
public:
    engine::Ref<engine::Button> button;           // the click
    engine::Ref<engine::Image> icon;              // speaker on or off

    bool ShowsOn() const { return showsOn; }       // the icon drawn now

    void OnCreate() override;
    void OnDestroy() override;

    // The speaker icon, white on clear, size x size texels (made once per state).
    static engine::Texture2D* IconTexture(bool isOn);

private:
    void Clicked();                               // toggles the switch
    void ShowState(bool isOn);                    // swaps the icon

    bool showsOn = true;
    bool subscribed = false;
};

// The speaker button pinned to the top right of the panel's root; returns its component.
SoundButton* BuildSoundButton(engine::Transform* panelRoot);

}  // namespace Snowpaint
