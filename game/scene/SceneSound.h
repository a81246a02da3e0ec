// game/scene/SceneSound.h - the level's sound: a listener on the gameplay components
//
// SceneSound watches the stream, the crosshair's charge, the snow's strokes, the panel's and
// the popup's buttons, the popup and the confetti, and plays the game's sounds on the current
// AudioOutput (none: it stays silent and does nothing):
//   - stream_hiss.wav, looped while the stream has points: louder as it grows, lower in pitch
//     the farther it reaches, gone with the last point when it shrinks away;
//   - melt_crackle.wav, looped, as loud as the snow a stroke newly melted this frame (texels of
//     the melt mask that turned from snow to melt, counted inside each stroke's box);
//   - charge_tick.wav at each quarter of the hold-to-start charge, a step higher each time;
//   - button_pop.wav for the done, undo, continue and speaker buttons;
//   - result_chime.wav when the result shows, one rising note per star (a low one for none);
//   - confetti_burst.wav when the confetti appears.
// The player's SoundSwitch mutes and unmutes the mixer. Nothing in the gameplay components
// changes; the scene builder adds this last, after the level controller (AddSceneSound).
//
// Configuration: the references below and soundsFolder (the folder of the WAV files) are set
// before the object first becomes active. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/Texture.h"
#include "engine/ui/Button.h"
#include "game/Crosshair.h"
#include "game/LevelPanel.h"
#include "game/LevelResultPopup.h"
#include "game/PeeJet.h"
#include "game/Snow.h"

namespace Snowpaint {

struct GameSceneParts;

class SceneSound : public engine::Component {
public:
    // ---- References set by the scene -----------------------------------------------------------
    engine::Ref<PeeJet> peeJet;
    engine::Ref<Crosshair> crosshair;
    engine::Ref<Snow> snow;
    engine::Ref<LevelPanel> levelPanel;
    engine::Ref<LevelResultPopup> resultPopup;
    engine::Ref<engine::SceneObject> confetti;
    engine::Ref<engine::Button> continueButton;
    std::filesystem::path soundsFolder;                  // the *.wav files

    // ---- Tuning --------------------------------------------------------------------------------
    float hissVolume = 0.35f;
    float meltVolume = 0.8f;
    float tickVolume = 0.3f;
    float popVolume = 0.5f;
    float chimeVolume = 0.4f;
    float confettiVolume = 0.45f;
    float chimeNoteSpacing = 0.17f;                      // seconds between the stars' notes

    // ---- State (tests) -------------------------------------------------------------------------
    bool IsHissing() const { return hiss != 0; }
    float HissPitch() const { return hissPitch; }        // the hiss's playback speed now
    float MeltLevel() const { return meltLevel; }        // 0..1, smoothed
    int TicksThisCharge() const { return ticks; }

    // ---- Hooks ---------------------------------------------------------------------------------
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void UpdateHiss(engine::AudioMixer& mixer);
    void UpdateMelt(engine::AudioMixer& mixer);
    void UpdateTicks(engine::AudioMixer& mixer);
    void UpdateResult(engine::AudioMixer& mixer);
    void StrokeComposed(engine::PixelRect rect);         // counts newly melted texels
    void Pop(float pitch);
    void DoneClicked();
    void UndoClicked();
    void ContinueClicked();
    void SwitchChanged(bool isOn);

    engine::AudioOutput* output = nullptr;               // null: silent
    const engine::AudioClip* hissClip = nullptr;
    const engine::AudioClip* meltClip = nullptr;
    const engine::AudioClip* tickClip = nullptr;
    const engine::AudioClip* popClip = nullptr;
    const engine::AudioClip* chimeClip = nullptr;
    const engine::AudioClip* confettiClip = nullptr;
    engine::VoiceId hiss = 0;
    engine::VoiceId melt = 0;
    std::vector<uint8_t> melted;                         // canvas texels already counted as melt
    int meltWidth = 0, meltHeight = 0;
    int64_t newlyMelted = 0;                             // texels this frame
    float meltLevel = 0.0f;
    float hissPitch = 1.0f;
    int ticks = 0;                                       // quarters of the charge ticked
    bool wasPending = false;                             // popup showing last frame
    bool confettiWasShown = false;
    bool subscribed = false;
};

// Adds the sound listener for the scene's parts, its sounds in soundsFolder; returns it.
SceneSound* AddSceneSound(const GameSceneParts& parts, const std::filesystem::path& soundsFolder);

}  // namespace Snowpaint
