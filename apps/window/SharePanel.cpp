// The "Share Via" panel: the desktop's stand-in for the phone's share sheet. It opens over the game
// whenever the game shares a text, shows the text where it can be selected and copied (or copied to
// the clipboard in one go), and closes with its button.
#include <string>
#include <vector>

#include <imgui.h>

#include "apps/window/Panels.h"
#include "engine/platform/Application.h"

namespace hr::window {

void DrawSharePanel(Engine& engine, PanelState& state) {
    const std::vector<SharedText>& shares = Application::Of(engine).Shares();
    state.shareOpen = state.sharesSeen < shares.size();
    if (!state.shareOpen) return;
    const SharedText& shared = shares.back();
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y * 0.5f), ImGuiCond_Appearing,
                            ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(display.x * 0.5f, 0.0f), ImGuiCond_Appearing);
    const std::string title =
        (shared.chooserTitle.empty() ? std::string("Share") : shared.chooserTitle) + "###share";
    if (ImGui::Begin(title.c_str(), nullptr, ImGuiWindowFlags_NoCollapse)) {
        ImGui::TextDisabled("%s", shared.subject.c_str());
        // Read-only but selectable, so the text can be copied from here.
        std::string text = shared.text;
        ImGui::InputTextMultiline("##text", text.data(), text.size() + 1,
                                  ImVec2(-1.0f, ImGui::GetTextLineHeight() * 4),
                                  ImGuiInputTextFlags_ReadOnly);
        if (ImGui::Button("Copy")) ImGui::SetClipboardText(shared.text.c_str());
        ImGui::SameLine();
        if (ImGui::Button("Close")) state.sharesSeen = shares.size();
    }
    ImGui::End();
}

}  // namespace hr::window
