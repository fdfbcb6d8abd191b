/*
 * Plays music and effects on two separate audio sources and keeps them in step with the saved
 * settings. Awake settles which instance is the live one, and OnEnable on that instance starts the
 * music and subscribes to the settings events, whose handlers read SavedData again. One-shot
 * effects meet in FX_PlayOneShot, while a loop is started by FX_PlayLoop and ended either at once
 * by FX_Stop or gradually by the SoundFade coroutine. The free functions let callers play a sound
 * without checking for a live manager.
 */
#include "game/presentation/SoundManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/serial/Registry.h"
#include "game/data/SavedData.h"
#include "game/presentation/SettingsManager.h"

namespace game {
namespace {

const hr::TypeRegistration<SoundManager> kSoundManager("SoundManager", [](auto& t) {
    t.Field("musicSource", &SoundManager::musicSource);
    t.Field("soundSource", &SoundManager::soundSource);
    t.Field("backgroundMusic", &SoundManager::backgroundMusic);
    t.Field("clickSound", &SoundManager::clickSound);
    t.Field("successSound", &SoundManager::successSound);
    t.Field("failSound", &SoundManager::failSound);
    t.Field("doorSound", &SoundManager::doorSound);
    t.Field("pickSound", &SoundManager::pickSound);
    t.Field("popupSound", &SoundManager::popupSound);
    t.Operation("FX_ButtonClick", &SoundManager::FX_ButtonClick);
    t.Operation("FX_PlayPopupSound", &SoundManager::FX_PlayPopupSound);
    t.Operation("FX_PlaySuccess", &SoundManager::FX_PlaySuccess);
    t.Operation("FX_PlayFail", &SoundManager::FX_PlayFail);
    t.Operation("FX_PlayDoorSound", &SoundManager::FX_PlayDoorSound);
    t.Operation("FX_PlayPickSound", &SoundManager::FX_PlayPickSound);
    t.Operation("FX_StopLoop", &SoundManager::FX_StopLoop);
    t.Operation("FX_Stop", &SoundManager::FX_Stop);
    t.Operation("UpdateVolume", &SoundManager::UpdateVolume);
    t.Operation("UpdateMusic", &SoundManager::UpdateMusic);
    t.Operation("UpdateSound", &SoundManager::UpdateSound);
});

// Length of the fade itself; the wait before it comes on top.
constexpr float kFadeSeconds = 2.0f;

}  // namespace

void SoundManager::Awake() {
    // The first sound manager plays for the whole run; a later copy (its scene loaded again) retires.
    instance_.FirstPersists(*this);
}

void SoundManager::OnEnable() {
    // A copy that lost to the first sound manager is on its way out: it must not touch the music.
    if (!instance_.Is(*this)) return;
    SetMusic(backgroundMusic);
    UpdateVolume();
    hr::Ref<SoundManager> self(this);
    // The events are static and can outlive this object, so the listeners reach it through a weak
    // reference and their ids are kept for OnDisable.
    volumeListener_ = SettingsManager::OnVolumeUpdated.Add([self](SettingsManager*) {
        if (SoundManager* s = self.Get()) s->UpdateVolume();
    });
    musicListener_ = SettingsManager::OnMusicStateUpdated.Add([self](SettingsManager*) {
        if (SoundManager* s = self.Get()) s->UpdateMusic();
    });
    soundListener_ = SettingsManager::OnSoundStateUpdated.Add([self](SettingsManager*) {
        if (SoundManager* s = self.Get()) s->UpdateSound();
    });
}

void SoundManager::OnDisable() {
    SettingsManager::OnVolumeUpdated.Remove(volumeListener_);
    SettingsManager::OnMusicStateUpdated.Remove(musicListener_);
    SettingsManager::OnSoundStateUpdated.Remove(soundListener_);
    // Cleared so that a later disable does not hand in ids that were already removed; OnEnable
    // stores new ones.
    volumeListener_ = musicListener_ = soundListener_ = 0;
}

void SoundManager::FX_PlayOneShot(const hr::AudioClip* clip) {
    // A finished SoundFade leaves the source at volume 0, so without this line the next effect
    // would be silent.
    soundSource->volume = 1.0f;
    soundSource->PlayOneShot(clip);
}

void SoundManager::FX_PlaySound(const hr::AudioClip* clip) {
    FX_PlayOneShot(clip);
}
void SoundManager::FX_ButtonClick() {
    FX_PlayOneShot(clickSound);
}
void SoundManager::FX_PlayPopupSound() {
    FX_PlayOneShot(popupSound);
}
void SoundManager::FX_PlaySuccess() {
    FX_PlayOneShot(successSound);
}
void SoundManager::FX_PlayFail() {
    FX_PlayOneShot(failSound);
}
void SoundManager::FX_PlayDoorSound() {
    FX_PlayOneShot(doorSound);
}
void SoundManager::FX_PlayPickSound() {
    FX_PlayOneShot(pickSound);
}

void SoundManager::FX_PlayLoop(const hr::AudioClip* clip) {
    hr::AudioSource& source = *soundSource;
    // Clip, loop flag and volume are all in place before Play, so the sound begins with the new
    // settings.
    source.clip = clip;
    source.loop = true;
    source.volume = 1.0f;
    source.Play();
}

void SoundManager::FX_StopLoop(float duration) {
    // Returns at once; the wait and the fade run as a coroutine over the following frames.
    StartCoroutine(SoundFade(duration), "SoundFade");
}

void SoundManager::FX_Stop() {
    hr::AudioSource& source = *soundSource;
    // Dropping the clip and the loop flag as well as stopping leaves nothing of the old loop on
    // the source for a later effect.
    source.clip = nullptr;
    source.loop = false;
    source.Stop();
}

hr::Task SoundManager::SoundFade(float duration) {
    co_await hr::WaitSeconds(duration);
    // Read after the wait, so the fade sets out from the volume in force at that moment.
    const float startVolume = soundSource->volume;
    float t = 0.0f;
    while (t < kFadeSeconds) {
        t += GetEngine().time.deltaTime;
        // Linear from startVolume: with a start of 1 and t at 0.5, the volume is 1 * (1 - 0.25) =
        // 0.75. The last step usually carries t past 2, and the clamp then gives exactly 0 instead
        // of a negative volume.
        soundSource->volume = startVolume * (1.0f - std::clamp(t / kFadeSeconds, 0.0f, 1.0f));
        co_await hr::NextFrame();
    }
    // The volume stays at 0 here; FX_PlayOneShot and FX_PlayLoop raise it again.
    soundSource->clip = nullptr;
    soundSource->loop = false;
}

void PlayButtonClick() {
    // The instance is looked up on each call and not cached, so the caller needs no care about
    // when the manager wakes or goes away.
    if (SoundManager* sound = SoundManager::Instance().Get()) sound->FX_ButtonClick();
}

void PlayOneShot(const hr::AudioClip* clip) {
    if (SoundManager* sound = SoundManager::Instance().Get()) sound->FX_PlayOneShot(clip);
}

void PlayClip(const hr::AudioClip* clip) {
    if (SoundManager* sound = SoundManager::Instance().Get()) sound->FX_PlaySound(clip);
}

void SoundManager::SetMusic(const hr::AudioClip* clip) {
    hr::AudioSource& source = *musicSource;
    source.clip = clip;
    source.loop = true;
    // A null clip is assigned but Play is not called for it.
    if (clip) source.Play();
}

void SoundManager::UpdateVolume() {
    musicSource->volume = SavedData::Volume();
}
void SoundManager::UpdateMusic() {
    // Mute is separate from volume, so music that is switched back on returns at the saved level.
    musicSource->mute = !SavedData::Music();
}
void SoundManager::UpdateSound() {
    soundSource->mute = !SavedData::Sound();
}

}  // namespace game
