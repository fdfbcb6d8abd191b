// The script's `ads` commands, which set up the advert simulator:
//   ads init CODE                                  the code the next initialisation reports (200 succeeds)
//   ads interstitial|rewarded|banner|open ready|none   whether adverts of the kind are ready and fill
//   ads outcome earn|close|fail                    how the next rewarded video ends
// The `ads` lines that lead a script are carried out before the scene loads, so the scene's advert
// service wakes to them (it initialises as it wakes, with the code set here).
#include <charconv>

#include "apps/runner/ScriptRunner.h"
#include "engine/platform/AdsSimulator.h"

namespace hr {
namespace {

bool CommandAds(ScriptCall& call, std::string& error) {
    const auto& args = call.args;
    if (args.size() != 2) {
        error =
            "usage: ads init CODE | ads interstitial|rewarded|banner|open ready|none | ads outcome "
            "earn|close|fail";
        return false;
    }
    AdsSimulator& ads = AdsSimulator::Of(call.runner.GetEngine());
    const std::string& what = args[0].text;
    const std::string& value = args[1].text;
    if (what == "init") {
        int code = 0;
        auto r = std::from_chars(value.data(), value.data() + value.size(), code);
        if (value.empty() || r.ec != std::errc() || r.ptr != value.data() + value.size()) {
            error = "expected a whole number for the initialisation code, not '" + value + "'";
            return false;
        }
        ads.SetInitCode(code);
        return true;
    }
    if (what == "outcome") {
        std::optional<RewardedOutcome> outcome = ParseRewardedOutcome(value);
        if (!outcome) {
            error = "expected earn, close or fail, not '" + value + "'";
            return false;
        }
        ads.SetNextRewardedOutcome(*outcome);
        return true;
    }
    std::optional<AdKind> kind = ParseAdKind(what);
    if (!kind) {
        error = "expected init, outcome, interstitial, rewarded, banner or open, not '" + what + "'";
        return false;
    }
    if (value != "ready" && value != "none") {
        error = "expected ready or none, not '" + value + "'";
        return false;
    }
    ads.SetReady(*kind, value == "ready");
    return true;
}

// Leading `ads` lines run before the scene loads, so its advert service wakes to them (an init code).
const ScriptCommandRegistration kAds("ads", CommandAds, [](const std::vector<ScriptWord>&) { return true; });

}  // namespace
}  // namespace hr
