/*
 * Drives the sound manager in a loaded scene and judges it by the state of its two audio sources
 * and by the audio system's event log. Opening the scene also runs one frame, so the music is
 * already playing when a test goes on. The log keeps growing during a test, so checks compare
 * counts or look at the latest entry. Fades are followed in half-second frames, which makes each
 * expected volume easy to work out.
 */
#include "game/presentation/SoundManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Assets.h"
#include "game/data/SavedData.h"
#include "game/presentation/SettingsManager.h"
#include "tests/game/frontend/ServicesTestSupport.h"

using game::SavedData;
using game::SoundManager;
using hr::SoundEvent;
using hr::SoundEventKind;

namespace {

// The fixture's "Sound" scene: a sound manager with its two sources and an inactive settings panel.
class SoundManagerTest : public servicestest::ServicesTest {
protected:
    // Saved settings that matter at activation must be stored before this call, because the music
    // takes its volume from them then.
    void Open() {
        Install(servicestest::Fixture());
        Load("Sound");
        sound = SoundManager::Instance().Get();
        ASSERT_NE(sound, nullptr);
        engine.Step(0.1f);  // the sources are children: they run, and the music starts, from this frame
    }
    // Returns copies in log order, so back() is the latest match and an earlier result does not
    // change when more sounds play. The source is given as an object path, such as
    // "SoundManager/Music".
    std::vector<SoundEvent> Heard(SoundEventKind kind, const std::string& source) {
        std::vector<SoundEvent> out;
        for (const SoundEvent& e : hr::AudioSystem::Of(engine).Events())
            if (e.kind == kind && e.source == source) out.push_back(e);
        return out;
    }
    const hr::AudioClip* Clip(const char* name) { return hr::AssetDatabase::Of(engine).FindClip(name); }
    // Goes through sound, so it can be used only after Open has set it; the same holds for Music.
    hr::AudioSource& Effects() { return *sound->soundSource; }
    hr::AudioSource& Music() { return *sound->musicSource; }

    SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, ActivationPlaysTheMusicAtTheSavedVolumeButLeavesMuteAlone) {
    SavedData::SetVolume(0.3f);
    SavedData::SetMusic(false);
    SavedData::SetSound(false);
    Open();
    EXPECT_TRUE(sound->GetGameObject().Persistent());
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_TRUE(Music().loop);
    EXPECT_FLOAT_EQ(Music().volume, 0.3f);
    EXPECT_FALSE(Music().mute) << "saved mute states wait for a settings panel";
    EXPECT_FALSE(Effects().mute);
    auto plays = Heard(SoundEventKind::Play, "SoundManager/Music");
    // Exactly one Play event: activation and the first frame together start the music once.
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "Music");
}

TEST_F(SoundManagerTest, EveryEffectPlaysItsClipOnceAtFullVolume) {
    Open();
    struct Case {
        const char* clip;
        std::function<void()> play;
    };
    // The lambdas run only in the loop below. The last two entries send the same clip through two
    // different calls, which must behave alike.
    std::vector<Case> cases = {
        {"Click", [&] { sound->FX_ButtonClick(); }},
        {"Popup", [&] { sound->FX_PlayPopupSound(); }},
        {"Success", [&] { sound->FX_PlaySuccess(); }},
        {"Fail", [&] { sound->FX_PlayFail(); }},
        {"Door", [&] { sound->FX_PlayDoorSound(); }},
        {"Pick", [&] { sound->FX_PlayPickSound(); }},
        {"Engine", [&] { sound->FX_PlayOneShot(Clip("Engine")); }},
        {"Engine", [&] { sound->FX_PlaySound(Clip("Engine")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        // Lowered before each call, so the full volume checked below must come from the call and
        // not from the case before it.
        Effects().volume = 0.2f;
        // The log is not cleared between cases, and "Engine" occurs twice, so the clip name alone
        // would not prove that a new shot was played.
        const std::size_t before = Heard(SoundEventKind::OneShot, "SoundManager/Sound").size();
        c.play();
        auto shots = Heard(SoundEventKind::OneShot, "SoundManager/Sound");
        // Must stop the test on failure, since back() on an empty list is undefined.
        ASSERT_EQ(shots.size(), before + 1);
        EXPECT_EQ(shots.back().clip, c.clip);
        EXPECT_EQ(shots.back().volume, 1.0f);
    }
    EXPECT_TRUE(Heard(SoundEventKind::OneShot, "SoundManager/Music").empty());
}

TEST_F(SoundManagerTest, LoopReplacesTheLoopAndStopClearsItAtOnce) {
    Open();
    sound->FX_PlayLoop(Clip("Door"));
    // The first loop is left running at a lowered volume, so the second call has to replace the
    // clip and also restore the volume to 1.
    Effects().volume = 0.4f;
    sound->FX_PlayLoop(Clip("Engine"));
    EXPECT_EQ(Effects().clip, Clip("Engine"));
    EXPECT_TRUE(Effects().loop);
    EXPECT_EQ(Effects().volume, 1.0f);
    EXPECT_TRUE(Effects().IsPlaying());

    // Takes effect within the call: the checks follow without a frame, unlike the gradual
    // FX_StopLoop.
    sound->FX_Stop();
    EXPECT_EQ(Effects().clip, nullptr);
    EXPECT_FALSE(Effects().loop);
    EXPECT_FALSE(Effects().IsPlaying());
    EXPECT_TRUE(Music().IsPlaying()) << "the music is another source";
}

TEST_F(SoundManagerTest, StopLoopFadesOverTwoSecondsWhileOneShotsResetTheVolume) {
    Open();
    sound->FX_PlayLoop(Clip("Engine"));
    // The argument is the wait before the fade; with 0 the first frame already fades.
    sound->FX_StopLoop(0.0f);
    std::vector<float> volumes;
    // Each frame takes 0.5 s of the 2 s fade, a drop of 0.25. The one-shot before frame 3 sets the
    // volume to 1, yet that frame ends at 0.25, so the fade works from its own start and elapsed
    // time, not from the source's current volume.
    for (int frame = 1; frame <= 4; ++frame) {
        if (frame == 3) {
            sound->FX_PlayOneShot(Clip("Click"));
            EXPECT_EQ(Effects().volume, 1.0f);
            EXPECT_EQ(Heard(SoundEventKind::OneShot, "SoundManager/Sound").back().volume, 1.0f);
        }
        engine.Step(0.5f);
        volumes.push_back(Effects().volume);
    }
    EXPECT_THAT(volumes, testing::ElementsAre(0.75f, 0.5f, 0.25f, 0.0f)) << "the fade keeps its own start";
    EXPECT_EQ(Effects().clip, Clip("Engine")) << "cleared only once the 2 s are over";
    // The fourth frame brings the volume to 0 with the clip still set; it takes a fifth to stop
    // the source and clear it.
    engine.Step(0.5f);
    EXPECT_EQ(Effects().clip, nullptr);
    EXPECT_FALSE(Effects().loop);
    EXPECT_FALSE(Effects().IsPlaying());
    auto stops = Heard(SoundEventKind::Stop, "SoundManager/Sound");
    ASSERT_FALSE(stops.empty());
    // The stop is logged with the clip's name, although the source has no clip any more.
    EXPECT_EQ(stops.back().clip, "Engine");
}

TEST_F(SoundManagerTest, StopLoopWaitsAndFadesInGameTime) {
    Open();
    sound->FX_PlayLoop(Clip("Engine"));
    sound->FX_StopLoop(1.0f);
    engine.time.timeScale = 0.0f;
    // 2.5 real seconds pass, more than the 1 s wait, but none of it counts as game time.
    Frames(5, 0.5f);
    EXPECT_EQ(Effects().volume, 1.0f) << "frozen at time scale 0";
    engine.time.timeScale = 1.0f;
    engine.Step(0.5f);
    EXPECT_EQ(Effects().volume, 1.0f);
    // This frame completes the 1 s wait and also makes the first fade step: 1 - 0.5 / 2 = 0.75.
    engine.Step(0.5f);
    EXPECT_FLOAT_EQ(Effects().volume, 0.75f);
    engine.time.timeScale = 0.0f;
    Frames(5, 0.5f);
    EXPECT_FLOAT_EQ(Effects().volume, 0.75f) << "the fade stands still too";
    engine.time.timeScale = 0.5f;
    // At half speed the 0.5 s frame counts as 0.25 s, so the volume drops by 0.25 / 2 = 0.125.
    engine.Step(0.5f);
    EXPECT_FLOAT_EQ(Effects().volume, 0.625f) << "and goes at the game's pace";
}

TEST_F(SoundManagerTest, WhileDisabledTheSettingsEventsLeaveItAlone) {
    SavedData::SetVolume(0.8f);
    Open();
    // The events carry a null sender, so whatever the manager applies has to come from SavedData
    // and not from a panel.
    const auto raiseAll = [] {
        game::SettingsManager::OnVolumeUpdated.Invoke(nullptr);
        game::SettingsManager::OnMusicStateUpdated.Invoke(nullptr);
        game::SettingsManager::OnSoundStateUpdated.Invoke(nullptr);
    };
    sound->SetEnabled(false);
    SavedData::SetVolume(0.3f);
    SavedData::SetMusic(false);
    SavedData::SetSound(false);
    raiseAll();
    EXPECT_FLOAT_EQ(Music().volume, 0.8f);
    EXPECT_FALSE(Music().mute);
    EXPECT_FALSE(Effects().mute);

    // The events are raised again after enabling, so the checks below show that the manager
    // listens once more.
    sound->SetEnabled(true);
    raiseAll();
    EXPECT_FLOAT_EQ(Music().volume, 0.3f);
    EXPECT_TRUE(Music().mute);
    EXPECT_TRUE(Effects().mute);
}

TEST_F(SoundManagerTest, FirstSoundManagerStaysAndTheMusicDoesNotRestart) {
    Open();
    // A Ref can be tested after the reload to see whether the first object still exists, which a
    // raw pointer could not tell.
    hr::Ref<hr::GameObject> first(&sound->GetGameObject());
    // Lets about 2 s of music play, so a restart would show as a shorter playback time after the
    // single 0.5 s frame below.
    Frames(4, 0.5f);
    const double playedFor = Music().PlaybackTime();
    ASSERT_GT(playedFor, 0.0);

    Load("Sound");  // the scene's own sound manager wakes again
    EXPECT_EQ(SoundManager::Instance().Get(), sound);
    engine.Step(0.5f);
    EXPECT_TRUE(first);
    EXPECT_EQ(engine.FindObjectsOfType<SoundManager>().size(), 1u) << "the newcomer destroyed its object";
    EXPECT_EQ(Heard(SoundEventKind::Play, "SoundManager/Music").size(), 1u) << "no restart";
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_GT(Music().PlaybackTime(), playedFor);
}

}  // namespace
