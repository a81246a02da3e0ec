// game/scene/SceneSound.cpp - what the level sounds like, from the components' state and events
#include "game/scene/SceneSound.h"

#include <algorithm>
#include <cmath>

#include "game/Config.h"
#include "game/scene/GameScene.h"
#include "game/ui/SoundSwitch.h"

namespace Snowpaint {

namespace {

constexpr float kStopFade = 0.06f;          // seconds, hiss and melt loops
constexpr float kMeltRise = 0.5f;           // share of the gap closed per frame, rising
constexpr float kMeltFall = 0.12f;          // and falling
constexpr float kMeltSilent = 0.01f;        // below this the melt loop stops
constexpr int kTicksPerCharge = 4;
constexpr float kTickPitches[kTicksPerCharge] = {1.0f, 1.12f, 1.26f, 1.5f};
constexpr float kChimePitches[] = {1.0f, 1.26f, 1.5f, 2.0f, 2.52f};   // a rising major chord

// The stream's reach in world units, start to aim point.
float Reach(const PeeJet& jet, const Crosshair& crosshair) {
    if (!jet.start) return 0.0f;
    return (crosshair.GetTargetPosition() - jet.start->Position()).Magnitude();
}

}  // namespace

// ---- Hooks -------------------------------------------------------------------------------------

// Loads the clips (a missing one warns once and stays silent) and subscribes.
void SceneSound::OnCreate() {
    output = engine::AudioOutput::Current();
    if (output == nullptr) return;
    auto load = [this](const char* name) { return output->LoadClip((soundsFolder / name).string()); };
    hissClip = load("stream_hiss.wav");
    meltClip = load("melt_crackle.wav");
    tickClip = load("charge_tick.wav");
    popClip = load("button_pop.wav");
    chimeClip = load("result_chime.wav");
    confettiClip = load("confetti_burst.wav");
    if (snow) snow->onSurfaceComposed += runtime::Bind(this, &SceneSound::StrokeComposed);
    if (levelPanel) {
        levelPanel->OnClickDone += runtime::Bind(this, &SceneSound::DoneClicked);
        levelPanel->OnClickUndo += runtime::Bind(this, &SceneSound::UndoClicked);
    }
    if (continueButton) continueButton->onClick += runtime::Bind(this, &SceneSound::ContinueClicked);
    SoundSwitch::OnChanged += runtime::Bind(this, &SceneSound::SwitchChanged);
    subscribed = true;
    output->Mixer().SetMuted(!SoundSwitch::IsOn());
    wasPending = resultPopup && resultPopup->IsPending();
    confettiWasShown = confetti && confetti->ActiveSelf();
}

// One look at the state each frame (after the controller's, since this is created last).
void SceneSound::OnUpdate() {
    if (output == nullptr || engine::AudioOutput::Current() != output) return;
    engine::AudioMixer& mixer = output->Mixer();
    UpdateHiss(mixer);
    UpdateMelt(mixer);
    UpdateTicks(mixer);
    UpdateResult(mixer);
}

// Unsubscribes from the collaborators still alive; the loops fade out.
void SceneSound::OnDestroy() {
    if (!subscribed) return;
    if (snow) snow->onSurfaceComposed -= runtime::Bind(this, &SceneSound::StrokeComposed);
    if (levelPanel) {
        levelPanel->OnClickDone -= runtime::Bind(this, &SceneSound::DoneClicked);
        levelPanel->OnClickUndo -= runtime::Bind(this, &SceneSound::UndoClicked);
    }
    if (continueButton) continueButton->onClick -= runtime::Bind(this, &SceneSound::ContinueClicked);
    SoundSwitch::OnChanged -= runtime::Bind(this, &SceneSound::SwitchChanged);
    subscribed = false;
    if (engine::AudioOutput::Current() == output) {
        output->Mixer().Stop(hiss, kStopFade);
        output->Mixer().Stop(melt, kStopFade);
    }
    hiss = melt = 0;
}

// ---- Stream ------------------------------------------------------------------------------------

// Volume follows the share of the curve that exists (squared, so the shrinking tail fades
// fast); pitch falls as the stream reaches farther.
void SceneSound::UpdateHiss(engine::AudioMixer& mixer) {
    if (!peeJet || !crosshair) return;
    const int points = static_cast<int>(peeJet->Trajectory().size());
    if (points == 0) {
        mixer.Stop(hiss, kStopFade);
        hiss = 0;
        return;
    }
    const float share = std::min(1.0f, static_cast<float>(points) / static_cast<float>(std::max(1, peeJet->pointsOnCurve)));
    const float reach = Reach(*peeJet, *crosshair);
    const float pitch = std::clamp(1.3f - 0.04f * reach, 0.8f, 1.3f) * (0.9f + 0.1f * share);
    const float volume = hissVolume * share * share;
    hissPitch = pitch;
    if (hiss == 0) hiss = mixer.Play(hissClip, {.volume = 0.0f, .pitch = pitch, .loop = true});
    mixer.Change(hiss, volume, pitch);
}

// ---- Melt --------------------------------------------------------------------------------------

// Texels inside the stroke's box that the mask shows melted and that were not melted before;
// the whole canvas (a new level) only starts the count again.
void SceneSound::StrokeComposed(engine::PixelRect rect) {
    const engine::RenderTexture* mask = snow ? snow->MaskTexture() : nullptr;
    if (mask == nullptr) return;
    const int width = mask->Width(), height = mask->Height();
    const bool whole = rect.x0 <= 0 && rect.y0 <= 0 && rect.x1 >= width && rect.y1 >= height;
    if (whole || width != meltWidth || height != meltHeight) {
        melted.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        meltWidth = width;
        meltHeight = height;
        if (whole) return;
    }
    const engine::Color32* texels = mask->Data();
    if (texels == nullptr) return;
    const engine::PixelRect box = rect.ClippedTo(width, height);
    for (int y = box.y0; y < box.y1; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = box.x0; x < box.x1; ++x) {
            if (texels[row + x].r == 0 || melted[row + x] != 0) continue;
            melted[row + x] = 1;
            ++newlyMelted;
        }
    }
}

// The frame's new melt against what a brush sweeping half its radius a frame melts, smoothed.
void SceneSound::UpdateMelt(engine::AudioMixer& mixer) {
    float target = 0.0f;
    if (newlyMelted > 0 && meltWidth > 0) {
        const Configuration::Config* config = Configuration::Config::Instance();
        const float radius = 0.5f * (config ? config->DrawBrushSize() : 0.05f) * static_cast<float>(meltWidth);
        const float brisk = std::max(1.0f, radius * radius);
        target = std::min(1.0f, static_cast<float>(newlyMelted) / brisk);
    }
    newlyMelted = 0;
    meltLevel += (target - meltLevel) * (target > meltLevel ? kMeltRise : kMeltFall);
    if (meltLevel < kMeltSilent) {
        meltLevel = target;
        mixer.Stop(melt, kStopFade);
        melt = 0;
        return;
    }
    const float pitch = 0.9f + 0.25f * meltLevel;
    if (melt == 0) melt = mixer.Play(meltClip, {.volume = 0.0f, .pitch = pitch, .loop = true});
    mixer.Change(melt, meltVolume * std::sqrt(meltLevel), pitch);
}

// ---- Charge ------------------------------------------------------------------------------------

// A tick as the charge passes each quarter; a charge that starts again ticks again.
void SceneSound::UpdateTicks(engine::AudioMixer& mixer) {
    if (!crosshair) return;
    const Configuration::Config* config = Configuration::Config::Instance();
    const float full = config ? config->StartPeingDelay() : 1.0f;
    const float charge = full > 0.0f ? crosshair->Progress() / full : 1.0f;
    const int reached = std::clamp(static_cast<int>(std::floor(charge * kTicksPerCharge + 1e-4f)), 0, kTicksPerCharge);
    if (reached < ticks) ticks = reached;
    while (ticks < reached) {
        mixer.Play(tickClip, {.volume = tickVolume, .pitch = kTickPitches[ticks]});
        ++ticks;
    }
}

// ---- Result and buttons ------------------------------------------------------------------------

// The chime when the popup starts showing; the confetti burst when the confetti appears.
void SceneSound::UpdateResult(engine::AudioMixer& mixer) {
    const bool pending = resultPopup && resultPopup->IsPending();
    if (pending && !wasPending) {
        const int stars = snow ? snow->GetCollectedStars() : 0;
        if (stars <= 0) {
            mixer.Play(chimeClip, {.volume = chimeVolume * 0.7f, .pitch = 0.75f});
        } else {
            const int notes = std::min<int>(stars, static_cast<int>(std::size(kChimePitches)));
            for (int i = 0; i < notes; ++i)
                mixer.Play(chimeClip, {.volume = chimeVolume, .pitch = kChimePitches[i],
                                       .pan = notes > 1 ? -0.3f + 0.6f * static_cast<float>(i) / (notes - 1) : 0.0f,
                                       .delaySeconds = chimeNoteSpacing * static_cast<float>(i)});
        }
    }
    wasPending = pending;
    const bool shown = confetti && confetti->ActiveSelf();
    if (shown && !confettiWasShown) mixer.Play(confettiClip, {.volume = confettiVolume});
    confettiWasShown = shown;
}

// A pop on the current output, at a pitch per button.
void SceneSound::Pop(float pitch) {
    if (output != nullptr && engine::AudioOutput::Current() == output)
        output->Mixer().Play(popClip, {.volume = popVolume, .pitch = pitch});
}

// Done pops at its own pitch.
void SceneSound::DoneClicked() { Pop(1.0f); }

// Undo pops lower.
void SceneSound::UndoClicked() { Pop(0.8f); }

// Continue pops higher.
void SceneSound::ContinueClicked() { Pop(1.15f); }

// Muting is the mixer's master switch; turning the sound on answers with a pop.
void SceneSound::SwitchChanged(bool isOn) {
    if (output == nullptr || engine::AudioOutput::Current() != output) return;
    output->Mixer().SetMuted(!isOn);
    if (isOn) Pop(1.3f);
}

// ---- Building ----------------------------------------------------------------------------------

// On its own object, wired to the parts; created now, so after the controller.
SceneSound* AddSceneSound(const GameSceneParts& parts, const std::filesystem::path& soundsFolder) {
    engine::SceneObject* object = engine::SceneObject::Create("Sound");
    object->SetActive(false);
    auto* sound = object->AddComponent<SceneSound>();
    sound->peeJet = parts.peeJet;
    sound->crosshair = parts.crosshair.crosshair;
    sound->snow = parts.snow;
    sound->levelPanel = parts.levelPanel.panel;
    sound->resultPopup = parts.resultPopup.popup;
    sound->confetti = parts.confetti;
    sound->continueButton = parts.resultPopup.continueButton;
    sound->soundsFolder = soundsFolder;
    object->SetActive(true);
    return sound;
}

}  // namespace Snowpaint
