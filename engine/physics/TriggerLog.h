// TriggerLog: writes "<other> entered <volume>" to the log when a collider enters this object's
// trigger volume, so scenario scripts and bug reports can see where a character walked.
#pragma once

#include "engine/core/Component.h"

namespace hr {

class TriggerLog : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace hr
