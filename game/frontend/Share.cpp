#include "game/frontend/Share.h"

#include "engine/platform/Application.h"
#include "engine/serial/Registry.h"

namespace game {
namespace {

const hr::TypeRegistration<Share> kShare("Share", [](auto& t) {
    t.Field("subject", &Share::subject);
    t.Field("body", &Share::body);
    t.Operation("andriosTxtsharing", &Share::andriosTxtsharing);
});

}  // namespace

Share::Share() : body(hr::Application::StorePageURL()) {}

void Share::andriosTxtsharing() {
    StartCoroutine(ShareText(), "Share.andriosTxtsharing");
}

hr::Task Share::ShareText() {
    co_await hr::EndOfFrame();
    co_await hr::EndOfFrame();
    // The share sheet's text is the body; the subject travels beside it.
    hr::Application::Share(subject, body, "Share Via");
}

}  // namespace game
