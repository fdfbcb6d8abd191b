// What the game would make heard. Audio sources report every change of their sound — a clip starts, a
// one-shot, a stop, a pause, a volume or mute change — as a SoundEvent to the audio system's backend.
// RecordingAudioBackend keeps them (tests, dumps, headless runs); a device backend plays them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace hr {

enum class SoundEventKind { Play, OneShot, Stop, Pause, UnPause, Volume, Mute };
// "play", "oneShot", "stop", "pause", "unPause", "volume", "mute".
const char* ToString(SoundEventKind kind);

struct SoundEvent {
    std::uint64_t frame = 0;     // engine frame count when it happened
    double time = 0.0;           // game time
    double realtime = 0.0;       // real time
    std::uint64_t sourceId = 0;  // the same for every event of one source (a device voice key)
    std::string source;          // the source's object path
    SoundEventKind kind = SoundEventKind::Play;
    std::string clip;     // the clip started or playing; empty when none
    float volume = 1.0f;  // level heard: the source's volume, times the scale for a one-shot
    bool muted = false;
    bool loop = false;
    float pitch = 1.0f;
};

nlohmann::json ToJson(const SoundEvent& event);

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Submit(const SoundEvent& event) = 0;
};

class RecordingAudioBackend : public AudioBackend {
public:
    void Submit(const SoundEvent& event) override { events_.push_back(event); }
    const std::vector<SoundEvent>& Events() const { return events_; }
    void Clear() { events_.clear(); }

private:
    std::vector<SoundEvent> events_;
};

}  // namespace hr
