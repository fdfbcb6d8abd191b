// DemoCounter: counts taps into the store and shows the count — the demo scene's proof that buttons,
// scene-bound events and the durable store work. The count is read back from the store when it
// starts, so it survives a scene reload and a new run on the same store.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace demo {

class DemoCounter : public hr::Component {
public:
    std::string key = "DemoClicks";  // the store key holding the count
    hr::Ref<hr::Text> label;         // shows prefix + count
    std::string prefix = "Clicks: ";

    // One more tap on the stored count: written to the store at once, then shown. A tap the store
    // refuses, or one past the largest count, is logged and not counted.
    void Count();
    // Back to zero (in the store too; only shown once the store took it).
    void ResetCount();

    void Start() override;
    void DumpRuntime(nlohmann::json& out) const override;

private:
    void Show();
    int clicks_ = 0;  // the count last read from or written to the store
};

}  // namespace demo
