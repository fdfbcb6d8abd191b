// SuccessBanner: the cross-promotion banner of the win screen. Each win screen of a run shows the
// next of its sprites (the count is shared by every banner for the whole run); its button opens the
// phone store's details page of the app that sprite promotes.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"

namespace game {

class SuccessBanner : public hr::Component {
public:
    hr::Ref<hr::Image> BannerImage;
    std::vector<const hr::Sprite*> BannerSprites;
    std::vector<std::string> Bannerurl;  // store package ids, parallel to the sprites

    // The banner shown next; 0 at launch, kept across scenes for the run.
    static inline int BannerNo = 0;
    // Where the store's links say who sent the player.
    static constexpr const char* kReferrer = "utm_source=homeroom";

    // Opens the store's details page of the app on show. The link is always the store's own
    // "market://details" with the package id and the referrer as encoded query values.
    void BannerLink();

    void Start() override;

    // The store's app-details link for `packageId`, both query values percent-encoded.
    static std::string StoreDetailsLink(const std::string& packageId);
};

}  // namespace game
