// MoneyManagement: the garage's own money, apart from the game's coins. It holds the balance, shows it
// (grouped in thousands above 50) and keeps it saved under "GameScore"; it also plays the garage's
// buy and error sounds.
#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace game {

class MoneyManagement : public hr::Component {
public:
    int totalMoney = 0;         // the balance shown; read from "GameScore" when the component starts
    std::string totalMoneyKey;  // the saved key ChangeMoney and the E key write
    hr::Ref<hr::Text> totalMoneyText;
    hr::Ref<hr::AudioSource> audioSource;  // the one on this object, taken when the component starts
    const hr::AudioClip* buyClip = nullptr;
    const hr::AudioClip* errorClip = nullptr;

    int GetMoney() const { return totalMoney; }
    // Adds `value`, shows it and saves the balance under `totalMoneyKey`.
    void ChangeMoney(int value);
    // Adds `value`, shows it and saves the balance under "GameScore".
    void SetMoney(int value);
    void UpdateDisplay();
    // 0: the buy sound, anything else: the error sound.
    void PlayAudio(int id);

    void Start() override;
    void Update() override;

    // The balance as shown: above 50 with its thousands grouped by commas ("2,500,000"), else plain.
    static std::string Shown(int money);
    static constexpr const char* kMoneyKey = "GameScore";

private:
    // Writes the balance under `key`; a refusal is reported.
    void Save(const std::string& key);
};

}  // namespace game
