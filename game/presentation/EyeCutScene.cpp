/*
 * Closes two eyelid images, shows a line of text over them and opens them again. Update moves the
 * lids and the ShowText coroutine does the timing; they hand over through two flags, fillUp for
 * closing and FillDown for opening. Start raises fillUp, ShowText lowers it and later raises
 * FillDown, and Update deactivates the object once the lids are open.
 */
#include "game/presentation/EyeCutScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"

namespace game {
namespace {

const hr::TypeRegistration<EyeCutScene> kEyeCutScene("EyeCutScene", [](hr::TypeBuilder<EyeCutScene>& t) {
    t.Field("Fill_Images", &EyeCutScene::Fill_Images);
    t.Field("SceneText", &EyeCutScene::SceneText);
    t.Field("TextTime", &EyeCutScene::TextTime);
    t.Field("Statement", &EyeCutScene::Statement);
    t.Field("textShow", &EyeCutScene::textShow);
    t.Field("fillUp", &EyeCutScene::fillUp);
    t.Field("FillDown", &EyeCutScene::FillDown);
});

constexpr float kLidRate = 0.6f;  // fill per second of game time

void SetTextShown(const hr::Ref<hr::Text>& text, bool shown) {
    if (hr::Text* t = text.Get()) t->GetGameObject().SetActive(shown);
}

}  // namespace

void EyeCutScene::Start() {
    SetTextShown(SceneText, false);
    fillUp = true;
    if (Fill_Images.empty() || !Fill_Images.front())
        hr::Log::Errorf("{}: EyeCutScene has no eyelid images to fill", GetGameObject().Path());
    for (const hr::Ref<hr::Image>& lid : Fill_Images)
        if (hr::Image* image = lid.Get()) image->SetFillAmount(0.0f);
}

// Needs a valid first image, which Update checks before calling. Later empty entries are skipped.
float EyeCutScene::MoveLids(float delta) {
    for (const hr::Ref<hr::Image>& lid : Fill_Images)
        if (hr::Image* image = lid.Get()) image->SetFillAmount(image->FillAmount() + delta);
    return Fill_Images.front()->FillAmount();
}

void EyeCutScene::Update() {
    hr::Image* first = Fill_Images.empty() ? nullptr : Fill_Images.front().Get();
    if (!first) return;
    // A frame of 1/60 s adds 0.01, so a full close takes about 100 frames.
    const float step = GetEngine().time.deltaTime * kLidRate;
    // Starts the text only on the frame when the first lid reaches 1; on the next frame the fill
    // is no longer below 1, so it cannot start twice.
    if (fillUp && first->FillAmount() < 1.0f && MoveLids(step) >= 1.0f) StartCoroutine(ShowText(), "EyeText");
    if (FillDown && first->FillAmount() > 0.0f && MoveLids(-step) <= 0.0f) {
        FillDown = false;
        GetGameObject().SetActive(false);
    }
}

// With a TextTime of 3, the text shows from 1 s to 4 s after the lids shut, and they begin to open
// at 5 s.
hr::Task EyeCutScene::ShowText() {
    fillUp = false;
    co_await hr::WaitSeconds(1);
    if (hr::Text* text = SceneText.Get()) {
        text->GetGameObject().SetActive(true);
        text->SetText(Statement);
    }
    co_await hr::WaitSeconds(TextTime);
    SetTextShown(SceneText, false);
    co_await hr::WaitSeconds(1);
    FillDown = true;
    // The controls return as the lids begin to open, not when they are fully open.
    if (GameManager* gm = GameManager::Instance().Get()) gm->CharacterControlsOn();
}

}  // namespace game
