/*
 * Picks a sprite when the banner starts and opens the matching store page when its button is
 * pressed. Start shows the sprite at the shared counter and then advances it, so BannerLink steps
 * back by one to find the id of the sprite on show. The link is built from that id and a fixed
 * referrer, both encoded.
 */
#include "game/presentation/SuccessBanner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/serial/Registry.h"

namespace game {
namespace {

const hr::TypeRegistration<SuccessBanner> kSuccessBanner(
    "SuccessBanner", [](hr::TypeBuilder<SuccessBanner>& t) {
        t.Field("BannerImage", &SuccessBanner::BannerImage);
        t.Field("BannerSprites", &SuccessBanner::BannerSprites);
        t.Field("Bannerurl", &SuccessBanner::Bannerurl);
        t.Operation("BannerLink", &SuccessBanner::BannerLink);
    });

// Query-value encoding: letters, digits and "-._~" stay, every other byte becomes %XX.
std::string EncodeQueryValue(const std::string& value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned so that bytes above 0x7F give an index of 0 to 15 in the shift below, not a
    // negative one.
    for (unsigned char c : value) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High four bits first, then the low four: a space, 0x20, becomes %20.
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

}  // namespace

std::string SuccessBanner::StoreDetailsLink(const std::string& packageId) {
    // The equals sign inside the referrer becomes %3D, which keeps the whole text one query value.
    return "market://details?id=" + EncodeQueryValue(packageId) + "&referrer=" + EncodeQueryValue(kReferrer);
}

void SuccessBanner::Start() {
    if (BannerSprites.empty()) {
        hr::Log::Errorf("{}: SuccessBanner has no sprites to show", GetGameObject().Path());
        return;
    }
    // Wraps after the last sprite: with 3 sprites the counter runs 0, 1, 2, and the 3 left behind
    // becomes 0 at the next start. It also covers a list shorter than the previous banner's.
    if (BannerNo < 0 || BannerNo >= static_cast<int>(BannerSprites.size())) BannerNo = 0;
    if (hr::Image* image = BannerImage.Get())
        image->sprite = BannerSprites[static_cast<std::size_t>(BannerNo)];
    ++BannerNo;
}

void SuccessBanner::BannerLink() {
    const int shown = BannerNo - 1;
    // Before a banner has been shown the counter is 0 and shown is -1; the id list may also be
    // shorter than the sprite list or hold an empty entry. Each case is logged and opens nothing.
    if (shown < 0 || shown >= static_cast<int>(Bannerurl.size()) ||
        Bannerurl[static_cast<std::size_t>(shown)].empty()) {
        hr::Log::Errorf("{}: SuccessBanner has no store id for banner {} ({} listed)", GetGameObject().Path(),
                        shown, Bannerurl.size());
        return;
    }
    hr::Application::OpenURL(StoreDetailsLink(Bannerurl[static_cast<std::size_t>(shown)]));
}

}  // namespace game
