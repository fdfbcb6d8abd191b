// What the panels share.
#include "apps/window/Panels.h"

#include <imgui.h>

namespace hr::window {

// Scales the fractions by the display size and hands them to the next ImGui::Begin, so it must run
// before that call.
void PlacePanel(float x, float y, float width, float height) {
    ImVec2 display = ImGui::GetIO().DisplaySize;
    // Later frames' calls change nothing, so a panel the user has moved stays put.
    ImGui::SetNextWindowPos(ImVec2(display.x * x, display.y * y), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(display.x * width, display.y * height), ImGuiCond_FirstUseEver);
}

}  // namespace hr::window
