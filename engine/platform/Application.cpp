/*
 * Static calls find the current engine, fetch or create its Application module and pass the
 * request to an instance method, which keeps it for the dump. With no current engine, Quit,
 * OpenURL and Share do nothing, while the platform and store queries return built-in defaults.
 * Nothing here stops the run, opens a link or sends a text.
 */
#include "engine/platform/Application.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace hr {

// Queries come through here too, so even asking for the platform adds the module.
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

void Application::Share(std::string_view subject, std::string_view text, std::string_view chooserTitle) {
    if (Engine* engine = Engine::Current())
        Of(*engine).RecordShare({std::string(subject), std::string(text), std::string(chooserTitle)});
}

std::string Application::StoreIdentifier() {
    Engine* engine = Engine::Current();
    return engine ? Of(*engine).Identifier() : std::string(kDefaultStoreIdentifier);
}

std::string Application::StorePageURL() {
    return "https://play.google.com/store/apps/details?id=" + StoreIdentifier();
}

std::string Application::Platform() {
    Engine* engine = Engine::Current();
    return engine ? Of(*engine).PlatformName() : std::string("headless");
}

// Repeated requests are harmless: only the first is logged, and the flag stays set.
void Application::RequestQuit() {
    if (!quitRequested_) Log::Info("application: quit requested");
    quitRequested_ = true;
}

// Logged before the move, which leaves the string's contents unspecified.
void Application::RecordURL(std::string url) {
    Log::Infof("application: open URL {} (recorded, not opened)", url);
    urls_.push_back(std::move(url));
}

void Application::RecordShare(SharedText shared) {
    Log::Infof("application: share \"{}\" via \"{}\": {} (recorded, not sent)", shared.subject,
               shared.chooserTitle, shared.text);
    shares_.push_back(std::move(shared));
}

// URLs and shares appear in request order, repeats included.
void Application::Dump(nlohmann::json& out) const {
    nlohmann::json shares = nlohmann::json::array();
    for (const SharedText& s : shares_)
        shares.push_back({{"subject", s.subject}, {"text", s.text}, {"chooserTitle", s.chooserTitle}});
    out["application"] = {{"platform", platform_},
                          {"storeIdentifier", storeIdentifier_},
                          {"quitRequested", quitRequested_},
                          {"openedURLs", urls_},
                          {"shares", shares}};
}

}  // namespace hr
