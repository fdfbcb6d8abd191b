/*
 * Keeps the playback state of one main clip and any number of one-shots, and reports changes to
 * the AudioSystem. `clip` is what is assigned, while `playingClip_` is what was started;
 * CheckChanges compares the two to notice a swap. Advance moves the clocks and ends finished
 * sounds without a report of its own. Each method updates its state before it calls Report. One
 * pause flag covers the main clip and the one-shots together.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"

namespace hr {
namespace {

const TypeRegistration<AudioSource> kAudioSource("AudioSource", [](auto& t) {
    t.Field("clip", &AudioSource::clip);
    t.Field("volume", &AudioSource::volume);
    t.Field("mute", &AudioSource::mute);
    t.Field("loop", &AudioSource::loop);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("pitch", &AudioSource::pitch);
    t.Operation("Play", &AudioSource::Play);
    t.Operation("Stop", &AudioSource::Stop);
    t.Operation("Pause", &AudioSource::Pause);
    t.Operation("UnPause", &AudioSource::UnPause);
    t.Operation("SetVolume", &AudioSource::SetVolume);
    t.Operation("SetMute", &AudioSource::SetMute);
});

constexpr double kTimeEpsilon = 1e-6;

// Returns a reference, so the empty name has to be a static that outlives the call.
const std::string& NameOf(const AudioClip* clip) {
    static const std::string kNone;
    return clip ? clip->name : kNone;
}

}  // namespace

// Clamps the public field to 0..1: 1.7 gives 1 and -0.2 gives 0.
float AudioSource::Volume() const {
    // Written so that NaN reads as silence.
    return volume >= 1.0f ? 1.0f : (volume > 0.0f ? volume : 0.0f);
}

// Made here, while objects enter, rather than at the first sound, which may come from a physics
// callback while the engine walks its modules.
void AudioSource::Awake() {
    AudioSystem::Of(GetEngine());
}

void AudioSource::OnEnable() {
    // Despite the field's name, this happens at each enabling, not just the first.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

bool AudioSource::CanPlay(const char* what) const {
    // The object's flag, not the component's OnEnable: a parent waking before this child may already
    // play it, as the sound manager does with its music source.
    if (Enabled() && GetGameObject().ActiveInHierarchy()) return true;
    Log::Warningf("{} on '{}' ignored: the audio source is inactive or disabled", what,
                  GetGameObject().Path());
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    if (!clip) {
        Log::Warningf("Play on '{}' ignored: the audio source has no clip", GetGameObject().Path());
        return;
    }
    // Playing again restarts from 0 with no Stop event in between. One-shots already sounding are
    // kept, and clearing the pause resumes them too.
    playingClip_ = clip;
    playing_ = true;
    paused_ = false;
    position_ = 0.0;
    AudioSystem& audio = AudioSystem::Of(GetEngine());
    audio.Track(*this);
    audio.Report(*this, SoundEventKind::Play, clip->name, Volume(), loop);
}

void AudioSource::Stop() {
    if (!Sounding()) return;
    // Taken before the fields are cleared, since the event names the clip that stopped. It is null
    // when one-shots alone were sounding, which gives an empty name.
    const AudioClip* stopped = playing_ ? playingClip_ : nullptr;
    playing_ = false;
    paused_ = false;
    position_ = 0.0;
    playingClip_ = nullptr;
    oneShotsLeft_.clear();
    AudioSystem::Of(GetEngine()).Report(*this, SoundEventKind::Stop, NameOf(stopped), Volume(), loop);
}

void AudioSource::Pause() {
    if (!Sounding() || paused_) return;
    paused_ = true;
    AudioSystem::Of(GetEngine())
        .Report(*this, SoundEventKind::Pause, NameOf(playing_ ? playingClip_ : nullptr), Volume(), loop);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    AudioSystem::Of(GetEngine())
        .Report(*this, SoundEventKind::UnPause, NameOf(playing_ ? playingClip_ : nullptr), Volume(), loop);
}

void AudioSource::PlayOneShot(const AudioClip* sound, float volumeScale) {
    if (!CanPlay("PlayOneShot")) return;
    if (!sound) {
        Log::Warningf("PlayOneShot on '{}' ignored: no clip given", GetGameObject().Path());
        return;
    }
    // The pause flag is left as it is, so a one-shot added while paused does not count down until
    // the source resumes.
    oneShotsLeft_.push_back(sound->length);
    AudioSystem& audio = AudioSystem::Of(GetEngine());
    audio.Track(*this);
    // A negative or NaN scale becomes 0, but one above 1 is not capped: volume 0.5 with scale 1.5
    // reports 0.75.
    audio.Report(*this, SoundEventKind::OneShot, sound->name, Volume() * std::max(0.0f, volumeScale), false);
}

void AudioSource::CheckChanges() {
    AudioSystem& audio = AudioSystem::Of(GetEngine());
    // Assigning another clip, or null, during play stops the old one; the new one waits for a Play
    // call.
    if (playing_ && clip != playingClip_) {
        const AudioClip* stopped = playingClip_;
        playing_ = false;
        // The pause survives just while one-shots remain for it to hold.
        paused_ = paused_ && !oneShotsLeft_.empty();
        position_ = 0.0;
        playingClip_ = nullptr;
        audio.Report(*this, SoundEventKind::Stop, NameOf(stopped), Volume(), loop);
    }
    if (!Sounding() || paused_) return;
    const std::string& playingName = NameOf(playing_ ? playingClip_ : nullptr);
    if (Volume() != reportedVolume_) audio.Report(*this, SoundEventKind::Volume, playingName, Volume(), loop);
    if (mute != reportedMute_) audio.Report(*this, SoundEventKind::Mute, playingName, Volume(), loop);
}

void AudioSource::Advance(double seconds) {
    if (paused_) return;
    // Pitch acts as speed: 0.5 s at pitch 2 moves 1 s. The absolute value makes a negative pitch
    // count forwards, so sounds still come to an end.
    double step = seconds * std::abs(static_cast<double>(pitch));
    if (playing_) {
        double length = playingClip_->length;
        position_ += step;
        // The margin absorbs rounding in the summed steps, which could otherwise delay the end by
        // a frame.
        if (position_ + kTimeEpsilon >= length) {
            if (!loop) {
                playing_ = false;
                playingClip_ = nullptr;
                position_ = 0.0;
            } else {
                // The remainder keeps the overshoot: 2.5 s into a 1 s loop becomes 0.5. Length 0
                // is kept away from fmod, which would give NaN.
                position_ = length > 0.0 ? std::fmod(position_, length) : 0.0;
                // A position a hair short of the end comes through fmod unchanged, so it is
                // wrapped to 0 here.
                if (position_ + kTimeEpsilon >= length) position_ = 0.0;
            }
        }
    }
    for (double& left : oneShotsLeft_)
        left -= step;
    std::erase_if(oneShotsLeft_, [](double left) { return left <= kTimeEpsilon; });
}

// The playback time is that of the main clip; one-shots do not show in it.
void AudioSource::DumpRuntime(nlohmann::json& out) const {
    out["isPlaying"] = IsPlaying();
    out["isPaused"] = paused_;
    out["playbackTime"] = position_;
}

}  // namespace hr
