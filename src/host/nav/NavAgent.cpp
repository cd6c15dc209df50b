/*
 * The component side of navigation: settings and requests live here, while NavigationWorld, a
 * friend, does the work and writes the private state back. Enabling and disabling enter and take
 * out the agent.
 */
#include "host/nav/NavAgent.h"

#include "host/nav/NavigationWorld.h"

namespace kw {

void NavAgent::Reflect(TypeBuilder& t) {
    t.Field("speed", &NavAgent::speed);
    t.Field("acceleration", &NavAgent::acceleration);
    t.Field("angularSpeed", &NavAgent::angularSpeed);
    t.Field("radius", &NavAgent::radius);
    t.Field("height", &NavAgent::height);
    t.Field("stoppingDistance", &NavAgent::stoppingDistance);
    t.Field("avoidance", &NavAgent::avoidance);
    t.Method("Stop", &NavAgent::Stop);
    t.Method("Resume", &NavAgent::Resume);
    t.Method("ResetPath", &NavAgent::ResetPath);
}
KW_COMPONENT(NavAgent)

void NavAgent::OnEnable() {
    NavigationWorld::Get().AddAgent(this);
}

void NavAgent::OnDisable() {
    NavigationWorld::Get().RemoveAgent(this);
}

std::optional<ContentProblem> NavAgent::CheckContent() const {
    if (speed < 0) return ContentProblem{"speed", "expected 0 or more"};
    if (acceleration <= 0) return ContentProblem{"acceleration", "expected above 0"};
    if (radius <= 0) return ContentProblem{"radius", "expected above 0"};
    if (height <= 0) return ContentProblem{"height", "expected above 0"};
    if (stoppingDistance < 0) return ContentProblem{"stoppingDistance", "expected 0 or more"};
    return std::nullopt;
}

bool NavAgent::SetDestination(Vec3 target) {
    // Compares the raw target, since destination_ holds the point moved onto the navmesh and would
    // seldom equal it. ResetPath clears hasDestination_, so the same target is then planned again.
    if (hasDestination_ && requested_ == target) return true;
    if (!NavigationWorld::Get().RequestDestination(*this, target)) return false;
    // Stored only on success, so a refused target does not replace the last accepted one.
    requested_ = target;
    return true;
}

void NavAgent::ResetPath() {
    NavigationWorld::Get().ClearDestination(*this);
}

void NavAgent::Stop() {
    // Set before ApplyParams, which turns it into a top speed of 0 for the crowd.
    stopped_ = true;
    NavigationWorld::Get().ApplyParams(*this);
}

void NavAgent::Resume() {
    stopped_ = false;
    NavigationWorld::Get().ApplyParams(*this);
}

bool NavAgent::Warp(Vec3 position) {
    return NavigationWorld::Get().WarpAgent(*this, position);
}

}  // namespace kw
