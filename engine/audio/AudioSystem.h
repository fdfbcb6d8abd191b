// AudioSystem: the engine's audio service. It owns the backend that hears what sources play (a
// recording one unless another is installed) and advances every sounding source once per frame by the
// frame's real duration, so audio carries on at time scale 0. At the same point (after LateUpdate) it
// reports volume and mute changes of sounding sources, and stops a source whose clip was replaced or
// cleared while it played.
#pragma once

#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"

namespace hr {

class AudioSource;

class AudioSystem : public EngineModule {
public:
    AudioSystem();
    // The engine's audio, created on first use.
    static AudioSystem& Of(Engine& engine);

    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& Backend() const { return *backend_; }
    // Everything heard so far, oldest first; empty when the backend does not record.
    const std::vector<SoundEvent>& Events() const;

    ModuleRank Rank() const override { return ModuleRank::Audio; }
    void LateFrame(Engine& engine) override;
    // "sounds": the recorded events.
    void Dump(nlohmann::json& out) const override;

private:
    friend class AudioSource;
    void Track(AudioSource& source);
    void Report(AudioSource& source, SoundEventKind kind, const std::string& clip, float volume, bool loop);

    std::unique_ptr<AudioBackend> backend_;
    std::vector<Ref<AudioSource>> sounding_;
};

}  // namespace hr
