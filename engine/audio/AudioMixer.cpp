// engine/audio/AudioMixer.cpp - command handling and the per-block voice mixing
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kMaxVolume = 4.0f;
constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 8.0f;
constexpr float kStopAllFade = 0.01f;

// A finite value clamped to a range (NaN gives the low end).
float Clamped(float value, float low, float high) {
    if (!(value >= low)) return low;
    return value > high ? high : value;
}

}  // namespace

// ---- Construction ------------------------------------------------------------------------------

// All voice storage is made here, so mixing never allocates.
AudioMixer::AudioMixer(int sampleRate, int maxVoices)
    : sampleRate(std::max(sampleRate, 1000)),
      rampFrames(std::max(1, this->sampleRate / 200)),
      voices(static_cast<std::size_t>(std::max(maxVoices, 1))) {}

// ---- Main thread -------------------------------------------------------------------------------

// Pushes a command, counting it when the ring is full.
void AudioMixer::Send(const AudioCommand& command) {
    if (!commands.Push(command)) dropped.fetch_add(1, std::memory_order_relaxed);
}

// A fresh id for the new voice; the mixing thread finds it a slot.
VoiceId AudioMixer::Play(const AudioClip* clip, const VoiceParams& params) {
    if (clip == nullptr || clip->Length() == 0) return 0;
    const VoiceId id = nextId++;
    if (nextId == 0) nextId = 1;
    Send({.kind = AudioCommand::Kind::Play, .voice = id, .clip = clip, .params = params});
    return id;
}

// Only volume and pitch travel with a change.
void AudioMixer::Change(VoiceId voice, float volume, float pitch) {
    if (voice == 0) return;
    VoiceParams params;
    params.volume = volume;
    params.pitch = pitch;
    Send({.kind = AudioCommand::Kind::Change, .voice = voice, .params = params});
}

// Fades the voice out; an unknown or finished voice is ignored by the mixer.
void AudioMixer::Stop(VoiceId voice, float fadeSeconds) {
    if (voice == 0) return;
    Send({.kind = AudioCommand::Kind::Stop, .voice = voice, .fadeSeconds = fadeSeconds});
}

// Every voice fades out.
void AudioMixer::StopAll() { Send({.kind = AudioCommand::Kind::StopAll, .fadeSeconds = kStopAllFade}); }

// Read by the mixer at its next block, as are mute and pause below.
void AudioMixer::SetMasterVolume(float volume) { masterVolume.store(Clamped(volume, 0.0f, 1.0f)); }

// The master gain glides to zero; voices go on.
void AudioMixer::SetMuted(bool value) { muted.store(value); }

// Silence; voices keep their place.
void AudioMixer::SetPaused(bool value) { paused.store(value); }

// ---- Commands (mixing thread) ------------------------------------------------------------------

// The voice with this id, if it still plays.
AudioMixer::Voice* AudioMixer::Find(VoiceId voice) {
    for (Voice& slot : voices)
        if (slot.id == voice) return &slot;
    return nullptr;
}

// A free slot, else the quietest voice that does not loop; null when every voice loops.
AudioMixer::Voice* AudioMixer::FreeSlot() {
    Voice* quietest = nullptr;
    for (Voice& slot : voices) {
        if (slot.id == 0) return &slot;
        if (!slot.loop && (quietest == nullptr || slot.gain < quietest->gain)) quietest = &slot;
    }
    return quietest;
}

// Sets a linear ramp of the voice's gain towards target over frames.
void AudioMixer::RampTo(Voice& voice, float target, int frames) {
    voice.target = target;
    voice.rampLeft = std::max(frames, 1);
    voice.gainStep = (target - voice.gain) / static_cast<float>(voice.rampLeft);
}

// A new voice in a free slot (or in the quietest one-shot's); it takes its gain at once, the
// sound's own attack shapes its start.
void AudioMixer::Start(const AudioCommand& command) {
    Voice* slot = FreeSlot();
    if (slot == nullptr) return;
    const VoiceParams& p = command.params;
    *slot = Voice{};
    slot->id = command.voice;
    slot->clip = command.clip;
    slot->step = Clamped(p.pitch, kMinPitch, kMaxPitch) * command.clip->SampleRate() / static_cast<double>(sampleRate);
    slot->gain = slot->target = Clamped(p.volume, 0.0f, kMaxVolume);
    const float pan = Clamped(p.pan, -1.0f, 1.0f);
    const float angle = (pan + 1.0f) * 0.25f * 3.14159265f;
    slot->left = std::cos(angle);
    slot->right = std::sin(angle);
    slot->loop = p.loop;
    slot->delay = static_cast<int>(std::lround(Clamped(p.delaySeconds, 0.0f, 60.0f) * sampleRate));
}

// One command applied to the voices.
void AudioMixer::Apply(const AudioCommand& command) {
    switch (command.kind) {
    case AudioCommand::Kind::Play:
        Start(command);
        break;
    case AudioCommand::Kind::Change:
        if (Voice* voice = Find(command.voice); voice != nullptr && !voice->stopping) {
            RampTo(*voice, Clamped(command.params.volume, 0.0f, kMaxVolume), rampFrames);
            voice->step = Clamped(command.params.pitch, kMinPitch, kMaxPitch) * voice->clip->SampleRate() /
                          static_cast<double>(sampleRate);
        }
        break;
    case AudioCommand::Kind::Stop:
        if (Voice* voice = Find(command.voice); voice != nullptr) {
            voice->stopping = true;
            RampTo(*voice, 0.0f, static_cast<int>(Clamped(command.fadeSeconds, 0.0f, 10.0f) * sampleRate));
        }
        break;
    case AudioCommand::Kind::StopAll:
        for (Voice& voice : voices) {
            if (voice.id == 0) continue;
            voice.stopping = true;
            RampTo(voice, 0.0f, static_cast<int>(command.fadeSeconds * sampleRate));
        }
        break;
    }
}

// ---- Mixing (mixing thread) --------------------------------------------------------------------

// Adds one voice into the block; frees it at its end or at the end of its fade.
void AudioMixer::MixVoice(Voice& voice, float* out, int frames) {
    const float* samples = voice.clip->Samples();
    const int length = voice.clip->Length();
    int frame = 0;
    if (voice.delay > 0) {
        frame = std::min(voice.delay, frames);
        voice.delay -= frame;
    }
    double position = voice.position;
    float gain = voice.gain;
    for (; frame < frames; ++frame) {
        int index = static_cast<int>(position);
        if (index >= length) {
            if (!voice.loop) {
                voice.id = 0;
                break;
            }
            // A step may pass the end of a short clip more than once.
            position = std::fmod(position, static_cast<double>(length));
            index = std::min(static_cast<int>(position), length - 1);
        }
        const int nextIndex = index + 1 < length ? index + 1 : (voice.loop ? 0 : index);
        const float fraction = static_cast<float>(position - index);
        const float sample = samples[index] + (samples[nextIndex] - samples[index]) * fraction;
        if (voice.rampLeft > 0) {
            gain += voice.gainStep;
            if (--voice.rampLeft == 0) gain = voice.target;
        }
        const float value = sample * gain;
        out[2 * frame] += value * voice.left;
        out[2 * frame + 1] += value * voice.right;
        position += voice.step;
        if (voice.stopping && voice.rampLeft == 0) {
            voice.id = 0;
            break;
        }
    }
    voice.position = position;
    voice.gain = gain;
}

// Commands first, then every voice, then the master gain and a hard limit to -1..1.
void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * kChannels, 0.0f);
    AudioCommand command;
    while (commands.Pop(command)) Apply(command);
    mixedFrames.fetch_add(static_cast<uint64_t>(frames), std::memory_order_relaxed);
    if (paused.load(std::memory_order_relaxed)) return;
    const float wanted = muted.load(std::memory_order_relaxed) ? 0.0f : masterVolume.load(std::memory_order_relaxed);
    int active = 0;
    for (Voice& voice : voices) {
        if (voice.id == 0) continue;
        MixVoice(voice, out, frames);
        if (voice.id != 0) ++active;
    }
    // The master gain glides across the block from its last value, so muting never clicks.
    const float from = masterGain;
    masterGain = wanted;
    const float slope = (wanted - from) / static_cast<float>(frames);
    for (int frame = 0; frame < frames; ++frame) {
        const float factor = from + slope * static_cast<float>(frame + 1);
        out[2 * frame] = std::min(1.0f, std::max(-1.0f, out[2 * frame] * factor));
        out[2 * frame + 1] = std::min(1.0f, std::max(-1.0f, out[2 * frame + 1] * factor));
    }
    activeVoices.store(active, std::memory_order_relaxed);
}

}  // namespace engine
