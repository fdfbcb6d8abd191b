/*
 * Turns sound events and their kinds into the text and JSON forms used for output.
 */
#include "engine/audio/AudioBackend.h"

#include <nlohmann/json.hpp>

namespace hr {

const char* ToString(SoundEventKind kind) {
    switch (kind) {
        case SoundEventKind::Play:
            return "play";
        case SoundEventKind::OneShot:
            return "oneShot";
        case SoundEventKind::Stop:
            return "stop";
        case SoundEventKind::Pause:
            return "pause";
        case SoundEventKind::UnPause:
            return "unPause";
        case SoundEventKind::Volume:
            return "volume";
        case SoundEventKind::Mute:
            return "mute";
    }
    // Reached just by a value outside the enum, as each named kind returns above.
    return "?";
}

// Writes the kind as its word rather than its number. `sourceId` is left out, so events in the
// JSON are told apart by the source's path.
nlohmann::json ToJson(const SoundEvent& e) {
    return {{"frame", e.frame},         {"time", e.time},  {"realtime", e.realtime}, {"source", e.source},
            {"kind", ToString(e.kind)}, {"clip", e.clip},  {"volume", e.volume},     {"muted", e.muted},
            {"loop", e.loop},           {"pitch", e.pitch}};
}

}  // namespace hr
