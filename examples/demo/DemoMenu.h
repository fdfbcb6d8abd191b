// DemoMenu: the demo's application buttons — reload a scene, open a link, quit. Links are only
// recorded by headless runs (see hr::Application).
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace demo {

class DemoMenu : public hr::Component {
public:
    void LoadScene(std::string scene);
    void OpenURL(std::string url);
    void Quit();
};

}  // namespace demo
