// The "Game" panel: a status line with pause and step, then the live canvases as widgets (UiList.h).
#include <algorithm>
#include <string>

#include <fmt/format.h>
#include <imgui.h>

#include "apps/window/Panels.h"
#include "apps/window/UiList.h"
#include "engine/input/InputSystem.h"
#include "engine/serial/Dump.h"

namespace hr::window {
namespace {

// The weights add up to 1, so white gives 1 and black 0. Alpha plays no part, and callers test it
// on their own.
float Luminance(glm::vec4 c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}
ImVec4 ToIm(glm::vec4 c) {
    return {c.r, c.g, c.b, c.a};
}

// The content's colour where it shows against `background`, else the panel's own text colour.
ImVec4 Readable(glm::vec4 colour, const ImVec4& background) {
    float bg = Luminance({background.x, background.y, background.z, 1.0f});
    // Two colours need a luminance gap of at least 0.35 to count as readable. Dark red (0.5, 0, 0)
    // comes to about 0.11, so on a panel of 0.1 it gives way to the normal text colour.
    if (colour.a < 0.3f || std::abs(Luminance(colour) - bg) < 0.35f)
        return ImGui::GetStyle().Colors[ImGuiCol_Text];
    // Alpha is raised to 1, so text that passed the test is not drawn faint.
    return ToIm({colour.r, colour.g, colour.b, 1.0f});
}

// Black or white, whichever reads on `fill`.
ImU32 InkOn(glm::vec4 fill) {
    // Pure green (0.72) gets black ink, pure blue (0.07) white.
    return Luminance(fill) > 0.5f ? IM_COL32(0, 0, 0, 255) : IM_COL32(255, 255, 255, 255);
}

void ObjectTooltip(const Component& c, std::string_view extra = {}) {
    // Asks about the item submitted last, so this has to be called straight after the widget it
    // describes. Disabled widgets are included because their tooltip tells why they are blocked.
    if (!ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) return;
    std::string tip = ObjectPath(c.GetGameObject()) + "  (" + c.TypeName() + ")";
    if (!extra.empty()) tip += "\n" + std::string(extra);
    // Passed as an argument and not as the format, since names and texts may contain percent
    // signs.
    ImGui::SetTooltip("%s", tip.c_str());
}

void DrawText(const Text& text, PanelState& state) {
    // Worked out once, so that PushFont and PopFont stay paired.
    bool large = state.largeFont && text.fontSize >= 32;
    if (large) ImGui::PushFont(state.largeFont);
    ImGui::PushStyleColor(ImGuiCol_Text, Readable(text.color, ImGui::GetStyle().Colors[ImGuiCol_WindowBg]));
    // An empty text is drawn as a space, so it still takes up a line that can be hovered.
    ImGui::TextWrapped("%s", text.text.empty() ? " " : text.text.c_str());
    ImGui::PopStyleColor();
    if (large) ImGui::PopFont();
    ObjectTooltip(text);
}

void DrawImage(const Image& image, float alpha) {
    const float width = ImGui::GetContentRegionAvail().x;
    const float height = ImGui::GetFrameHeight() + 4.0f;
    // Read before the button is submitted, because the button moves the cursor on and the
    // rectangle is painted at the old place.
    ImVec2 p = ImGui::GetCursorScreenPos();
    // Draw-list shapes take no room in the layout and cannot be hovered, so an invisible button
    // does both for them. ImGui does not accept a width of zero, hence the minimum of 1.
    ImGui::InvisibleButton("image", ImVec2(std::max(width, 1.0f), height));
    ImDrawList* dl = ImGui::GetWindowDrawList();
    glm::vec4 fill = image.color;
    ImVec2 q(p.x + width, p.y + height);
    dl->AddRectFilled(p, q, ImGui::GetColorU32(ToIm({fill.r, fill.g, fill.b, fill.a * alpha})), 3.0f);
    dl->AddRect(p, q, ImGui::GetColorU32(ImGuiCol_Border), 3.0f);
    std::string label = image.GetGameObject().Name() + "  ·  " +
                        (image.sprite ? "sprite " + image.sprite->name : std::string("no sprite"));
    // On a see-through image the panel shows through, so the ink follows the panel instead.
    ImU32 ink = fill.a * alpha < 0.4f ? ImGui::GetColorU32(ImGuiCol_Text) : InkOn(fill);
    dl->AddText(ImVec2(p.x + 6.0f, p.y + (height - ImGui::GetTextLineHeight()) * 0.5f), ink, label.c_str());
    // The painting above adds no items, so the button is still the last one here. The progress bar
    // below would take its place, which is why the tooltip comes first.
    ObjectTooltip(image, fmt::format("colour {:.2f} {:.2f} {:.2f} {:.2f}, fill {:.2f}", fill.r, fill.g,
                                     fill.b, fill.a, static_cast<float>(image.fillAmount)));
    // A full image gets no bar; a fillAmount of 0.25 shows as "fill 25%".
    if (image.fillAmount < 1.0f) {
        std::string caption = fmt::format("fill {:.0f}%", image.fillAmount * 100.0f);
        ImGui::ProgressBar(image.fillAmount, ImVec2(-1.0f, 0.0f), caption.c_str());
    }
}

// A widget's disabled look, with the reason in its tooltip.
struct Blocked {
    explicit Blocked(const Selectable& s) : reason(s.BlockedReason()) {
        // Called even when there is no reason, with false, so that the destructor's EndDisabled
        // always has a partner. The widget and its tooltip must both be submitted while this
        // object lives.
        ImGui::BeginDisabled(!reason.empty());
    }
    ~Blocked() { ImGui::EndDisabled(); }
    std::string_view reason;
};

void DrawButton(const UiItem& item, PanelState& state) {
    // The cast holds because DrawGamePanel picks this function by the item's kind; the other
    // widget functions rely on the same.
    auto& button = static_cast<Button&>(*item.component);
    int colours = 0;
    if (item.look && item.look->color.a > 0.3f) {
        glm::vec4 c = item.look->color;
        // The button rests at 85% of its image's colour, brightens to the full colour under the
        // mouse and darkens to 70% while pressed. Alpha is fixed at 1.
        auto shade = [&](float k) { return ToIm({c.r * k, c.g * k, c.b * k, 1.0f}); };
        ImGui::PushStyleColor(ImGuiCol_Button, shade(0.85f));
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, shade(1.0f));
        ImGui::PushStyleColor(ImGuiCol_ButtonActive, shade(0.7f));
        // The ink is chosen for the resting shade: a white button has luminance 0.85 and gets
        // black text.
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(InkOn(c * 0.85f)));
        colours = 4;
    }
    bool clicked;
    {
        Blocked blocked(button);
        float width = std::clamp(ImGui::CalcTextSize(item.caption.c_str()).x + 32.0f, 160.0f,
                                 std::max(ImGui::GetContentRegionAvail().x, 1.0f));
        clicked = ImGui::Button(item.caption.c_str(), ImVec2(width, ImGui::GetFrameHeight() * 1.4f));
        // Popped before the tooltip, which would otherwise take on the button's text colour. The
        // count is 0 when nothing was pushed.
        ImGui::PopStyleColor(colours);
        ObjectTooltip(button,
                      blocked.reason.empty() ? std::string_view("Button: click to tap it") : blocked.reason);
    }
    // Queued instead of run here, because a click can change the very objects that the rest of
    // this pass still draws from the collected items. The Ref is looked up again when the action
    // runs, and nothing happens if the button is gone by then.
    if (clicked)
        state.actions.push_back([ref = Ref<Button>(&button)] {
            if (Button* b = ref.Get()) b->Click();
        });
}

void DrawToggle(const UiItem& item, PanelState& state) {
    auto& toggle = static_cast<Toggle&>(*item.component);
    Blocked blocked(toggle);
    // The checkbox edits this copy; the toggle itself changes only through the queued Click.
    bool on = toggle.IsOn();
    if (ImGui::Checkbox(item.caption.c_str(), &on))
        state.actions.push_back([ref = Ref<Toggle>(&toggle)] {
            if (Toggle* t = ref.Get()) t->Click();
        });
    ObjectTooltip(toggle, blocked.reason);
}

void DrawSlider(const UiItem& item, PanelState& state) {
    auto& slider = static_cast<Slider&>(*item.component);
    Blocked blocked(slider);
    // The limits may be given in reverse: a minimum of 10 and a maximum of 0 become the range 0 to
    // 10.
    float lo = std::min(slider.minValue, slider.maxValue), hi = std::max(slider.minValue, slider.maxValue);
    bool changed;
    float value = slider.Value();
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x * 0.6f);
    if (slider.wholeNumbers) {
        int whole = static_cast<int>(value);
        changed = ImGui::SliderInt(item.caption.c_str(), &whole, static_cast<int>(lo), static_cast<int>(hi));
        value = static_cast<float>(whole);
    } else {
        changed = ImGui::SliderFloat(item.caption.c_str(), &value, lo, hi, "%.2f");
    }
    // The new value is captured by copy, since the local is gone when the action runs.
    if (changed)
        state.actions.push_back([ref = Ref<Slider>(&slider), value] {
            if (Slider* s = ref.Get()) s->SetValue(value);
        });
    ObjectTooltip(slider, blocked.reason);
}

void DrawScrollbar(const UiItem& item, PanelState& state) {
    auto& bar = static_cast<Scrollbar&>(*item.component);
    Blocked blocked(bar);
    float value = bar.Value();
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x * 0.6f);
    if (ImGui::SliderFloat(item.caption.c_str(), &value, 0.0f, 1.0f, "%.2f"))
        state.actions.push_back([ref = Ref<Scrollbar>(&bar), value] {
            if (Scrollbar* b = ref.Get()) b->SetValue(value);
        });
    ObjectTooltip(bar, blocked.reason);
}

void DrawStatus(Engine& engine, PanelState& state) {
    const Time& t = engine.time;
    ImGui::Text("%s", engine.SceneName().c_str());
    ImGui::SameLine();
    ImGui::TextDisabled("frame %llu · %.1f s · time scale %g · %.0f fps",
                        static_cast<unsigned long long>(t.frameCount), t.realtime, t.timeScale, state.fps);
    ImGui::Checkbox("Pause", &state.paused);
    // Tested after the checkbox, so the Step button appears in the same pass in which Pause is
    // ticked. It only sets a flag and does not advance the engine itself.
    if (state.paused) {
        ImGui::SameLine();
        if (ImGui::Button("Step")) state.stepOnce = true;
    }
    const InputSystem& input = InputSystem::Of(engine);
    std::string held;
    for (const char* button : {"Sprint", "Jump", "Fire1"})
        if (input.GetButton(button)) held += std::string("  ") + button;
    ImGui::SameLine();
    ImGui::TextDisabled("  axes %.1f %.1f  mouse %.1f %.1f%s", input.GetAxis("Horizontal"),
                        input.GetAxis("Vertical"), input.GetAxis("Mouse X"), input.GetAxis("Mouse Y"),
                        held.c_str());
    // TextDisabled does not wrap, so the key hints borrow its colour and use TextWrapped.
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyle().Colors[ImGuiCol_TextDisabled]);
    ImGui::TextWrapped("WASD or arrows: move · drag or Q/E: look · Shift: sprint · Space: jump");
    ImGui::PopStyleColor();
}

}  // namespace

void DrawGamePanel(Engine& engine, PanelState& state) {
    PlacePanel(0.0f, 0.0f, 0.3f, 0.68f);
    // ImGui wants End after every Begin, even when the window is collapsed and Begin returns
    // false.
    if (!ImGui::Begin("Game")) return ImGui::End();
    DrawStatus(engine, state);
    ImGui::Separator();

    std::vector<UiItem> items = CollectUi(engine);
    if (items.empty()) ImGui::TextDisabled("(no canvas is showing)");
    const float indentStep = 10.0f;
    for (const UiItem& item : items) {
        // The component's address serves as the ID, so two buttons with the caption "OK" do not
        // share their state.
        ImGui::PushID(item.component);
        float indent = static_cast<float>(item.depth) * indentStep;
        // Indent(0) would mean ImGui's default spacing and not none, so depth 0 skips both Indent
        // and Unindent. Depth 3 moves an item in by 30 pixels.
        if (indent > 0.0f) ImGui::Indent(indent);
        // Faded groups stay a little visible, so a hidden-but-present popup can still be seen.
        ImGui::PushStyleVar(ImGuiStyleVar_Alpha, std::max(item.alpha, 0.25f));
        switch (item.kind) {
            case UiItem::Kind::Canvas: {
                auto& canvas = static_cast<Canvas&>(*item.component);
                ImGui::Spacing();
                ImGui::TextDisabled("%s  (canvas, sorting order %d)", item.caption.c_str(),
                                    canvas.sortingOrder);
                ObjectTooltip(canvas);
                ImGui::Separator();
                break;
            }
            case UiItem::Kind::Text:
                DrawText(static_cast<Text&>(*item.component), state);
                break;
            case UiItem::Kind::Image:
                // Gets the item's own alpha, without the 0.25 minimum pushed above, for the
                // image's fill and the choice of ink.
                DrawImage(static_cast<Image&>(*item.component), item.alpha);
                break;
            case UiItem::Kind::Button:
                DrawButton(item, state);
                break;
            case UiItem::Kind::Toggle:
                DrawToggle(item, state);
                break;
            case UiItem::Kind::Slider:
                DrawSlider(item, state);
                break;
            case UiItem::Kind::Scrollbar:
                DrawScrollbar(item, state);
                break;
        }
        // Style, indent and ID are undone for each item, whatever its kind, so nothing carries
        // over to the next one.
        ImGui::PopStyleVar();
        if (indent > 0.0f) ImGui::Unindent(indent);
        ImGui::PopID();
    }
    ImGui::End();
}

}  // namespace hr::window
