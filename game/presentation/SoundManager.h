// SoundManager: the one audio service of the run — background music on `musicSource`, clicks, popups,
// results and task sounds on `soundSource`.
//
// The first sound manager created wins and survives scene changes; one that wakes later (a scene's own
// copy) destroys its object and never plays. Activation starts the background music from the beginning
// and applies the saved volume; the saved mute states arrive through the SettingsManager events. The
// volume setting is the music's only: every effect sets the effect source back to full volume first.
#pragma once

#include <cstdint>

#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"
#include "engine/core/Task.h"

namespace game {

class SoundManager : public hr::Component {
public:
    hr::Ref<hr::AudioSource> musicSource;
    hr::Ref<hr::AudioSource> soundSource;
    const hr::AudioClip* backgroundMusic = nullptr;
    const hr::AudioClip* clickSound = nullptr;
    const hr::AudioClip* successSound = nullptr;
    const hr::AudioClip* failSound = nullptr;
    const hr::AudioClip* doorSound = nullptr;
    const hr::AudioClip* pickSound = nullptr;
    const hr::AudioClip* popupSound = nullptr;

    // The live sound manager, or null.
    static hr::Ref<SoundManager> Instance() { return instance_.Get(); }

    hr::AudioSource* SoundSource() const { return soundSource.Get(); }
    const hr::AudioClip* ClickSound() const { return clickSound; }
    const hr::AudioClip* SuccessSound() const { return successSound; }
    const hr::AudioClip* FailSound() const { return failSound; }
    const hr::AudioClip* DoorSound() const { return doorSound; }
    const hr::AudioClip* PickSound() const { return pickSound; }
    const hr::AudioClip* PopupSound() const { return popupSound; }

    // --- effects: the effect source at volume 1, then the clip once (clips may overlap) -----------
    void FX_PlayOneShot(const hr::AudioClip* clip);
    void FX_PlaySound(const hr::AudioClip* clip);
    void FX_ButtonClick();
    void FX_PlayPopupSound();
    void FX_PlaySuccess();
    void FX_PlayFail();
    void FX_PlayDoorSound();
    void FX_PlayPickSound();
    // Loops `clip` on the effect source at volume 1, replacing whatever loop was playing.
    void FX_PlayLoop(const hr::AudioClip* clip);
    // After `duration` seconds of game time, fades the effect source out over 2 s and clears its loop.
    void FX_StopLoop(float duration);
    // Clears the effect source's clip and loop and stops it at once.
    void FX_Stop();

    // --- music and settings --------------------------------------------------------------------
    // Loops `clip` on the music source from the beginning.
    void SetMusic(const hr::AudioClip* clip);
    void UpdateVolume();  // music volume := saved Volume
    void UpdateMusic();   // music muted exactly when saved Music is off
    void UpdateSound();   // effects muted exactly when saved Sound is off

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Waits `duration` s of game time, then lowers the effect volume to 0 over 2 s and clears the clip.
    hr::Task SoundFade(float duration);

    static inline hr::Singleton<SoundManager> instance_;
    std::uint64_t volumeListener_ = 0;
    std::uint64_t musicListener_ = 0;
    std::uint64_t soundListener_ = 0;
};

// The click a button handler plays first, through the live sound manager; silent without one.
void PlayButtonClick();
// The live sound manager's one-shot, or its sound effect, of `clip`; silent without one.
void PlayOneShot(const hr::AudioClip* clip);
void PlayClip(const hr::AudioClip* clip);

}  // namespace game
