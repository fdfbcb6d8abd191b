// The "Log" panel: the tail of the engine's log capture, stamped with frames; lines written while the
// game had muted its log are shown dimmed. A filter narrows it to lines containing some text.
#include <algorithm>

#include <imgui.h>

#include "apps/window/Panels.h"
#include "engine/core/Log.h"

namespace hr::window {

void DrawLogPanel(PanelState& state) {
    PlacePanel(0.0f, 0.68f, 0.72f, 0.32f);
    if (!ImGui::Begin("Log")) return ImGui::End();
    static ImGuiTextFilter filter;
    const auto& entries = Log::Entries();
    const std::size_t kTail = 2000;  // older lines stay in the capture (and dumps), not on screen
    std::size_t first = entries.size() > kTail ? entries.size() - kTail : 0;
    if (Log::Dropped() > 0)
        ImGui::Text("%zu lines (%llu older ones dropped)", entries.size(),
                    static_cast<unsigned long long>(Log::Dropped()));
    else
        ImGui::Text("%zu lines", entries.size());
    ImGui::SameLine();
    ImGui::Checkbox("Follow", &state.logAutoScroll);
    ImGui::SameLine();
    filter.Draw("Filter", 200.0f);

    ImGui::BeginChild("lines", ImVec2(0.0f, 0.0f), true, ImGuiWindowFlags_HorizontalScrollbar);
    for (std::size_t i = first; i < entries.size(); ++i) {
        const LogEntry& e = entries[i];
        if (filter.IsActive() && !filter.PassFilter(e.text.c_str())) continue;
        ImVec4 colour = ImGui::GetStyle().Colors[ImGuiCol_Text];
        if (e.level == LogLevel::Warning) colour = ImVec4(1.0f, 0.8f, 0.3f, 1.0f);
        if (e.level == LogLevel::Error) colour = ImVec4(1.0f, 0.4f, 0.4f, 1.0f);
        if (!e.shown) colour.w *= 0.45f;
        ImGui::TextDisabled("[%llu]", static_cast<unsigned long long>(e.frame));
        ImGui::SameLine();
        ImGui::PushStyleColor(ImGuiCol_Text, colour);
        if (e.level == LogLevel::Info)
            ImGui::TextUnformatted(e.text.c_str());
        else
            ImGui::Text("%s: %s", ToString(e.level), e.text.c_str());
        ImGui::PopStyleColor();
    }
    if (state.logAutoScroll && ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1.0f)
        ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
    ImGui::End();
}

}  // namespace hr::window
