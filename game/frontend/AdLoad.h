// AdLoad: the advert-loading overlay, a full-screen panel with a progress bar that buttons show for a
// few seconds before they open a popup or change scene.
//
// A singleton that survives scene changes; the newest overlay wins (a scene may bring its own, which
// replaces the one that came before). ShowPanel shows the overlay at once: the bar stays empty for
// `timeBeforeLoad`, fills over `LoadingTime`, stays full for `timeafterLoad`, then `onComplete` runs.
// With SceneShift the overlay stays up across the scene change (the next scene's CheckActiveLoading
// hides it); without, it is hidden after the completion. Timed by the game's TimersManager, so it
// stands still at time scale 0.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace game {

class AdLoad : public hr::Component {
public:
    float timeBeforeLoad = 1.0f;        // seconds with an empty bar
    float LoadingTime = 1.0f;           // seconds to fill the bar
    float timeafterLoad = 1.0f;         // seconds with a full bar before the completion
    hr::Ref<hr::Canvas> loadingCanvas;  // its object is the overlay
    hr::Ref<hr::Image> loadingFiller;   // the overlay's progress bar

    // The live overlay, or null.
    static hr::Ref<AdLoad> Instance() { return instance_.Get(); }

    // Shows the overlay and runs `onComplete` (may be empty) after the three phases.
    void ShowPanel(std::function<void()> onComplete, bool SceneShift);
    // ShowPanel on the live overlay, or `onComplete` at once when there is none (a scene entered
    // without the front end, as in development and tests).
    static void ShowPanelOrRun(std::function<void()> onComplete, bool SceneShift);
    // The overlay with scene shift, then the scene `scene` (the play and home buttons of the menus).
    static void ShowPanelThenLoad(std::string scene);
    // Hides the overlay.
    void Initialize();
    // Starts filling the bar over LoadingTime.
    void StartFiller();
    void SetFiller(float passedTime);

    void Awake() override;

private:
    void SetOverlayActive(bool active);

    static inline hr::Singleton<AdLoad> instance_;
};

}  // namespace game
