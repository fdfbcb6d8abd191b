/*
 * Hides shop windows in answer to their buttons. Both purchases go through CloseItem, which hides
 * the item's own window and the two things shown around it, while the two video operations hide
 * only the not-enough-cash window. References that are unset are skipped.
 */
#include "game/activities/ATMCashProccess.h"

#include "engine/serial/Registry.h"
#include "game/level/GameManager.h"

namespace game {
namespace {

const hr::TypeRegistration<ATMCashProccess> kATMCashProccess(
    "ATMCashProccess", [](hr::TypeBuilder<ATMCashProccess>& t) {
        t.Field("GM", &ATMCashProccess::GM);
        t.Field("NotWnoughCash", &ATMCashProccess::NotWnoughCash);
        t.Field("EnglishBookBuy", &ATMCashProccess::EnglishBookBuy);
        t.Field("ScienceNotesBuy", &ATMCashProccess::ScienceNotesBuy);
        t.Field("PurchaseWindow", &ATMCashProccess::PurchaseWindow);
        t.Operation("BuyEnglishBook", &ATMCashProccess::BuyEnglishBook);
        t.Operation("BuyScienceNotes", &ATMCashProccess::BuyScienceNotes);
        t.Operation("WatchVideo", &ATMCashProccess::WatchVideo);
        t.Operation("NoVideo", &ATMCashProccess::NoVideo);
    });

void Hide(const hr::Ref<hr::GameObject>& object) {
    if (hr::GameObject* o = object.Get()) o->SetActive(false);
}

}  // namespace

// Replaces whatever GM the scene had set.
void ATMCashProccess::Start() {
    GM = GetEngine().FindObjectOfType<GameManager>();
}

void ATMCashProccess::CloseItem(const hr::Ref<hr::GameObject>& window) {
    Hide(window);
    // The popup canvas belongs to the level flow controller, so without one only the two windows
    // are hidden.
    if (GameManager* gm = GM.Get()) Hide(gm->PopupCanvas);
    Hide(PurchaseWindow);
}

void ATMCashProccess::BuyEnglishBook(int) {
    CloseItem(EnglishBookBuy);
}

void ATMCashProccess::BuyScienceNotes(int) {
    CloseItem(ScienceNotesBuy);
}

void ATMCashProccess::WatchVideo() {
    Hide(NotWnoughCash);
}

void ATMCashProccess::NoVideo() {
    Hide(NotWnoughCash);
}

}  // namespace game
