// DemoDate: shows the device's local date ("2027-01-01, day 1") and keeps it current, so a run's
// --date and the script's `date` command show on screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace demo {

class DemoDate : public hr::Component {
public:
    hr::Ref<hr::Text> label;

    void Update() override;
};

}  // namespace demo
