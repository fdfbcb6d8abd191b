/*
 * Plays clips on an AudioSource and checks the sound events that AudioSystem records, since the
 * events tell what would be heard. Calls such as Play and Stop add their events directly, while
 * changes to volume and mute are picked up when a frame runs, and then only if something is
 * sounding. Playback runs on real time, scaled by pitch, so the tests step frames to reach the end
 * of a clip. One-shots sound beside the source's own clip and do not count as the source playing.
 */
#include <gtest/gtest.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace hr {
namespace {

class AudioTest : public testing::Test {
protected:
    void SetUp() override {
        Log::Reset();
        music = AssetDatabase::Of(engine).AddClip("Music", 1.0f);
        click = AssetDatabase::Of(engine).AddClip("Click", 0.25f);
        source = engine.CreateObject("Speaker")->AddComponent<AudioSource>();
        // The clip is given after the source has been added, so playOnAwake, which is on by
        // default, finds nothing to play and the event list starts empty.
        source->clip = music;
    }
    const std::vector<SoundEvent>& Events() { return AudioSystem::Of(engine).Events(); }
    // A step of 0.25 s is exact in binary, so sums of frames can be compared for equality.
    void Frames(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i)
            engine.Step(dt);
    }

    Engine engine;
    const AudioClip* music = nullptr;
    const AudioClip* click = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, PlayOneShotAndStopAreHeardWithVolumeAndMute) {
    source->volume = 0.5f;
    source->mute = true;
    source->loop = true;
    source->Play();
    source->PlayOneShot(click, 0.5f);
    EXPECT_EQ(source->clip, music) << "a one-shot leaves the clip alone";
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    source->Stop();  // nothing left to stop
    EXPECT_FALSE(source->IsPlaying());

    // Two sounds were running, yet one Stop event covers both, and the second Stop adds none.
    ASSERT_EQ(Events().size(), 3u);
    // These references point into the event vector, so they are read before the next sound is
    // recorded, which may move its elements.
    const SoundEvent& play = Events()[0];
    EXPECT_EQ(play.kind, SoundEventKind::Play);
    EXPECT_EQ(play.source, "Speaker");
    EXPECT_EQ(play.clip, "Music");
    EXPECT_EQ(play.volume, 0.5f);
    EXPECT_TRUE(play.muted);
    EXPECT_TRUE(play.loop);
    const SoundEvent& shot = Events()[1];
    EXPECT_EQ(shot.kind, SoundEventKind::OneShot);
    EXPECT_EQ(shot.clip, "Click");
    // The source's volume times the one-shot's own: 0.5 * 0.5 = 0.25.
    EXPECT_EQ(shot.volume, 0.25f);
    EXPECT_FALSE(shot.loop);
    EXPECT_EQ(Events()[2].kind, SoundEventKind::Stop);
    EXPECT_EQ(Events()[2].clip, "Music");

    source->PlayOneShot(click);
    EXPECT_FALSE(source->IsPlaying()) << "a one-shot is not the source playing";
    EXPECT_EQ(Events().back().volume, 0.5f);
}

TEST_F(AudioTest, VolumeAndMuteChangesAreRecordedWhileSounding) {
    source->loop = true;
    source->Play();
    Frames(1);
    // A plain field write records nothing by itself; the next frame notices the difference and
    // adds the event.
    source->volume = 0.2f;
    Frames(1);
    source->SetMute(true);
    // Two frames, but a single Mute event: a change is reported once, not for as long as it lasts.
    Frames(2);
    source->Stop();
    source->volume = 0.9f;  // silent: nothing to report
    Frames(1);
    source->PlayOneShot(click);
    source->mute = false;  // the one-shot is still heard this frame
    Frames(1);

    std::vector<SoundEventKind> kinds;
    for (const SoundEvent& e : Events())
        kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<SoundEventKind>{SoundEventKind::Play, SoundEventKind::Volume,
                                                  SoundEventKind::Mute, SoundEventKind::Stop,
                                                  SoundEventKind::OneShot, SoundEventKind::Mute}));
    EXPECT_EQ(Events()[1].volume, 0.2f);
    EXPECT_EQ(Events()[1].frame, 1u);
    EXPECT_TRUE(Events()[2].muted);
    // The change made in silence has no Volume event of its own; it shows in the volume of the
    // next sound.
    EXPECT_EQ(Events()[4].volume, 0.9f);
    EXPECT_FALSE(Events()[5].muted);
}

TEST_F(AudioTest, PlayingEndsAfterTheClipLengthInRealTimeUnlessLooping) {
    struct Case {
        const char* what;
        bool loop;
        float pitch;
        float timeScale;
        int framesPlaying;  // of 0.25 s each, for the 1 s clip; -1: still playing after 10
    } cases[] = {
        {"plain", false, 1.0f, 1.0f, 3},
        {"frozen game time", false, 1.0f, 0.0f, 3},
        {"double pitch", false, 2.0f, 1.0f, 1},
        {"looping", true, 1.0f, 1.0f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        source->Stop();
        source->loop = c.loop;
        source->pitch = c.pitch;
        engine.time.timeScale = c.timeScale;
        source->Play();
        int playing = 0;
        // Counts the frames after which the source still plays. The 1 s clip ends within its
        // fourth frame, so 3 are counted; at double pitch it lasts 0.5 s, ends within the second,
        // and 1 is counted.
        for (int i = 0; i < 10 && source->IsPlaying(); ++i) {
            Frames(1);
            playing += source->IsPlaying();
        }
        EXPECT_EQ(playing, c.framesPlaying < 0 ? 10 : c.framesPlaying);
        if (c.loop) {
            EXPECT_DOUBLE_EQ(source->PlaybackTime(), 0.5);  // 2.5 s into a 1 s loop
        }
    }
    // Plain ran 4 frames, double pitch 2 and looping 10. The frozen case also ran 4, at a time
    // scale of 0, which add nothing.
    EXPECT_EQ(engine.time.time, (4 + 2 + 10) * 0.25) << "the frozen case ran no game time";
}

TEST_F(AudioTest, OneShotsAreHeardForTheirLengthAndStopWithTheSource) {
    source->PlayOneShot(click);
    Frames(1);  // the 0.25 s click is over
    source->volume = 0.5f;
    Frames(1);
    EXPECT_EQ(Events().size(), 1u) << "nothing sounds, so the change is not heard";
    source->PlayOneShot(click);
    source->Stop();
    EXPECT_EQ(Events().back().kind, SoundEventKind::Stop);
    EXPECT_EQ(Events().back().clip, "") << "only a one-shot was stopped";
}

TEST_F(AudioTest, DeactivationStopsAndPlayOnAwakePlaysAgain) {
    source->Play();
    // Deactivating records a Stop, and the Play refused while inactive records nothing. Activating
    // starts the clip again through playOnAwake; with that off, disabling still stops it but
    // enabling leaves it silent.
    source->GetGameObject().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(Log::Contains("Play on 'Speaker' ignored: the audio source is inactive or disabled"));
    source->GetGameObject().SetActive(true);  // playOnAwake is on by default
    EXPECT_TRUE(source->IsPlaying());
    source->playOnAwake = false;
    source->SetEnabled(false);
    source->SetEnabled(true);
    EXPECT_FALSE(source->IsPlaying());

    std::vector<SoundEventKind> kinds;
    for (const SoundEvent& e : Events())
        kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<SoundEventKind>{SoundEventKind::Play, SoundEventKind::Stop,
                                                  SoundEventKind::Play, SoundEventKind::Stop}));
}

TEST_F(AudioTest, ClearingTheClipWhilePlayingStopsIt) {
    source->loop = true;
    source->Play();
    Frames(1);
    // IsPlaying turns false at once, before a frame has run. The Stop event still names the clip
    // that was sounding, although the field is now null.
    source->clip = nullptr;
    source->loop = false;
    EXPECT_FALSE(source->IsPlaying());
    Frames(1);
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[1].kind, SoundEventKind::Stop);
    EXPECT_EQ(Events()[1].clip, "Music");
    source->Play();
    EXPECT_TRUE(Log::Contains("Play on 'Speaker' ignored: the audio source has no clip"));
}

TEST_F(AudioTest, PauseHoldsThePlaybackPosition) {
    source->Play();
    Frames(1);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    // Eight frames are 2 s, longer than the clip, so a position that kept moving would have ended
    // it. It resumes at 0.25: two frames reach 0.75 and the third reaches the end.
    Frames(8);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->PlaybackTime(), 0.25);
    Frames(2);
    EXPECT_TRUE(source->IsPlaying());
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, DumpWritesTheSoundsInOrder) {
    source->Play();
    source->PlayOneShot(click);
    nlohmann::json out;
    AudioSystem::Of(engine).Dump(out);
    ASSERT_EQ(out["sounds"].size(), 2u);
    EXPECT_EQ(out["sounds"][0]["kind"], "play");
    EXPECT_EQ(out["sounds"][0]["source"], "Speaker");
    EXPECT_EQ(out["sounds"][1]["kind"], "oneShot");
    EXPECT_EQ(out["sounds"][1]["clip"], "Click");
}

}  // namespace
}  // namespace hr
