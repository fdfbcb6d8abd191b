// ShotFootsteps: a path guide drawn once. When it starts it asks its agent for the way to agentTarget,
// starts the line here, and a second later (the path is planned by then) draws the line through the
// path's corners.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/LineRenderer.h"

namespace game {

class ShotFootsteps : public hr::Component {
public:
    hr::Ref<hr::LineRenderer> lineRenderer;
    hr::Ref<hr::NavMeshAgent> navmeshAgent;
    hr::Ref<hr::GameObject> agentTarget;

    void Start() override;

private:
    hr::Task DrawPath();
};

}  // namespace game
