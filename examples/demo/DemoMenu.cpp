/*
 * Gives scene buttons three operations, each handed straight on to the engine or the application.
 * The component keeps no state, so the calls can come in any order.
 */
#include "examples/demo/DemoMenu.h"

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/serial/Registry.h"

namespace demo {
namespace {

const hr::TypeRegistration<DemoMenu> kDemoMenu("DemoMenu", [](auto& t) {
    t.Operation("LoadScene", &DemoMenu::LoadScene);
    t.Operation("OpenURL", &DemoMenu::OpenURL);
    t.Operation("Quit", &DemoMenu::Quit);
});

}  // namespace

void DemoMenu::LoadScene(std::string scene) {
    GetEngine().LoadScene(scene);
}

void DemoMenu::OpenURL(std::string url) {
    hr::Application::OpenURL(url);
}

void DemoMenu::Quit() {
    hr::Application::Quit();
}

}  // namespace demo
