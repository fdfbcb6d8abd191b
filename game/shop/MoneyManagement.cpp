/*
 * Keeps a running balance in totalMoney and mirrors it to a text and to the store. Start loads the
 * balance; ChangeMoney and SetMoney both add to it, redraw and save, differing only in the key
 * they write. Additions go through one clamping helper, so the balance cannot wrap around. The E
 * key works on the stored number alone and bypasses totalMoney.
 */
#include "game/shop/MoneyManagement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/serial/Registry.h"
#include "game/frontend/FrontEndPieces.h"

namespace game {
namespace {

const hr::TypeRegistration<MoneyManagement> kMoneyManagement(
    "MoneyManagement", [](hr::TypeBuilder<MoneyManagement>& t) {
        t.Field("totalMoney", &MoneyManagement::totalMoney);
        t.Field("totalMoneyKey", &MoneyManagement::totalMoneyKey);
        t.Field("totalMoneyText", &MoneyManagement::totalMoneyText);
        t.Field("audioSource", &MoneyManagement::audioSource);
        t.Field("buyClip", &MoneyManagement::buyClip);
        t.Field("errorClip", &MoneyManagement::errorClip);
        t.Operation("ChangeMoney", &MoneyManagement::ChangeMoney);
        t.Operation("SetMoney", &MoneyManagement::SetMoney);
        t.Operation("UpdateDisplay", &MoneyManagement::UpdateDisplay);
        t.Operation("PlayAudio", &MoneyManagement::PlayAudio);
    });

constexpr const char* kReader = "MoneyManagement";  // names the reader of a saved value of the wrong kind
constexpr int kPlainUpTo = 50;                      // balances up to this show without grouping
constexpr int kCheatAmount = 1000000;               // what the E key adds to the saved balance

// Money stays within the 32-bit range however much is added.
int Add(int money, int value) {
    // The sum is made in 64 bits, since overflow of a signed int is undefined. For example,
    // 2,147,483,000 plus 1,000,000 exceeds the int maximum and becomes 2,147,483,647.
    const std::int64_t sum = static_cast<std::int64_t>(money) + value;
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

std::string MoneyManagement::Shown(int money) {
    std::string digits = std::to_string(money);
    // Negative balances leave here as well, so the grouping loop below never has to count a minus
    // sign as a digit.
    if (money <= kPlainUpTo) return digits;
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three. For 2500000 that is at i
        // = 1 (six left) and i = 4 (three left), giving "2,500,000"; the i > 0 test stops 999 from
        // starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

void MoneyManagement::Start() {
    // Replaces whatever source was set through the registered field.
    audioSource = GetComponent<hr::AudioSource>();
    // With no usable saved number the balance starts at 0.
    totalMoney = SavedInt(kMoneyKey, kReader).value_or(0);
    UpdateDisplay();
}

void MoneyManagement::UpdateDisplay() {
    if (hr::Text* text = totalMoneyText.Get()) text->SetText(Shown(totalMoney));
}

void MoneyManagement::SetMoney(int value) {
    // The value is added, not assigned, so a negative one takes money away.
    totalMoney = Add(totalMoney, value);
    UpdateDisplay();
    Save(kMoneyKey);
}

void MoneyManagement::ChangeMoney(int value) {
    totalMoney = Add(totalMoney, value);
    UpdateDisplay();
    // Checked after the balance has changed and been shown, so without a key the change still
    // holds for this session and only the save is skipped.
    if (totalMoneyKey.empty()) {
        hr::Log::Errorf("{}: MoneyManagement has no totalMoneyKey to save the balance under",
                        GetGameObject().Path());
        return;
    }
    Save(totalMoneyKey);
}

void MoneyManagement::Save(const std::string& key) {
    // A refusal is logged but not undone: totalMoney and the text keep the new amount.
    if (!GetEngine().Store().SetInt(key, totalMoney))
        hr::Log::Errorf("{}: the store refused the garage's money {} under \"{}\"", GetGameObject().Path(),
                        totalMoney, key);
}

void MoneyManagement::PlayAudio(int id) {
    if (hr::AudioSource* source = audioSource.Get()) source->PlayOneShot(id == 0 ? buyClip : errorClip);
}

void MoneyManagement::Update() {
    // An empty key turns the top-up off altogether.
    if (!hr::Input::GetKeyDown(hr::KeyCode::E) || totalMoneyKey.empty()) return;
    // A tester's top-up: the saved balance grows, the one on show does not.
    const int saved = SavedInt(totalMoneyKey, kReader).value_or(0);
    // Starts from the stored number rather than totalMoney, so repeated presses add up: 500
    // becomes 1,000,500 and then 2,000,500.
    if (!GetEngine().Store().SetInt(totalMoneyKey, Add(saved, kCheatAmount)))
        hr::Log::Errorf("{}: the store refused the top-up under \"{}\"", GetGameObject().Path(),
                        totalMoneyKey);
}

}  // namespace game
