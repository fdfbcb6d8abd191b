/*
 * Slides a chair sideways each frame until a timer sets stop. SlideChairBack enables the
 * component, Start arms the timer, and Update moves the chair in the meantime.
 */
#include "game/presentation/ChairBack.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"

namespace game {
namespace {

constexpr float kSlideSpeed = 1.0f;  // m/s

const hr::TypeRegistration<ChairBack> kChairBack("ChairBack", [](hr::TypeBuilder<ChairBack>& t) {
    t.Field("stop", &ChairBack::stop);
    t.Field("Lab", &ChairBack::Lab);
    t.Field("speed", &ChairBack::speed);
    t.Operation("ChairStop", &ChairBack::ChairStop);
});

}  // namespace

void ChairBack::Start() {
    // The delay is `speed` in seconds, not a rate: at 0.8 the chair travels about 0.8 m, because
    // kSlideSpeed is fixed at 1 m/s.
    Invoke([this] { ChairStop(); }, speed);
}

void ChairBack::Update() {
    if (stop) return;
    const float side = Lab ? 1.0f : -1.0f;
    GetTransform().Translate({side * kSlideSpeed * GetEngine().time.deltaTime, 0.0f, 0.0f});
}

void ChairBack::ChairStop() {
    stop = true;
}

void SlideChairBack(hr::GameObject& chair, const hr::GameObject& seater) {
    if (auto* slide = chair.GetComponent<ChairBack>())
        slide->SetEnabled(true);
    else
        hr::Log::Errorf("{}: the chair '{}' has no ChairBack", seater.Path(), chair.Path());
}

}  // namespace game
