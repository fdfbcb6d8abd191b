// The application's own controls as the game sees them: quit, opening URLs, the phone's share sheet,
// the app's store identifier and which platform it runs on. An engine module reached through static
// calls on the current engine, so each run (and each test engine) has its own. A quit request ends the
// run at the end of the frame; URLs and shares are recorded (log and dump), never opened or sent: the
// desktop window shows a shared text where the user can copy it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Engine.h"

namespace hr {

// One use of the share sheet: a text offered to the phone's sharing apps under a chooser title.
struct SharedText {
    std::string subject;
    std::string text;
    std::string chooserTitle;
};

class Application : public EngineModule {
public:
    // The engine's application module, created on first use.
    static Application& Of(Engine& engine);

    // Asks the run to end cleanly once the current frame is over (between frames: before the next).
    static void Quit();
    // Records the request; headless runs never open it, so a URL taken from content runs nothing.
    static void OpenURL(std::string_view url);
    // Offers `text` to the share sheet; recorded, and shown by the window.
    static void Share(std::string_view subject, std::string_view text, std::string_view chooserTitle);
    // "headless" unless the program says otherwise ("desktop" for the window).
    static std::string Platform();
    // The app's identifier in the phone's store, and the link to its store page.
    static std::string StoreIdentifier();
    static std::string StorePageURL();
    static constexpr const char* kDefaultStoreIdentifier = "com.homeroom.teacherlife";

    bool QuitRequested() const { return quitRequested_; }
    void RequestQuit();
    void RecordURL(std::string url);
    const std::vector<std::string>& OpenedURLs() const { return urls_; }
    void RecordShare(SharedText shared);
    const std::vector<SharedText>& Shares() const { return shares_; }
    const std::string& Identifier() const { return storeIdentifier_; }
    void SetIdentifier(std::string identifier) { storeIdentifier_ = std::move(identifier); }
    const std::string& PlatformName() const { return platform_; }
    void SetPlatformName(std::string name) { platform_ = std::move(name); }

    // "application": {"platform", "storeIdentifier", "quitRequested", "openedURLs",
    //                 "shares": [{"subject", "text", "chooserTitle"}]}.
    void Dump(nlohmann::json& out) const override;

private:
    bool quitRequested_ = false;
    std::vector<std::string> urls_;
    std::vector<SharedText> shares_;
    std::string storeIdentifier_ = kDefaultStoreIdentifier;
    std::string platform_ = "headless";
};

}  // namespace hr
