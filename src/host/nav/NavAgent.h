#pragma once
// Walks its object over the navmesh: give it a destination and the navigation world's
// crowd steers it there around obstacles and other agents, moving the object's transform
// (its position is the agent's feet on the navmesh; it turns to face where it goes).
// Disabling the component takes the agent out of the crowd; enabled again it rejoins where
// its object stands and carries on towards the destination it had. Moving the object
// directly is not seen by the crowd: use Warp.
//
//     agent->SetDestination({28, 0, 0});
//     if (agent->reached()) ...

#include "host/core/Component.h"

namespace kw {

// How carefully an agent steers around the others; the better, the more velocities it tries.
enum class AvoidanceQuality { None, Low, Medium, Good, High };

}  // namespace kw

KW_ENUM_NAMES(kw::AvoidanceQuality, "None", "Low", "Medium", "Good", "High")

namespace kw {

class NavAgent : public Component {
public:
    // Top speed, m/s.
    float speed = 3.5f;
    // How fast it reaches its speed and brakes, m/s².
    float acceleration = 8.0f;
    // How fast it turns to face its velocity, degrees/s (0: at once).
    float angularSpeed = 720.0f;
    // Its size for avoidance; the navmesh keeps NavigationWorld's agentRadius from walls.
    float radius = 0.4f;
    float height = 2.0f;
    // It arrives (reached(), and brakes) this close to the destination, along the path.
    float stoppingDistance = 0.0f;
    AvoidanceQuality avoidance = AvoidanceQuality::Low;

    static void Reflect(TypeBuilder& t);
    void OnEnable() override;
    void OnDisable() override;
    std::optional<ContentProblem> CheckContent() const override;

    // Walks to the navmesh point nearest `target`; false (and no change) if there is none.
    // Asking again for the target it already walks to plans nothing anew, so callers may
    // ask every frame.
    bool SetDestination(Vec3 target);
    // Forgets the destination; the agent brakes to a halt.
    void ResetPath();
    // The point it walks to (the navmesh point nearest the target it was given).
    Vec3 destination() const { return destination_; }
    bool hasDestination() const { return hasDestination_; }

    // Brakes to a halt keeping its destination and path; Resume walks on.
    void Stop();
    void Resume();
    bool isStopped() const { return stopped_; }

    // Puts the agent at the navmesh point nearest `position` at once; false if none.
    bool Warp(Vec3 position);

    // Path length left to the destination (0 without one); straight-line while pending.
    float remainingDistance() const { return remaining_; }
    // True while it follows a path to its destination (not yet reached).
    bool hasPath() const { return hasDestination_ && !reached_; }
    // True while its path is still being searched.
    bool pathPending() const { return pathPending_; }
    // Its velocity in the last crowd step, m/s.
    Vec3 velocity() const { return velocity_; }
    // True once it came within stoppingDistance (at least 0.05 m) of its destination.
    bool reached() const { return reached_; }
    // True while it stands in the crowd on the navmesh.
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }

private:
    friend class NavigationWorld;

    int crowdIndex_ = -1;
    bool registered_ = false;
    bool hasDestination_ = false;
    bool stopped_ = false;
    bool reached_ = false;
    bool pathPending_ = false;
    Vec3 destination_;
    Vec3 requested_;  // the target last given to SetDestination
    Vec3 velocity_;
    float remaining_ = 0;
    // The values last handed to the crowd, to notice when game code changes a field.
    float appliedSpeed_ = -1, appliedAcceleration_ = -1, appliedRadius_ = -1, appliedHeight_ = -1;
    AvoidanceQuality appliedAvoidance_ = AvoidanceQuality::None;
};

}  // namespace kw
