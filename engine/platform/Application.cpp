#include "engine/platform/Application.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace hr {

Application& Application::Of(Engine& engine) {
    if (auto* app = engine.Module<Application>()) return *app;
    return engine.AddModule<Application>();
}

void Application::Quit() {
    if (Engine* engine = Engine::Current()) Of(*engine).RequestQuit();
}

void Application::OpenURL(std::string_view url) {
    if (Engine* engine = Engine::Current()) Of(*engine).RecordURL(std::string(url));
}

std::string Application::Platform() {
    Engine* engine = Engine::Current();
    return engine ? Of(*engine).PlatformName() : std::string("headless");
}

void Application::RequestQuit() {
    if (!quitRequested_) Log::Info("application: quit requested");
    quitRequested_ = true;
}

void Application::RecordURL(std::string url) {
    Log::Infof("application: open URL {} (recorded, not opened)", url);
    urls_.push_back(std::move(url));
}

void Application::Dump(nlohmann::json& out) const {
    out["application"] = {{"platform", platform_}, {"quitRequested", quitRequested_}, {"openedURLs", urls_}};
}

}  // namespace hr
