// EyeCutScene: the waking-up eyelids. Two images, the upper and the lower lid, close together at 0.6
// of the screen a second (1 / 0.6 s for a full close); with the eyes shut a line of text shows for
// `TextTime`, then the lids open at the same rate, the joystick comes back and the object hides.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class EyeCutScene : public hr::Component {
public:
    std::vector<hr::Ref<hr::Image>> Fill_Images;  // the upper and the lower lid, filled 0..1
    hr::Ref<hr::Text> SceneText;
    float TextTime = 0.0f;  // seconds the text shows
    std::string Statement;  // the text shown with the eyes shut
    bool textShow = false;  // not read
    bool fillUp = false;    // closing
    bool FillDown = false;  // opening

    void Start() override;
    void Update() override;

private:
    hr::Task ShowText();
    // Adds `delta` to both lids' fill; the first lid's fill after it.
    float MoveLids(float delta);
};

}  // namespace game
