/*
 * Shows a picture on a sign that several signals can share, with a coroutine for the timing and
 * Update for the facing. Each activation starts ShowSignal, which puts its sprite on the sign,
 * waits, and then compares the sprite on show with its own. No owner is stored: the sprite is the
 * only mark of who holds the sign, so two signals with the same picture cannot be told apart.
 */
#include "game/activities/AssignSignal.h"

#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "engine/ui/Image.h"
#include "game/level/GameManager.h"

namespace game {
namespace {

const hr::TypeRegistration<AssignSignal> kAssignSignal("AssignSignal", [](hr::TypeBuilder<AssignSignal>& t) {
    t.Field("img", &AssignSignal::img);
    t.Field("SignalCanv", &AssignSignal::SignalCanv);
});

hr::Image* PictureOf(const hr::Ref<hr::GameObject>& sign) {
    hr::GameObject* canvas = sign.Get();
    hr::GameObject* first = canvas ? canvas->Child(0) : nullptr;
    return first ? first->GetComponent<hr::Image>() : nullptr;
}

}  // namespace

void AssignSignal::OnEnable() {
    StartCoroutine(ShowSignal(), "ShowSignal");
}

hr::Task AssignSignal::ShowSignal() {
    co_await hr::WaitSeconds(0.1);
    hr::Image* picture = PictureOf(SignalCanv);
    if (!picture) {
        hr::Log::Errorf("{}: the sign (SignalCanv) is missing or its first child has no Image",
                        GetGameObject().Path());
        co_return;
    }
    SignalCanv->SetActive(true);
    picture->sprite = img;
    // With different pictures enabled at 0 s and 1 s, the first signal looks at 2.1 s, finds the
    // second's picture and stops; the second clears the sign at 3.1 s.
    co_await hr::WaitSeconds(2.0);
    // Another signal that took the sign over meanwhile keeps it.
    if (hr::Image* shown = PictureOf(SignalCanv); shown && shown->sprite != img) co_return;
    SignalCanv->SetActive(false);
    GetGameObject().SetActive(false);
}

void AssignSignal::Update() {
    hr::GameObject* sign = SignalCanv.Get();
    GameManager* gm = GameManager::Instance().Get();
    hr::GameObject* camera = gm ? gm->mainCamera.Get() : nullptr;
    if (sign && camera) sign->GetTransform().LookAt(camera->GetTransform().Position());
}

}  // namespace game
