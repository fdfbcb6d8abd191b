// The application's own controls as the game sees them: quit, opening URLs, which platform it runs on.
// An engine module reached through static calls on the current engine, so each run (and each test
// engine) has its own. A quit request ends the run at the end of the frame; URLs are recorded, never
// opened.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Engine.h"

namespace hr {

class Application : public EngineModule {
public:
    // The engine's application module, created on first use.
    static Application& Of(Engine& engine);

    // Asks the run to end cleanly once the current frame is over (between frames: before the next).
    static void Quit();
    // Records the request; headless runs never open it, so a URL taken from content runs nothing.
    static void OpenURL(std::string_view url);
    // "headless" unless the program says otherwise ("desktop" for the window).
    static std::string Platform();

    bool QuitRequested() const { return quitRequested_; }
    void RequestQuit();
    void RecordURL(std::string url);
    const std::vector<std::string>& OpenedURLs() const { return urls_; }
    const std::string& PlatformName() const { return platform_; }
    void SetPlatformName(std::string name) { platform_ = std::move(name); }

    // "application": {"platform", "quitRequested", "openedURLs"}.
    void Dump(nlohmann::json& out) const override;

private:
    bool quitRequested_ = false;
    std::vector<std::string> urls_;
    std::string platform_ = "headless";
};

}  // namespace hr
