/*
 * Keeps weak references to the sounding sources and passes what they do to one backend. Sources
 * enter through Track, are checked and advanced in LateFrame, and drop out there once silent or
 * destroyed. Report turns their state into events, which Events and Dump read back.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace hr {

AudioSystem::AudioSystem() : backend_(std::make_unique<RecordingAudioBackend>()) {}

AudioSystem& AudioSystem::Of(Engine& engine) {
    if (auto* audio = engine.Module<AudioSystem>()) return *audio;
    return engine.AddModule<AudioSystem>();
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // Null is ignored, so backend_ can be dereferenced unchecked; events held by a replaced
    // recorder go with it.
    if (backend) backend_ = std::move(backend);
}

const std::vector<SoundEvent>& AudioSystem::Events() const {
    // Static, so the returned reference stays valid without a recorder.
    static const std::vector<SoundEvent> kNone;
    auto* recording = dynamic_cast<const RecordingAudioBackend*>(backend_.get());
    return recording ? recording->Events() : kNone;
}

void AudioSystem::Track(AudioSource& source) {
    // A second entry would advance the source twice a frame.
    for (const auto& ref : sounding_)
        if (ref.Get() == &source) return;
    sounding_.emplace_back(&source);
}

void AudioSystem::Report(AudioSource& source, SoundEventKind kind, const std::string& clip, float volume,
                         bool loop) {
    const Time& time = source.GetEngine().time;
    // Remembers the source's own volume, not the `volume` argument, which can differ.
    source.reportedVolume_ = source.Volume();
    source.reportedMute_ = source.mute;
    backend_->Submit(SoundEvent{time.frameCount, time.time, time.realtime, source.Serial(),
                                source.GetGameObject().Path(), kind, clip, volume, source.mute, loop,
                                source.pitch});
}

void AudioSystem::LateFrame(Engine& engine) {
    double seconds = engine.time.unscaledDeltaTime;
    // Walks a copy, so a source tracked meanwhile cannot invalidate the loop.
    for (const auto& ref : std::vector<Ref<AudioSource>>(sounding_)) {
        AudioSource* source = ref.Get();
        if (!source) continue;
        source->CheckChanges();
        source->Advance(seconds);
    }
    std::erase_if(sounding_, [](const Ref<AudioSource>& ref) {
        const AudioSource* s = ref.Get();
        return !s || !s->Sounding();
    });
}

void AudioSystem::Dump(nlohmann::json& out) const {
    nlohmann::json sounds = nlohmann::json::array();
    for (const SoundEvent& e : Events())
        sounds.push_back(ToJson(e));
    out["sounds"] = std::move(sounds);
}

}  // namespace hr
