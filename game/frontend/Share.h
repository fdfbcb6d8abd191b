// Share: the share button. Offers a text about the game, a link to its store page, to the phone's
// share sheet through the platform layer, two frames' ends after the tap.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Task.h"

namespace game {

class Share : public hr::Component {
public:
    std::string subject = "share";
    std::string body;  // the shared text; by default the app's store page link

    Share();

    // The share button.
    void andriosTxtsharing();

private:
    hr::Task ShareText();
};

}  // namespace game
