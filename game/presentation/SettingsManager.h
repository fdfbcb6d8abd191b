// SettingsManager: binds a settings panel's music toggle, volume slider and sound toggle to the saved
// settings and announces each change through three static events (the SoundManager listens).
//
// When it wakes it binds, in order, the music toggle, the volume slider, the sound toggle: first its
// handler, then the widget is set from the saved value. A saved value that differs from the widget's
// scene state therefore goes through the handler, which saves it again and raises its event — that is
// how a saved "music off" reaches the sound manager. Every widget is optional.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/serial/Event.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace game {

class SettingsManager : public hr::Component {
public:
    hr::Ref<hr::Toggle> soundToggle;
    hr::Ref<hr::Toggle> musicToggle;
    hr::Ref<hr::Slider> volumeSlider;  // range 0..1

    // Raised after the saved setting changed; a handler receives the settings component that raised it.
    // Plain callback lists, used on the main thread only.
    using SettingsEvent = hr::Listeners<SettingsManager*>;
    static inline SettingsEvent OnVolumeUpdated;
    static inline SettingsEvent OnMusicStateUpdated;
    static inline SettingsEvent OnSoundStateUpdated;

    // Widget handlers: save the value, then raise the matching event.
    void OnVolumeChanged(float newVolume);
    void OnMusicStateChanged(bool newState);
    void OnSoundStateChanged(bool newState);

    void Awake() override;
    void OnDestroy() override;

private:
    std::uint64_t musicListener_ = 0;
    std::uint64_t volumeListener_ = 0;
    std::uint64_t soundListener_ = 0;
};

}  // namespace game
