// The "World" panel: a top-down view of the active objects that take part in the world — colliders
// (triggers dashed and tinted), the player, navigation agents with their paths, and cameras as arrows.
// Drag with the left button to pan, use the wheel to zoom, click a shape to inspect its object.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <imgui.h>

#include "apps/window/Panels.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

namespace hr::window {
namespace {

// Each call of DrawWorldPanel rebuilds a Scene by walking the active objects from the engine's
// roots, settles the pan and zoom, then paints and hit-tests in one pass. Positions stay in ground
// metres until GroundView maps them to pixels, so the view's centre and scale must be final before
// the grid or a shape is drawn. What lasts between frames is in PanelState: the view, the
// checkboxes and the selection. Drawing order is also picking order: colliders, agents, cameras,
// then the player, with a later hit replacing an earlier one.
constexpr float kPi = 3.14159265f;

const ImU32 kSolid = IM_COL32(190, 190, 200, 255);
const ImU32 kBody = IM_COL32(240, 150, 60, 255);  // carried by a rigid body
const ImU32 kTrigger = IM_COL32(110, 220, 120, 255);
const ImU32 kTriggerFill = IM_COL32(110, 220, 120, 40);
const ImU32 kCharacter = IM_COL32(90, 200, 255, 255);
const ImU32 kPlayer = IM_COL32(255, 80, 200, 255);
const ImU32 kAgent = IM_COL32(255, 220, 60, 255);
const ImU32 kCamera = IM_COL32(240, 240, 240, 255);
const ImU32 kSelected = IM_COL32(255, 255, 0, 255);

// The footprint is in ground metres and worked out once per frame, so fitting the view and drawing
// use the same geometry.
struct Shape {
    const Collider* collider;
    Footprint footprint;
};

// Holds plain pointers into the live object tree, so it must not outlive the frame that gathered
// it. The player is looked up by tag, may be null, and can also appear among the shapes through
// its own collider.
struct Scene {
    std::vector<Shape> shapes;
    std::vector<const NavMeshAgent*> agents;
    std::vector<const Camera*> cameras;
    const GameObject* player = nullptr;
};

// Walks depth first, so a parent's shapes come before its children's and are drawn beneath them.
// An inactive object ends the walk for its whole subtree. Each enabled component lands in at most
// one list, while an object with both a collider and an agent appears in two.
void Gather(const GameObject& object, Scene& scene) {
    if (!object.ActiveInHierarchy()) return;
    for (const auto& c : object.Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* collider = dynamic_cast<const Collider*>(c.get()))
            scene.shapes.push_back({collider, FootprintOf(*collider)});
        else if (auto* agent = dynamic_cast<const NavMeshAgent*>(c.get()))
            scene.agents.push_back(agent);
        else if (auto* camera = dynamic_cast<const Camera*>(c.get()))
            scene.cameras.push_back(camera);
    }
    for (const GameObject* child : object.Children())
        Gather(*child, scene);
}

ImVec2 Im(glm::vec2 v) {
    return {v.x, v.y};
}

// The outline in screen pixels, clockwise on screen (convex, as the fill needs).
std::vector<ImVec2> Outline(const Footprint& f, const GroundView& view) {
    std::vector<ImVec2> out;
    // Appends 17 points, both ends included, from angle `from` to `to` in radians. The angles are
    // measured on the ground plane, and ToScreen does the flip to pixels.
    auto arc = [&](glm::vec2 centre, float from, float to) {
        const int steps = 16;
        for (int i = 0; i <= steps; ++i) {
            float a = from + (to - from) * static_cast<float>(i) / steps;
            out.push_back(Im(view.ToScreen(centre + f.radius * glm::vec2(std::cos(a), std::sin(a)))));
        }
    };
    switch (f.kind) {
        case Footprint::Kind::Polygon:
            for (glm::vec2 p : f.points)
                out.push_back(Im(view.ToScreen(p)));
            break;
        case Footprint::Kind::Circle:
            arc(f.points[0], 0.0f, 2.0f * kPi);
            // The arc's last point at 2 pi falls on its first, and callers close the outline
            // themselves, so dropping it leaves 16 distinct points.
            out.pop_back();
            break;
        // Two half circles, one round each end; the straight sides appear when the arcs are joined
        // and the outline is closed. For ends (0,0) and (2,0) the angle is 0: the first arc runs
        // from -90 to 90 degrees round (2,0), the second from 90 to 270 round (0,0). FootprintOf
        // turns capsules with nearly coincident ends into circles, so the direction is defined
        // here.
        case Footprint::Kind::Capsule: {
            glm::vec2 d = f.points[1] - f.points[0];
            float angle = std::atan2(d.y, d.x);
            arc(f.points[1], angle - kPi / 2, angle + kPi / 2);
            arc(f.points[0], angle + kPi / 2, angle + 3 * kPi / 2);
            break;
        }
    }
    // Counter-clockwise on the ground is clockwise on screen, whose y grows downwards.
    return out;
}

// Walks the closed outline, switching between drawn and blank every 6 pixels. `left` and `draw`
// carry over from edge to edge so the pattern doesn't restart at corners: a 10 pixel first edge
// gets 6 drawn and 4 blank, and the next edge starts with the 2 blank pixels still owed.
void Dashed(ImDrawList* dl, const std::vector<ImVec2>& points, ImU32 colour, float thickness) {
    const float dash = 6.0f;
    bool draw = true;
    float left = dash;
    for (std::size_t i = 0; i < points.size(); ++i) {
        ImVec2 a = points[i], b = points[(i + 1) % points.size()];
        float length = std::hypot(b.x - a.x, b.y - a.y);
        float at = 0.0f;
        // An edge of zero length skips this loop, which also keeps the divisions by `length` below
        // from dividing by zero.
        while (at < length) {
            float step = std::min(left, length - at);
            float t0 = at / length, t1 = (at + step) / length;
            if (draw)
                dl->AddLine(ImVec2(a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0),
                            ImVec2(a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1), colour, thickness);
            at += step;
            left -= step;
            if (left <= 0.0f) draw = !draw, left = dash;
        }
    }
}

// A point is inside a convex outline when it lies on the same side of every edge, so either
// winding works. Outlines with fewer than three points have no area and never match.
bool Inside(const std::vector<ImVec2>& convex, ImVec2 p) {
    if (convex.size() < 3) return false;
    int sign = 0;
    for (std::size_t i = 0; i < convex.size(); ++i) {
        ImVec2 a = convex[i], b = convex[(i + 1) % convex.size()];
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // The point is on this edge's line, which favours neither side; the other edges decide, so
        // a point on the border counts as inside.
        if (cross == 0.0f) continue;
        int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

void Arrow(ImDrawList* dl, ImVec2 from, ImVec2 to, ImU32 colour, float thickness) {
    dl->AddLine(from, to, colour, thickness);
    float dx = to.x - from.x, dy = to.y - from.y, length = std::hypot(dx, dy);
    // Too short for a visible head, and the return keeps the normalising below from dividing by
    // zero.
    if (length < 1.0f) return;
    dx /= length, dy /= length;
    // The head is 9 pixels long but at most 60% of the shaft: a 10 pixel arrow gets a 6 pixel
    // head. Its base is as wide as the head is long.
    float head = std::min(9.0f, length * 0.6f);
    dl->AddTriangleFilled(
        to, ImVec2(to.x - dx * head - dy * head * 0.5f, to.y - dy * head + dx * head * 0.5f),
        ImVec2(to.x - dx * head + dy * head * 0.5f, to.y - dy * head - dx * head * 0.5f), colour);
}

// The grid step in metres: 1, 2 or 5 times a power of ten, at least `minPixels` apart.
float GridStep(float pixelsPerMetre, float minPixels) {
    float step = 0.01f;
    while (step * pixelsPerMetre < minPixels) {
        if (step * 2 * pixelsPerMetre >= minPixels) return step * 2;
        if (step * 5 * pixelsPerMetre >= minPixels) return step * 5;
        step *= 10;
    }
    return step;
}

void DrawGrid(ImDrawList* dl, const GroundView& view, ImVec2 p0, ImVec2 p1, float step) {
    // Screen y grows downwards, so the lowest ground corner is the bottom left of the rectangle
    // and the highest is the top right.
    glm::vec2 lo = view.ToGround({p0.x, p1.y}), hi = view.ToGround({p1.x, p0.y});
    const ImU32 minor = IM_COL32(255, 255, 255, 18), axis = IM_COL32(255, 255, 255, 60);
    // Starts on the multiple of the step at or below the left edge, so lines stay fixed to the
    // world while panning: with lo.x = -3.5 and a step of 2, the first line is at -4.
    for (float x = std::floor(lo.x / step) * step; x <= hi.x; x += step) {
        float sx = view.ToScreen({x, 0.0f}).x;
        // Repeated addition may leave x slightly off zero at the axis, so the test allows half a
        // step instead of comparing exactly.
        dl->AddLine(ImVec2(sx, p0.y), ImVec2(sx, p1.y), std::abs(x) < step * 0.5f ? axis : minor);
    }
    for (float z = std::floor(lo.y / step) * step; z <= hi.y; z += step) {
        float sy = view.ToScreen({0.0f, z}).y;
        dl->AddLine(ImVec2(p0.x, sy), ImVec2(p1.x, sy), std::abs(z) < step * 0.5f ? axis : minor);
    }
}

// The order sets the priority: a trigger is green even when a rigid body carries it, and a
// character controller keeps its own colour with or without a body.
ImU32 ColourOf(const Collider& c) {
    if (c.isTrigger) return kTrigger;
    if (dynamic_cast<const CharacterController*>(&c)) return kCharacter;
    if (c.AttachedRigidbody()) return kBody;
    return kSolid;
}

}  // namespace

void DrawWorldPanel(Engine& engine, PanelState& state) {
    PlacePanel(0.3f, 0.0f, 0.42f, 0.68f);
    // ImGui needs End for each Begin, even when Begin reports that the contents are hidden.
    if (!ImGui::Begin("World")) return ImGui::End();
    ImGui::Checkbox("Fit", &state.fitWorld);
    ImGui::SameLine();
    ImGui::Checkbox("Follow player", &state.followPlayer);
    ImGui::SameLine();
    ImGui::Checkbox("Names", &state.worldLabels);

    Scene scene;
    for (const GameObject* root : engine.Roots())
        Gather(*root, scene);
    scene.player = engine.FindWithTag("Player");

    ImVec2 p0 = ImGui::GetCursorScreenPos();
    ImVec2 size = ImGui::GetContentRegionAvail();
    // ImGui does not accept an invisible button of zero size, which a very small panel could
    // otherwise ask for.
    size.x = std::max(size.x, 50.0f), size.y = std::max(size.y, 50.0f);
    ImVec2 p1(p0.x + size.x, p0.y + size.y);
    // Claims the canvas as an item, so a left drag on it pans the view instead of moving the
    // window, and hover and active states can be queried below.
    ImGui::InvisibleButton("view", size, ImGuiButtonFlags_MouseButtonLeft);
    const bool hovered = ImGui::IsItemHovered();
    GroundView& view = state.view;
    // The panel may have moved or been resized since the last frame, so this is refreshed before
    // any mapping between pixels and ground.
    view.screenCentre = {p0.x + size.x * 0.5f, p0.y + size.y * 0.5f};

    if (state.fitWorld) {
        // Inverted bounds that the first point replaces. If nothing extends them, lo stays above
        // hi, and a 20 m square round the origin is shown instead.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const Shape& s : scene.shapes)
            ExtendBounds(s.footprint, lo, hi);
        auto extend = [&](const GameObject& o) {
            glm::vec2 g = Ground(o.GetTransform().Position());
            lo = glm::min(lo, g), hi = glm::max(hi, g);
        };
        for (const NavMeshAgent* a : scene.agents)
            extend(a->GetGameObject());
        for (const Camera* c : scene.cameras)
            extend(c->GetGameObject());
        if (scene.player) extend(*scene.player);
        if (lo.x > hi.x) lo = glm::vec2(-10.0f), hi = glm::vec2(10.0f);
        view.Fit(lo, hi, {size.x, size.y}, 24.0f);
    }
    if (hovered && ImGui::GetIO().MouseWheel != 0.0f) {
        glm::vec2 mouse(ImGui::GetIO().MousePos.x, ImGui::GetIO().MousePos.y);
        glm::vec2 anchor = view.ToGround(mouse);  // zoom about the point under the mouse
        // One wheel notch scales by 1.15. With the mouse 100 pixels right of the middle at 20
        // pixels per metre, the anchor is 5 m from the centre; at 23 it would be about 4.35 m, so
        // the centre moves 0.65 m right to keep the same ground point under the mouse.
        view.pixelsPerMetre =
            std::clamp(view.pixelsPerMetre * std::pow(1.15f, ImGui::GetIO().MouseWheel), 0.5f, 2000.0f);
        view.centre += anchor - view.ToGround(mouse);
        // Fitting runs on each frame while it is on and would undo the zoom on the next one.
        // Following stays on, and then the centre returns to the player below.
        state.fitWorld = false;
    }
    if (ImGui::IsItemActive() && ImGui::IsMouseDragging(ImGuiMouseButton_Left)) {
        ImVec2 d = ImGui::GetIO().MouseDelta;
        // The ground follows the hand: dragging 40 pixels right at 20 pixels per metre moves the
        // centre 2 m left. The y sign flips because screen y points down.
        view.centre -= glm::vec2(d.x, -d.y) / view.pixelsPerMetre;
        state.fitWorld = false, state.followPlayer = false;
    }
    // Comes after fitting and zooming so that it overrides their centre while keeping their scale.
    if (state.followPlayer && scene.player) view.centre = Ground(scene.player->GetTransform().Position());

    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->PushClipRect(p0, p1, true);
    dl->AddRectFilled(p0, p1, IM_COL32(24, 26, 32, 255));
    float step = GridStep(view.pixelsPerMetre, 24.0f);
    DrawGrid(dl, view, p0, p1, step);

    const GameObject* selected = state.selected.Get();
    const GameObject* pointed = nullptr;  // under the mouse: the last drawn wins, as it is on top
    ImVec2 mouse = ImGui::GetIO().MousePos;
    for (const Shape& s : scene.shapes) {
        std::vector<ImVec2> outline = Outline(s.footprint, view);
        // The label code below reads outline.front(), which needs at least one point.
        if (outline.empty()) continue;
        const GameObject& owner = s.collider->GetGameObject();
        ImU32 colour = ColourOf(*s.collider);
        if (s.collider->isTrigger) {
            // A flat box seen edge-on can reduce to a two-point hull; it has no area to fill but
            // still gets its dashed line.
            if (outline.size() >= 3)
                dl->AddConvexPolyFilled(outline.data(), static_cast<int>(outline.size()), kTriggerFill);
            Dashed(dl, outline, colour, 1.5f);
        } else {
            dl->AddPolyline(outline.data(), static_cast<int>(outline.size()), colour, ImDrawFlags_Closed,
                            1.5f);
        }
        if (&owner == selected)
            dl->AddPolyline(outline.data(), static_cast<int>(outline.size()), kSelected, ImDrawFlags_Closed,
                            3.0f);
        if (hovered && Inside(outline, mouse)) pointed = &owner;
        // The player's name is drawn with its marker further down, whatever the Names box says.
        if (state.worldLabels && &owner != scene.player) {
            ImVec2 at = outline.front();
            for (const ImVec2& p : outline)
                at = ImVec2(std::min(at.x, p.x), std::min(at.y, p.y));
            // ImGui's default colour layout keeps alpha in the top byte, so the mask keeps the hue
            // and sets the alpha to 176 of 255.
            dl->AddText(ImVec2(at.x + 3.0f, at.y + 2.0f), (colour & 0x00FFFFFF) | 0xB0000000,
                        owner.Name().c_str());
        }
    }

    for (const NavMeshAgent* agent : scene.agents) {
        const auto& corners = agent->Corners();
        std::vector<ImVec2> path;
        for (glm::vec3 c : corners)
            path.push_back(Im(view.ToScreen(Ground(c))));
        if (path.size() >= 2) dl->AddPolyline(path.data(), static_cast<int>(path.size()), kAgent, 0, 1.5f);
        for (const ImVec2& p : path)
            dl->AddCircleFilled(p, 2.5f, kAgent);
        // A cross marks the destination, also while the path to it is still pending.
        if (agent->HasPath() || agent->PathPending()) {
            ImVec2 d = Im(view.ToScreen(Ground(agent->Destination())));
            dl->AddLine(ImVec2(d.x - 5, d.y - 5), ImVec2(d.x + 5, d.y + 5), kAgent, 2.0f);
            dl->AddLine(ImVec2(d.x - 5, d.y + 5), ImVec2(d.x + 5, d.y - 5), kAgent, 2.0f);
        }
        const Transform& xf = agent->GetTransform();
        ImVec2 at = Im(view.ToScreen(Ground(xf.Position())));
        // Drawn at the agent's real radius but never below 4 pixels, so it stays visible and
        // clickable when zoomed far out. The hit test below uses the same radius.
        float r = std::max(agent->radius * view.pixelsPerMetre, 4.0f);
        dl->AddCircle(at, r, kAgent, 0, 2.0f);
        Arrow(dl, at, Im(view.ToScreen(Ground(xf.Position() + xf.Forward() * agent->radius * 2.0f))), kAgent,
              1.5f);
        if (state.worldLabels)
            dl->AddText(ImVec2(at.x + r + 3.0f, at.y - 7.0f), kAgent, agent->GetGameObject().Name().c_str());
        if (hovered && std::hypot(mouse.x - at.x, mouse.y - at.y) <= r) pointed = &agent->GetGameObject();
    }

    const Camera* rendering = Camera::Rendering(engine);
    for (const Camera* camera : scene.cameras) {
        const Transform& xf = camera->GetTransform();
        ImVec2 at = Im(view.ToScreen(Ground(xf.Position())));
        ImU32 colour = camera == rendering ? kCamera : IM_COL32(150, 150, 150, 255);
        glm::vec2 forward = Ground(xf.Forward());
        dl->AddRectFilled(ImVec2(at.x - 4, at.y - 4), ImVec2(at.x + 4, at.y + 4), colour);
        // A camera looking almost straight up or down has next to no direction on the ground, and
        // normalising a zero vector would give no usable result.
        if (glm::length(forward) > 0.05f) {
            // The 28 pixel length is added in screen space, hence the negated y, so the arrow
            // keeps its size at any zoom.
            glm::vec2 tip = view.ToScreen(Ground(xf.Position())) +
                            glm::normalize(glm::vec2(forward.x, -forward.y)) * 28.0f;
            Arrow(dl, at, Im(tip), colour, 2.0f);
        } else {
            dl->AddCircle(at, 9.0f, colour, 0, 1.5f);  // looking straight up or down
        }
        if (state.worldLabels)
            dl->AddText(ImVec2(at.x + 6, at.y + 4), colour, camera->GetGameObject().Name().c_str());
        if (hovered && std::abs(mouse.x - at.x) <= 6 && std::abs(mouse.y - at.y) <= 6)
            pointed = &camera->GetGameObject();
    }

    // Painted last, so the player stays visible above its own collider and wins the pick where
    // markers overlap.
    if (scene.player) {
        const Transform& xf = scene.player->GetTransform();
        ImVec2 at = Im(view.ToScreen(Ground(xf.Position())));
        float r = std::max(0.35f * view.pixelsPerMetre, 6.0f);
        dl->AddCircleFilled(at, r, (kPlayer & 0x00FFFFFF) | 0x90000000);
        dl->AddCircle(at, r, kPlayer, 0, 2.5f);
        glm::vec2 forward = Ground(xf.Forward());
        if (glm::length(forward) > 0.05f)
            Arrow(dl, at,
                  Im(view.ToScreen(Ground(xf.Position())) +
                     glm::normalize(glm::vec2(forward.x, -forward.y)) * (r + 14.0f)),
                  kPlayer, 2.5f);
        dl->AddText(ImVec2(at.x + r + 4.0f, at.y - 7.0f), kPlayer, scene.player->Name().c_str());
        if (hovered && std::hypot(mouse.x - at.x, mouse.y - at.y) <= r) pointed = scene.player;
    }

    char legend[96];
    std::snprintf(legend, sizeof legend, "grid %g m   +x right, +z up", step);
    dl->AddText(ImVec2(p0.x + 6, p1.y - ImGui::GetTextLineHeight() - 4), IM_COL32(200, 200, 200, 160),
                legend);
    if (scene.shapes.empty() && scene.agents.empty() && scene.cameras.empty() && !scene.player)
        dl->AddText(ImVec2(p0.x + 8, p0.y + 8), IM_COL32(200, 200, 200, 200),
                    "Nothing in this scene has a collider, an agent or a camera.");
    // Must match the PushClipRect above, or later drawing in this window would stay clipped to the
    // canvas.
    dl->PopClipRect();

    if (pointed) {
        ImGui::SetTooltip("%s", pointed->Path().c_str());
        // Tells a click from a pan. ImGui keeps the squared distance of the furthest drag, so 16
        // means 4 pixels: a 3 pixel wobble (9) still selects, a 5 pixel drag (25) does not.
        if (ImGui::IsMouseReleased(ImGuiMouseButton_Left) &&
            ImGui::GetIO().MouseDragMaxDistanceSqr[0] < 16.0f) {
            // The walk holds objects as const, while the shared selection needs a mutable
            // reference. `selected` was read before drawing, so the yellow outline appears on the
            // next frame.
            state.selected = Ref<GameObject>(const_cast<GameObject*>(pointed));
            state.revealSelected = true;
        }
    }
    ImGui::End();
}

}  // namespace hr::window
