/*
 * Checks that saved settings, the settings panel's widgets and the sound manager stay in step. The
 * usual path is to store values through SavedData, open the scene, then wake the panel or work its
 * widgets. The fixture listens to the three static events and records name and sender, so tests
 * can compare the exact order. The effect itself is read from the sound manager's music and
 * effects sources.
 */
#include "game/presentation/SettingsManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/data/SavedData.h"
#include "game/presentation/SoundManager.h"
#include "tests/game/frontend/ServicesTestSupport.h"

using game::SavedData;
using game::SettingsManager;
using game::SoundManager;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The fixture's "Sound" scene: its settings panel starts inactive with both toggles on and the
// volume slider at 1.
class SettingsManagerTest : public servicestest::ServicesTest {
protected:
    // Subscribes before any scene is loaded, so that events raised while the panel wakes are
    // recorded too.
    void SetUp() override {
        ServicesTest::SetUp();
        ids[0] = SettingsManager::OnMusicStateUpdated.Add([this](SettingsManager* s) { Note("music", s); });
        ids[1] = SettingsManager::OnVolumeUpdated.Add([this](SettingsManager* s) { Note("volume", s); });
        ids[2] = SettingsManager::OnSoundStateUpdated.Add([this](SettingsManager* s) { Note("sound", s); });
    }
    // The events are static and the handlers capture this, so a handler left behind would be
    // called in a later test on a destroyed fixture.
    void TearDown() override {
        SettingsManager::OnMusicStateUpdated.Remove(ids[0]);
        SettingsManager::OnVolumeUpdated.Remove(ids[1]);
        SettingsManager::OnSoundStateUpdated.Remove(ids[2]);
        ServicesTest::TearDown();
    }
    void Note(const char* what, SettingsManager* sender) {
        raised.push_back(what);
        senders.push_back(sender);
    }
    void Open() {
        Install(servicestest::Fixture());
        Load("Sound");
        sound = SoundManager::Instance().Get();
        ASSERT_NE(sound, nullptr);
    }
    // Activation alone makes the panel read the saved values and raise its events. Tests therefore
    // check the recorded events right after this call, without stepping a frame.
    SettingsManager* WakePanel() {
        hr::GameObject* panel = engine.Find("Canvas/Settings");
        panel->SetActive(true);
        return panel->GetComponent<SettingsManager>();
    }

    // Index 0 is music, 1 volume, 2 sound; an id has to go back to the event that issued it.
    std::uint64_t ids[3] = {};
    std::vector<std::string> raised;
    std::vector<SettingsManager*> senders;
    SoundManager* sound = nullptr;
};

TEST_F(SettingsManagerTest, SavedMusicOffTakesEffectWhenAPanelWakes) {
    SavedData::SetMusic(false);
    SavedData::SetVolume(0.0f);
    Open();
    // A frame runs before the panel wakes, to show that time passing does not apply the saved mute
    // either.
    engine.Step(0.1f);
    EXPECT_FALSE(sound->musicSource->mute) << "activation does not apply the saved mute";
    EXPECT_THAT(raised, IsEmpty());

    SettingsManager* settings = WakePanel();
    // Only a widget that differs from its saved value raises an event: music goes from on to off
    // and volume from 1 to 0.
    EXPECT_THAT(raised, ElementsAre("music", "volume")) << "the sound toggle already matched";
    EXPECT_THAT(senders, ElementsAre(settings, settings));
    EXPECT_TRUE(sound->musicSource->mute);
    EXPECT_FALSE(Get<hr::Toggle>("Canvas/Settings/MusicToggle")->isOn);
    EXPECT_EQ(Get<hr::Slider>("Canvas/Settings/VolumeSlider")->Value(), 0.0f);
    // Binding must not write the toggle's initial "on" back over the saved value.
    EXPECT_FALSE(SavedData::Music());

    // Volume 0 silences the music only: a click still plays at full volume.
    EXPECT_EQ(sound->musicSource->volume, 0.0f);
    sound->FX_ButtonClick();
    EXPECT_EQ(sound->soundSource->volume, 1.0f);
    EXPECT_FALSE(sound->soundSource->mute);
}

TEST_F(SettingsManagerTest, WakeBindsMusicThenVolumeThenSound) {
    SavedData::SetMusic(false);
    SavedData::SetVolume(0.25f);
    SavedData::SetSound(false);
    Open();
    WakePanel();
    // All three saved values differ from the widgets' starting states, so each binding raises its
    // event and the whole order becomes visible.
    EXPECT_THAT(raised, ElementsAre("music", "volume", "sound"));
    EXPECT_TRUE(sound->musicSource->mute);
    EXPECT_FLOAT_EQ(sound->musicSource->volume, 0.25f);
    EXPECT_TRUE(sound->soundSource->mute);
}

TEST_F(SettingsManagerTest, WidgetChangesAreSavedAndReachTheSoundManager) {
    Open();
    WakePanel();
    EXPECT_THAT(raised, ElementsAre("volume")) << "saved volume 0.5 against the slider's 1";
    // Drops the event from waking, so the next check sees only the widget changes.
    raised.clear();

    // The widgets are worked in the reverse of the binding order, so the recorded order can only
    // come from the changes themselves.
    Get<hr::Toggle>("Canvas/Settings/SoundToggle")->Click();
    Get<hr::Slider>("Canvas/Settings/VolumeSlider")->SetValue(0.8f);
    Get<hr::Toggle>("Canvas/Settings/MusicToggle")->Click();
    EXPECT_THAT(raised, ElementsAre("sound", "volume", "music"));
    EXPECT_FALSE(SavedData::Sound());
    EXPECT_FLOAT_EQ(SavedData::Volume(), 0.8f);
    EXPECT_FALSE(SavedData::Music());
    EXPECT_TRUE(sound->soundSource->mute);
    EXPECT_FLOAT_EQ(sound->musicSource->volume, 0.8f);
    EXPECT_TRUE(sound->musicSource->mute);

    // A second click covers the way back: saved as on again, and unmuted.
    Get<hr::Toggle>("Canvas/Settings/MusicToggle")->Click();
    EXPECT_TRUE(SavedData::Music());
    EXPECT_FALSE(sound->musicSource->mute);
}

TEST_F(SettingsManagerTest, PanelWithoutWidgetsWakesQuietly) {
    Open();
    // None of the component's widget references is set, so waking must cope with all of them being
    // absent.
    engine.CreateObject("Bare")->AddComponent<SettingsManager>();
    EXPECT_THAT(raised, IsEmpty());
    EXPECT_THAT(Lines(hr::LogLevel::Error), IsEmpty());
}

}  // namespace
