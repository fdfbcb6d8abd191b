// The desktop window's panels, drawn with Dear ImGui once per frame after the engine has stepped:
// "Game" (the live canvases as widgets), "World" (a top-down view of colliders, the player, agents and
// cameras), "Inspector" (the object tree and the selected object's components) and "Log" (the capture);
// and, over the game whenever it shares a text, the "Share Via" sheet.
//
// Panels only read the engine while drawing. What the player does to a widget is queued in
// PanelState::actions and carried out after drawing, between frames, the way the script's `click` is,
// so a click that changes the hierarchy never does so under a panel's loop.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "apps/window/WorldGeometry.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"

struct ImFont;

namespace hr::window {

struct PanelState {
    Ref<GameObject> selected;                    // the inspector's object
    bool revealSelected = false;                 // open the tree down to it (picked in another panel)
    std::vector<std::function<void()>> actions;  // widget operations for after drawing
    bool paused = false;
    bool stepOnce = false;  // while paused: run one frame
    float fps = 0.0f;
    ImFont* largeFont = nullptr;  // for big texts; null: the default font only

    // World view.
    GroundView view;
    bool fitWorld = true;  // refit to everything each frame until the player pans or zooms
    bool followPlayer = false;
    bool worldLabels = true;

    // Log panel.
    bool logAutoScroll = true;

    // The share sheet: open while the game has shared more texts than the user has closed.
    std::size_t sharesSeen = 0;
    bool shareOpen = false;
};

// Places a panel on first use, as fractions of the window: x, y, width, height.
void PlacePanel(float x, float y, float width, float height);

void DrawGamePanel(Engine& engine, PanelState& state);
void DrawWorldPanel(Engine& engine, PanelState& state);
void DrawInspectorPanel(Engine& engine, PanelState& state);
void DrawLogPanel(PanelState& state);
// Shown over the game (debug panels or not) while a shared text waits to be closed.
void DrawSharePanel(Engine& engine, PanelState& state);

}  // namespace hr::window
