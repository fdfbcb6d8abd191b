// DogWalk: the dog's walk round its places. Each time the dog's marker (tagged "DogWalk") comes into
// this volume the dog stops (idle), is given the next walk place (after the last, the first again) and
// runs off to it 2 s later.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace game {

class DogWalk : public hr::Component {
public:
    hr::Ref<hr::GameObject> Dog;  // with a legacy animation and a walker
    std::vector<hr::Ref<hr::GameObject>> WalkPlaces;
    std::string idle;  // clip names
    std::string run;
    int i = 0;  // the walk place the dog is heading for

    void OnTriggerEnter(hr::Collider& other) override;

private:
    hr::Task RunOff();
    void CrossFade(const std::string& clip);
};

}  // namespace game
