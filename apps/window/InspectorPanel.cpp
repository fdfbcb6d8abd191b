// The "Inspector" panel: the object tree (loaded scene, then objects that survive scene switches) and,
// for the selected object, its place, transform and every component's registered fields and runtime
// state as JSON — read-only, in the same form a state dump writes.
#include <algorithm>
#include <string>

#include <fmt/format.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include "apps/window/Panels.h"
#include "engine/serial/Content.h"
#include "engine/serial/Dump.h"

namespace hr::window {
namespace {

bool IsAncestorOf(const GameObject& object, const GameObject* of) {
    // The walk begins at the parent, so an object is not its own ancestor; with nothing selected
    // the answer is false.
    for (const GameObject* o = of ? of->Parent() : nullptr; o; o = o->Parent())
        if (o == &object) return true;
    return false;
}

void DrawNode(const GameObject& object, PanelState& state, const GameObject* selected) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_OpenOnDoubleClick |
                               ImGuiTreeNodeFlags_SpanAvailWidth;
    // A leaf pushes nothing onto ImGui's tree stack, so it must not be popped; the test for
    // children before TreePop matches this flag.
    if (object.Children().empty()) flags |= ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
    if (&object == selected) flags |= ImGuiTreeNodeFlags_Selected;
    // Has to come before the node, as it applies to the next item. Only nodes on the way down to
    // the selection are opened, the others keep their state.
    if (state.revealSelected && IsAncestorOf(object, selected)) ImGui::SetNextItemOpen(true);

    bool dim = !object.ActiveInHierarchy();
    if (dim) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyle().Colors[ImGuiCol_TextDisabled]);
    std::string label = object.Name();
    if (object.IsDestroyed()) label += "  (destroyed)";
    if (!object.Parent() && object.Persistent()) label += "  (persistent)";
    // The address is the node's ID, so siblings of the same name open and close separately, and a
    // changed label does not fold the node.
    bool open = ImGui::TreeNodeEx(&object, flags, "%s", label.c_str());
    if (dim) ImGui::PopStyleColor();
    // A click that opens or closes the node is left out, so browsing the tree does not change the
    // selection.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen())
        state.selected = Ref<GameObject>(const_cast<GameObject*>(&object));
    // Placed after the node, whose position it scrolls to the middle of the view.
    if (state.revealSelected && &object == selected) ImGui::SetScrollHereY(0.5f);
    if (open && !object.Children().empty()) {
        for (const GameObject* child : object.Children())
            DrawNode(*child, state, selected);
        ImGui::TreePop();
    }
}

// Like dump(2), but a list of plain values (a vector, a colour) stays on one line.
void Pretty(const nlohmann::json& value, int indent, std::string& out) {
    auto flat = [](const nlohmann::json& v) {
        return std::none_of(v.begin(), v.end(), [](const nlohmann::json& e) { return e.is_structured(); });
    };
    const std::string pad(static_cast<std::size_t>(indent + 2), ' ');
    // [1, 2, 3] stays on one line, while [[1, 2], [3, 4]] is broken up outside and keeps each
    // inner pair on a line.
    if (value.is_array() && (value.empty() || flat(value))) {
        out += "[";
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i > 0) out += ", ";
            Pretty(value[i], indent, out);
        }
        out += "]";
    } else if (value.is_array()) {
        out += "[\n";
        for (std::size_t i = 0; i < value.size(); ++i) {
            out += pad;
            Pretty(value[i], indent + 2, out);
            out += i + 1 < value.size() ? ",\n" : "\n";
        }
        // The closing bracket lines up with the line that opened the list, two columns left of the
        // elements.
        out += std::string(static_cast<std::size_t>(indent), ' ') + "]";
    } else if (value.is_object() && !value.empty()) {
        out += "{\n";
        std::size_t i = 0;
        for (auto it = value.begin(); it != value.end(); ++it, ++i) {
            // The key goes through JSON as well, so quotes and backslashes in it are escaped.
            out += pad + nlohmann::json(it.key()).dump() + ": ";
            Pretty(it.value(), indent + 2, out);
            out += i + 1 < value.size() ? ",\n" : "\n";
        }
        out += std::string(static_cast<std::size_t>(indent), ' ') + "}";
    } else if (value.is_number_float()) {
        // Settings are single precision: show them as such (0.08, not 0.0799999982).
        out += fmt::format("{}", static_cast<float>(value.get<double>()));
    } else {
        // Strings, whole numbers, booleans and null end up here, and so does an empty object,
        // which prints as {}.
        out += value.dump();
    }
}

void Json(const char* id, const nlohmann::json& value) {
    std::string text;
    Pretty(value, 0, text);
    ImGui::PushID(id);
    // Unformatted, so percent signs in the values are printed as they are.
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopID();
}

void DrawDetails(const GameObject& object) {
    ImGui::Text("%s", object.Name().c_str());
    ImGui::TextDisabled("%s", ObjectPath(object).c_str());
    ImGui::Text("tag %s  ·  layer %d  ·  %s%s", object.Tag().c_str(), object.Layer(),
                object.ActiveSelf() ? "active" : "inactive",
                object.ActiveSelf() && !object.ActiveInHierarchy() ? " (a parent is inactive)" : "");
    const Transform& xf = object.GetTransform();
    glm::vec3 p = xf.Position(), e = xf.EulerAngles(), s = xf.LossyScale(), lp = xf.LocalPosition();
    ImGui::Text("world  %.3f %.3f %.3f   rotation %.1f %.1f %.1f", p.x, p.y, p.z, e.x, e.y, e.z);
    ImGui::Text("local  %.3f %.3f %.3f   scale %.3g %.3g %.3g", lp.x, lp.y, lp.z, s.x, s.y, s.z);

    WriteContext ctx;
    // A reference to another object is written as that object's path, not as its contents.
    ctx.objectRef = [](const GameObject* o) -> nlohmann::json { return ObjectPath(*o); };
    int index = 0;
    for (const auto& c : object.Components()) {
        // Numbered by position, so two components of the same type get headers that fold
        // separately.
        ImGui::PushID(index++);
        std::string header = c->TypeName() + (c->Enabled() ? "" : "  (disabled)");
        if (ImGui::CollapsingHeader(header.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            // The component is written out only while its header is open, so folded ones cost no
            // JSON work.
            nlohmann::json written = WriteComponent(*c, ctx);
            if (written.contains("fields") && !written["fields"].empty())
                Json("fields", written["fields"]);
            else
                ImGui::TextDisabled("(no settings)");
            nlohmann::json runtime = nlohmann::json::object();
            // An exception from one component is shown as its "error" entry, next to whatever it
            // had already dumped, and the remaining components are still drawn.
            try {
                c->DumpRuntime(runtime);
            } catch (const std::exception& ex) {
                runtime["error"] = ex.what();
            }
            if (!runtime.empty()) {
                ImGui::TextDisabled("runtime");
                Json("runtime", runtime);
            }
        }
        ImGui::PopID();
    }
}

}  // namespace

void DrawInspectorPanel(Engine& engine, PanelState& state) {
    PlacePanel(0.72f, 0.0f, 0.28f, 1.0f);
    if (!ImGui::Begin("Inspector")) return ImGui::End();
    // Looked up once for the whole pass. A click in the tree changes state.selected, but the
    // details follow on the next draw. If the object is gone this is null, and the hint is shown.
    const GameObject* selected = state.selected.Get();
    ImGui::BeginChild("tree", ImVec2(0.0f, ImGui::GetContentRegionAvail().y * 0.4f), true);
    for (const GameObject* root : engine.Roots())
        DrawNode(*root, state, selected);
    ImGui::EndChild();
    // Cleared only after the tree is drawn, so a request to reveal works for one pass and would
    // outlast a collapsed panel, which returns before this. Left set, it would keep scrolling back
    // to the selection.
    state.revealSelected = false;
    ImGui::BeginChild("details", ImVec2(0.0f, 0.0f), true, ImGuiWindowFlags_HorizontalScrollbar);
    if (selected)
        DrawDetails(*selected);
    else
        ImGui::TextDisabled("Select an object in the tree or the world view.");
    ImGui::EndChild();
    ImGui::End();
}

}  // namespace hr::window
