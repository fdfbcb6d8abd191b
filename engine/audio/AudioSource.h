// AudioSource: a point that plays sound — one clip of its own (Play, Stop, Pause; looping or not) and
// any number of overlapping one-shots on top.
//
// IsPlaying is true from Play until the clip has run its length (divided by the pitch) in real time, or
// until Stop; a looping clip plays until stopped. One-shots neither change `clip` nor IsPlaying, but are
// heard (and recorded) like the clip. Play and PlayOneShot need the source active and enabled; deactivating
// or disabling it stops everything, and enabling it plays `clip` again when playOnAwake is set. Clearing or
// replacing `clip` while it plays stops it. Volume and mute may be written at any time; changes while it
// sounds are reported.
#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"

namespace hr {

class AudioSource : public Component {
public:
    const AudioClip* clip = nullptr;
    float volume = 1.0f;  // 0..1 (read clamped)
    bool mute = false;
    bool loop = false;
    bool playOnAwake = true;  // play `clip` each time the source becomes enabled
    float pitch = 1.0f;       // playback rate; 2 plays twice as fast (and ends twice as soon)

    // Starts `clip` from the beginning (again, if it was playing).
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `sound` once over whatever plays, at volume × volumeScale.
    void PlayOneShot(const AudioClip* sound, float volumeScale = 1.0f);
    void SetVolume(float value) { volume = value; }
    void SetMute(bool value) { mute = value; }

    bool IsPlaying() const { return playing_ && !paused_ && clip == playingClip_; }
    bool IsPaused() const { return paused_; }
    // Seconds into the clip.
    double PlaybackTime() const { return position_; }
    float Volume() const;

    void DumpRuntime(nlohmann::json& out) const override;

private:
    friend class AudioSystem;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool CanPlay(const char* what) const;
    bool Sounding() const { return playing_ || !oneShotsLeft_.empty(); }
    // Run by the audio system after LateUpdate: reports changes, then plays on for `seconds`.
    void CheckChanges();
    void Advance(double seconds);

    const AudioClip* playingClip_ = nullptr;
    bool playing_ = false;  // the clip was started and has not ended (paused counts)
    bool paused_ = false;
    double position_ = 0.0;
    std::vector<double> oneShotsLeft_;  // seconds of clip left per one-shot in flight
    float reportedVolume_ = 1.0f;       // as last told to the backend
    bool reportedMute_ = false;
};

}  // namespace hr
