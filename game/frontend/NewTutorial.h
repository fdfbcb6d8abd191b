// NewTutorial: reveals a tutorial in timed sequences. Each entry first shows its game buttons one by
// one, then its tutorial buttons (the last two together); OK hides the entry's tutorial buttons and
// reveals the next entry, stepping over one marked `skip`.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace game {

struct TutorialWatch {
    std::vector<hr::Ref<hr::GameObject>> TutorialBtns;
    std::vector<hr::Ref<hr::GameObject>> GameBtns;
    bool skip = false;  // OK moving onto this entry moves one entry further
};

struct TutorialNumber {
    TutorialWatch TW;
};

class NewTutorial : public hr::Component {
public:
    std::vector<TutorialNumber> TN;
    std::vector<hr::Ref<hr::GameObject>> Disables;          // hidden at start
    std::vector<hr::Ref<hr::GameObject>> RightLeftButtons;  // the first two lose their images at start
    hr::Ref<hr::GameObject> OkButton;

    int counter = 0;  // the entry being revealed (run time)

    // The OK button.
    void OkIfNext();

    void Start() override;
    void DumpRuntime(nlohmann::json& out) const override;

private:
    hr::Task Reveal(int entry);
    void RestartReveal();

    hr::RoutineHandle reveal_;
};

}  // namespace game
