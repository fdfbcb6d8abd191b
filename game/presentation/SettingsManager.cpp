/*
 * Carries values between the panel's widgets and the saved settings in both directions. Awake
 * attaches a listener to each widget and then loads the saved value into it; from then on a widget
 * change runs a handler that saves the value and raises a static event. The listener ids kept from
 * Awake let OnDestroy detach from the widgets.
 */
#include "game/presentation/SettingsManager.h"

#include "engine/serial/Registry.h"
#include "game/data/SavedData.h"

namespace game {
namespace {

const hr::TypeRegistration<SettingsManager> kSettingsManager("SettingsManager", [](auto& t) {
    t.Field("soundToggle", &SettingsManager::soundToggle);
    t.Field("musicToggle", &SettingsManager::musicToggle);
    t.Field("volumeSlider", &SettingsManager::volumeSlider);
    t.Operation("OnVolumeChanged", &SettingsManager::OnVolumeChanged);
    t.Operation("OnMusicStateChanged", &SettingsManager::OnMusicStateChanged);
    t.Operation("OnSoundStateChanged", &SettingsManager::OnSoundStateChanged);
});

}  // namespace

void SettingsManager::Awake() {
    // The widgets may outlive this panel: their listeners reach it through a weak reference.
    hr::Ref<SettingsManager> self(this);
    if (hr::Toggle* toggle = musicToggle.Get()) {
        musicListener_ = toggle->onValueChanged.AddListener([self](bool on) {
            if (SettingsManager* s = self.Get()) s->OnMusicStateChanged(on);
        });
        // Set after the listener is attached, so a difference is announced: with Music saved as
        // false and the toggle on in the scene, this call leads to OnMusicStateChanged(false) and
        // the music is muted.
        toggle->SetIsOn(SavedData::Music());
    }
    if (hr::Slider* slider = volumeSlider.Get()) {
        volumeListener_ = slider->onValueChanged.AddListener([self](float volume) {
            if (SettingsManager* s = self.Get()) s->OnVolumeChanged(volume);
        });
        slider->SetValue(SavedData::Volume());
    }
    if (hr::Toggle* toggle = soundToggle.Get()) {
        soundListener_ = toggle->onValueChanged.AddListener([self](bool on) {
            if (SettingsManager* s = self.Get()) s->OnSoundStateChanged(on);
        });
        toggle->SetIsOn(SavedData::Sound());
    }
}

void SettingsManager::OnDestroy() {
    // Each widget is looked up again, since it may have been destroyed before the panel.
    if (hr::Toggle* toggle = musicToggle.Get()) toggle->onValueChanged.RemoveListener(musicListener_);
    if (hr::Slider* slider = volumeSlider.Get()) slider->onValueChanged.RemoveListener(volumeListener_);
    if (hr::Toggle* toggle = soundToggle.Get()) toggle->onValueChanged.RemoveListener(soundListener_);
}

void SettingsManager::OnVolumeChanged(float newVolume) {
    // Saved before the event is raised, because the event carries only this component and the
    // sound manager's handler reads the new value back from SavedData. The two handlers below keep
    // the same order.
    SavedData::SetVolume(newVolume);
    OnVolumeUpdated.Invoke(this);
}

void SettingsManager::OnMusicStateChanged(bool newState) {
    SavedData::SetMusic(newState);
    OnMusicStateUpdated.Invoke(this);
}

void SettingsManager::OnSoundStateChanged(bool newState) {
    SavedData::SetSound(newState);
    OnSoundStateUpdated.Invoke(this);
}

}  // namespace game
