#pragma once
// The navigation of a world: a navmesh built with Recast from every enabled NavSurface
// (walkable ground) less every NavObstacle (carved out, widened by the agent radius), and
// a Detour crowd that moves every enabled NavAgent. The navmesh is built when a scene has
// loaded, on Rebuild(), and before the next step or query after a surface or an obstacle
// was enabled or disabled. The crowd updates in the fixed step (docs/navigation.md says
// why and how it is tuned).

#include <memory>
#include <vector>

#include "host/core/World.h"

namespace kw {

class NavAgent;
class NavObstacle;
class NavSurface;

// How the navmesh is voxelised; lengths in metres.
struct NavMeshSettings {
    float cellSize = 0.2f;     // voxel side on the ground plane
    float cellHeight = 0.1f;   // voxel height
    float agentRadius = 0.4f;  // the navmesh keeps this far from edges and obstacles
    float agentHeight = 2.0f;  // clearance needed under overhangs
    float maxClimb = 0.4f;     // highest step walked up
    float maxSlope = 45.0f;    // steepest walkable ground, degrees
};

// One level of obstacle avoidance: how candidate velocities are sampled and scored.
struct AvoidanceSettings {
    float velBias = 0.5f;        // how far samples reach towards the current velocity (0-1)
    float weightDesVel = 2.0f;   // cost of straying from the velocity the path wants
    float weightCurVel = 0.75f;  // cost of changing the current velocity
    float weightSide = 0.75f;    // cost of passing others on the wrong side
    float weightToi = 2.5f;      // cost of an early collision
    float horizTime = 2.5f;      // seconds looked ahead for collisions
    int adaptiveDivs = 5;        // directions per ring
    int adaptiveRings = 2;       // rings of samples
    int adaptiveDepth = 1;       // refinement passes
};

// How the crowd steers; measured in bench/nav_bench.cpp.
struct CrowdSettings {
    // Fixed steps per crowd update (1: 50 Hz); in between agents coast on their velocity.
    int updateEvery = 1;
    // How far an agent looks for neighbours and walls, in its radii.
    float collisionQueryRange = 8.0f;
    // How far ahead a path is shortened by a visibility ray, in agent radii.
    float pathOptimizationRange = 30.0f;
    // Side of the neighbour grid's cells, in collision query ranges (0: Detour's own, three
    // radii of the widest agent); read when the crowd is made.
    float neighbourCell = 1.0f;
    bool optimizeVisibility = false;  // a ray cast per agent and update
    bool optimizeTopology = true;     // re-plans one agent's corridor at a time
    bool anticipateTurns = true;
    float separationWeight = 0.0f;  // 0: no separation steering
    // An agent whose neighbours all move within this speed (m/s) of its own velocity skips
    // obstacle avoidance until one does not (0: every agent always avoids).
    float avoidanceRelativeSpeed = 1.0f;
    // Indexed by AvoidanceQuality - 1 (Low, Medium, Good, High).
    AvoidanceSettings avoidance[4] = {{0.5f, 2, 0.75f, 0.75f, 2.5f, 2.5f, 5, 2, 1},
                                      {0.5f, 2, 0.75f, 0.75f, 2.5f, 2.5f, 5, 2, 2},
                                      {0.5f, 2, 0.75f, 0.75f, 2.5f, 2.5f, 7, 2, 3},
                                      {0.5f, 2, 0.75f, 0.75f, 2.5f, 2.5f, 7, 3, 3}};
    // Every agent at this quality instead of its own (None: each keeps its own).
    int forceQuality = 0;

    // The settings of Detour's own sample: visibility optimisation, separation, wide
    // queries and every agent at High quality (the cost to beat).
    static CrowdSettings Untuned();
};

class NavigationWorld : public WorldSystem {
public:
    NavigationWorld();
    ~NavigationWorld() override;

    // The current world's navigation.
    static NavigationWorld& Get();

    // Read at the next build; Rebuild() to apply at once.
    NavMeshSettings meshSettings;
    // Read at every crowd update.
    CrowdSettings crowdSettings;

    // Builds the navmesh now from the enabled surfaces and obstacles; false if none walkable.
    bool Rebuild();
    bool hasNavMesh() const;
    // Time the last build took, in milliseconds, and the polygons it made.
    double lastBuildMs() const;
    int polygonCount() const;
    // The navmesh point nearest `point` within `maxDistance` (on each axis); false if none.
    bool SamplePosition(Vec3 point, float maxDistance, Vec3& nearest);
    // The corners of the shortest path from the point nearest `from` to the one nearest `to`
    // (both ends included); false if either end is off the navmesh or no path joins them.
    bool CalculatePath(Vec3 from, Vec3 to, std::vector<Vec3>& corners);

    // Runs one crowd update of `dt` seconds now (the fixed step does it on its own).
    void StepCrowd(float dt);
    // Agents in the crowd or waiting to join it.
    int agentCount() const;

    void FixedStep() override;
    void SceneLoaded() override;
    void OnObjectFreed(GameObject& object) override;

    // Registration by the components (OnEnable / OnDisable).
    void AddSurface(NavSurface* surface);
    void RemoveSurface(NavSurface* surface);
    void AddObstacle(NavObstacle* obstacle);
    void RemoveObstacle(NavObstacle* obstacle);
    void AddAgent(NavAgent* agent);
    void RemoveAgent(NavAgent* agent);

private:
    friend class NavAgent;
    struct Impl;

    bool RequestDestination(NavAgent& agent, Vec3 target);
    void ClearDestination(NavAgent& agent);
    void ApplyParams(NavAgent& agent);
    bool WarpAgent(NavAgent& agent, Vec3 position);
    bool EnsureNavMesh();

    std::unique_ptr<Impl> impl_;
};

}  // namespace kw
