// The navmesh (build, carving, rebuilds, queries) and the agents walking on it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "host/nav/NavAgent.h"
#include "host/nav/NavObstacle.h"
#include "host/nav/NavSurface.h"
#include "host/nav/NavigationWorld.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CapsuleCollider.h"
#include "host/sim/GameSession.h"
#include "testbed/CrowdSpawner.h"
#include "testbed/DestroyOnTrigger.h"
#include "testbed/WalkTo.h"

namespace kw {
namespace {

// A 20 x 10 m field centred on the origin; one fixed step per frame.
class NavigationTest : public ::testing::Test {
protected:
    // The world member is constructed before this body runs, so the ground is created with a world
    // in place. The field spans x from -10 to 10 and z from -5 to 5.
    NavigationTest() {
        GameObject* ground = GameObject::Create("Ground");
        auto* surface = ground->AddComponent<NavSurface>();
        surface->size = {20, 0, 10};
    }
    NavigationWorld& nav() { return NavigationWorld::Get(); }
    // The obstacle is added first and placed afterwards. That works because the navmesh is rebuilt
    // at the next query, not at the moment the component appears, so set everything up before
    // querying.
    NavObstacle* Wall(Vec3 at, Vec3 size) {
        auto* o = GameObject::Create("Wall")->AddComponent<NavObstacle>();
        o->transform().localPosition = at;
        o->size = size;
        return o;
    }
    // Placed before the component is added, so the agent starts out where its object stands.
    NavAgent* Agent(Vec3 at) {
        GameObject* o = GameObject::Create("Agent");
        o->transform.localPosition = at;
        return o->AddComponent<NavAgent>();
    }
    // 50 steps make one second of game time.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) world.Frame(0.02, 0);
    }
    // Steps until `done` or `seconds` of game time; returns the seconds taken.
    template <class Done>
    float StepUntil(Done done, float seconds = 20) {
        // The condition is evaluated before each step and once more at the end, so callers also
        // use it to record something every frame. If it already holds, nothing is stepped and the
        // result is 0. A timeout (1000 steps by default) is not reported, so callers must check
        // the outcome themselves.
        int n = 0;
        while (!done() && n < static_cast<int>(seconds * 50)) {
            Step();
            ++n;
        }
        return static_cast<float>(n) * 0.02f;
    }
    // Horizontal length; height is ignored.
    static float Flat(Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }
    // True only if the navmesh has a point within 5 cm; the point found is not used.
    static bool OnMesh(NavigationWorld& n, Vec3 p) {
        Vec3 out;
        return n.SamplePosition(p, 0.05f, out);
    }
    World world;
};

TEST_F(NavigationTest, ObstaclesAndEdgesAreCarvedWidenedByTheAgentRadius) {
    Wall({0, 1, 0}, {2, 2, 2});  // x and z from -1 to 1; agent radius 0.4
    // The obstacle blocks up to 1 + 0.4 = 1.4, so 1.2 is off the mesh and 1.7 on it. The field
    // ends at 10 - 0.4 = 9.6 in x and 5 - 0.4 = 4.6 in z, so 9.8 and 4.8 are off and 9.3 is on.
    // Each point stays about 0.2 m or more from those lines, so small inaccuracies of the build do
    // not matter.
    struct Case {
        Vec3 point;
        bool walkable;
    } cases[] = {
        {{5, 0, 3}, true},    {{0, 0, 0}, false},    {{1.2f, 0, 0}, false},
        {{1.7f, 0, 0}, true}, {{0, 0, -1.7f}, true}, {{9.8f, 0, 0}, false},
        {{9.3f, 0, 0}, true}, {{0, 0, 4.8f}, false}, {{12, 0, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OnMesh(nav(), c.point), c.walkable) << c.point.x << ", " << c.point.z;
    }
    EXPECT_TRUE(nav().hasNavMesh());
    // Ground with a hole in it cannot be a single convex polygon.
    EXPECT_GT(nav().polygonCount(), 1);
}

TEST_F(NavigationTest, NavMeshFollowsObstaclesAsTheyComeGoAndMove) {
    std::vector<Vec3> path;
    // Refills path and returns its number of points, both ends included: 2 is a straight line,
    // more means a detour.
    auto corners = [&] {
        EXPECT_TRUE(nav().CalculatePath({-8, 0, 0}, {8, 0, 0}, path));
        return path.size();
    };
    EXPECT_EQ(corners(), 2u);  // straight across

    NavObstacle* wall = Wall({0, 1, 0}, {1, 2, 6});
    EXPECT_GT(corners(), 2u);  // enabled: rebuilt before the next query
    // Checks the turning points only, since both ends lie at z = 0. The wall reaches from z = -3
    // to 3, so a detour must turn at 3 or beyond. Writing i + 1 < size() avoids the unsigned
    // wraparound that size() - 1 has on an empty path.
    for (size_t i = 1; i + 1 < path.size(); ++i) EXPECT_GE(std::fabs(path[i].z), 3.0f);

    wall->SetEnabled(false);
    EXPECT_EQ(corners(), 2u);
    wall->SetEnabled(true);
    EXPECT_GT(corners(), 2u);

    // Moving is not seen until asked.
    wall->transform().localPosition = {0, 1, 20};
    EXPECT_GT(corners(), 2u);
    // The wall now stands at z = 20, outside the field, so the rebuilt mesh has no hole left.
    EXPECT_TRUE(nav().Rebuild());
    EXPECT_EQ(corners(), 2u);

    Destroy(wall->gameObject());
    Step();
    EXPECT_EQ(corners(), 2u);
}

TEST_F(NavigationTest, WithoutWalkableGroundThereIsNoNavMesh) {
    Destroy(*GameObject::Find("/Ground"));
    // A frame is run after Destroy so that the object is gone before the mesh is asked about.
    Step();
    NavAgent* agent = Agent({0, 0, 0});
    EXPECT_FALSE(nav().Rebuild());
    EXPECT_FALSE(nav().hasNavMesh());
    // With no mesh there is no nearest point to walk to: the request is refused and leaves no path
    // behind.
    EXPECT_FALSE(agent->SetDestination({5, 0, 0}));
    EXPECT_FALSE(agent->hasPath());
    Step(5);
    EXPECT_FALSE(agent->isOnNavMesh());
    // An agent that found no mesh still counts as registered, unlike a disabled one.
    EXPECT_EQ(nav().agentCount(), 1);
}

TEST_F(NavigationTest, AgentWalksAroundAnObstacleAndStopsWithinStoppingDistance) {
    Wall({0, 1, 0}, {1, 2, 6});
    NavAgent* agent = Agent({-8, 0, 0});
    agent->stoppingDistance = 0.5f;
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    float widest = 0;
    bool entered = false;
    // Records the largest sideways distance and whether the agent's centre ever entered the wall
    // itself, without the 0.4 m margin.
    StepUntil([&] {
        const Vec3 p = agent->transform().Position();
        widest = std::max(widest, std::fabs(p.z));
        entered |= std::fabs(p.x) < 0.5f && std::fabs(p.z) < 3.0f;
        return agent->reached();
    });
    ASSERT_TRUE(agent->reached());
    EXPECT_GT(widest, 3.0f);  // went round the end of the wall
    EXPECT_FALSE(entered);
    EXPECT_LE(Vec3::Distance(agent->transform().Position(), {8, 0, 0}), 0.55f);
    // Arriving drops the path, though the agent may still be moving and needs the steps below to
    // brake.
    EXPECT_FALSE(agent->hasPath());
    // Facing where it went: the last leg heads back towards the middle of the lane and east.
    EXPECT_GT(agent->transform().Forward().x, 0.5f);
    Step(100);  // brakes and stays
    EXPECT_LT(Flat(agent->velocity()), 0.05f);
    EXPECT_LE(Vec3::Distance(agent->transform().Position(), {8, 0, 0}), 0.6f);
}

TEST_F(NavigationTest, ReachedComesAtTheStoppingDistanceAlongThePath) {
    for (float stopping : {0.0f, 1.0f, 3.0f}) {
        NavAgent* agent = Agent({-8, 0, 2});
        agent->stoppingDistance = stopping;
        ASSERT_TRUE(agent->SetDestination({6, 0, 2}));
        float last = 1e9f;
        bool shrinking = true;
        StepUntil([&] {
            // The remaining distance is compared only once the path has been worked out.
            if (!agent->pathPending()) {
                shrinking &= agent->remainingDistance() <= last + 1e-3f;
                last = agent->remainingDistance();
            }
            return agent->reached();
        });
        ASSERT_TRUE(agent->reached()) << stopping;
        EXPECT_TRUE(shrinking) << stopping;
        const float left = Vec3::Distance(agent->transform().Position(), {6, 0, 2});
        // A stopping distance of 0 still counts as reached within about 5 cm, since an agent
        // hardly ever lands exactly on a point.
        EXPECT_LE(left, std::max(stopping, 0.05f) + 0.01f) << stopping;
        // Reached must not come much too early either. For a stopping distance of 0 the bound is
        // -0.2 and always holds.
        EXPECT_GE(left, stopping - 0.2f) << stopping;
        // Removed so that it does not stand in the way of the next agent, which takes the same
        // route.
        Destroy(agent->gameObject());
        Step();
    }
}

TEST_F(NavigationTest, SpeedLimitsHowFastAnAgentWalks) {
    struct Case {
        float speed;
        float changeTo;  // set while walking (0: no change)
    } cases[] = {{1, 0}, {3.5f, 0}, {6, 0}, {2, 5}};
    for (const Case& c : cases) {
        NavAgent* agent = Agent({-9, 0, -3});
        agent->speed = c.speed;
        // High enough that speeding up hardly counts: 6 m/s takes 0.06 s, or three steps.
        agent->acceleration = 100;
        ASSERT_TRUE(agent->SetDestination({9, 0, -3}));
        Step(25);
        if (c.changeTo > 0) agent->speed = c.changeTo;
        const float top = c.changeTo > 0 ? c.changeTo : c.speed;
        // Time to settle at the new speed before measuring. In all 45 steps, 0.9 s, the fastest
        // agent covers at most 5.4 m of its 18 m, so it is not yet braking for the goal.
        Step(10);
        float fastest = 0;
        for (int i = 0; i < 10 && !agent->reached(); ++i) {
            Step();
            fastest = std::max(fastest, Flat(agent->velocity()));
        }
        EXPECT_LE(fastest, top + 0.01f) << c.speed;
        EXPECT_GE(fastest, top * 0.9f) << c.speed;
        Destroy(agent->gameObject());
        Step();
    }
}

TEST_F(NavigationTest, StopHaltsKeepingThePathAndResumeWalksOn) {
    NavAgent* agent = Agent({-8, 0, 0});
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    Step(50);
    agent->Stop();
    EXPECT_TRUE(agent->isStopped());
    Step(50);  // brakes within a second
    const Vec3 held = agent->transform().Position();
    Step(50);
    EXPECT_LT(Vec3::Distance(agent->transform().Position(), held), 0.01f);
    EXPECT_LT(Flat(agent->velocity()), 0.01f);
    // Stopping is not arriving: the path is kept, so Resume needs no new destination.
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FALSE(agent->reached());

    agent->Resume();
    EXPECT_FALSE(agent->isStopped());
    StepUntil([&] { return agent->reached(); });
    EXPECT_TRUE(agent->reached());
}

TEST_F(NavigationTest, DisabledAgentLeavesTheCrowdAndRejoinsWhereItsObjectStands) {
    NavAgent* agent = Agent({-8, 0, 0});
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    Step(25);
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_EQ(nav().agentCount(), 0);
    const Vec3 left = agent->transform().Position();
    Step(25);
    // Compared exactly, because nothing may write to the position of an agent that has left the
    // crowd.
    EXPECT_EQ(agent->transform().Position(), left);

    agent->transform().localPosition = {2, 0, 3};  // carried off while out of the crowd
    agent->SetEnabled(true);
    Step();
    EXPECT_TRUE(agent->isOnNavMesh());
    // The slack covers the step it may already have walked since rejoining.
    EXPECT_LT(Vec3::Distance(agent->transform().Position(), {2, 0, 3}), 0.2f);
    StepUntil([&] { return agent->reached(); });
    EXPECT_TRUE(agent->reached());  // on to the destination it had

    Destroy(agent->gameObject());
    Step();
    EXPECT_EQ(nav().agentCount(), 0);
}

TEST_F(NavigationTest, DestinationOffTheMeshBecomesTheNearestPointOnIt) {
    Wall({0, 1, 0}, {2, 2, 2});
    // The first target is off centre so that one side is clearly nearest: 0.9 m to the mesh edge
    // at z = -1.4, against 1.4 m or more to the others. One radius further in gives -1.8.
    struct Case {
        const char* what;
        Vec3 target;
        Vec3 expected;  // about
    } cases[] = {
        // The navmesh edge is kept an agent radius (0.4) away, so the point is moved in by one.
        {"inside an obstacle, off centre", {0, 0, -0.5f}, {0, 0, -1.8f}},
        {"beyond the side of the field", {5, 0, 30}, {5, 0, 4.0f}},
        {"above the ground", {-5, 3, 2}, {-5, 0, 2}},
    };
    for (const Case& c : cases) {
        NavAgent* agent = Agent({-8, 0, 0});
        // A target off the mesh is accepted, and destination() then tells the point actually used.
        ASSERT_TRUE(agent->SetDestination(c.target)) << c.what;
        const Vec3 d = agent->destination();
        EXPECT_TRUE(OnMesh(nav(), d)) << c.what;
        EXPECT_LT(Vec3::Distance(d, c.expected), 0.3f) << c.what << " " << d.x << "," << d.z;
        StepUntil([&] { return agent->reached(); });
        EXPECT_TRUE(agent->reached()) << c.what;
        Destroy(agent->gameObject());
        Step();
    }
}

TEST_F(NavigationTest, WarpMovesAtOnceAndTheWalkGoesOnFromThere) {
    NavAgent* agent = Agent({-8, 0, 0});
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    Step(10);
    EXPECT_TRUE(agent->Warp({5, 0, -2}));
    // Checked before any frame runs, so Warp itself must move the object.
    EXPECT_LT(Vec3::Distance(agent->transform().Position(), {5, 0, -2}), 0.05f);
    Step();
    // After a frame the crowd must not have pulled the agent back to its old place; the slack is
    // for one step of walking.
    EXPECT_LT(Vec3::Distance(agent->transform().Position(), {5, 0, -2}), 0.2f);
    const float took = StepUntil([&] { return agent->reached(); });
    EXPECT_TRUE(agent->reached());
    EXPECT_LT(took, 3.0f);  // 3.6 m left, not 16
}

TEST_F(NavigationTest, WalkingAgentsFollowARebuiltNavMesh) {
    NavAgent* agent = Agent({-8, 0, 0});
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    Step(25);
    Wall({0, 1, 0}, {1, 2, 6});  // dropped in its way
    bool entered = false;
    // Rebuild is not called here: the running frames have to pick up the new wall and lead the
    // agent onto a new path.
    StepUntil([&] {
        const Vec3 p = agent->transform().Position();
        entered |= std::fabs(p.x) < 0.5f && std::fabs(p.z) < 3.0f;
        return agent->reached();
    });
    EXPECT_TRUE(agent->reached());
    EXPECT_FALSE(entered);
}

TEST_F(NavigationTest, AgentsPassingHeadOnKeepApart) {
    NavAgent* a = Agent({-6, 0, 0});
    // The 0.1 m offset keeps the two from meeting in perfect symmetry.
    NavAgent* b = Agent({6, 0, 0.1f});
    ASSERT_TRUE(a->SetDestination({6, 0, 0}));
    ASSERT_TRUE(b->SetDestination({-6, 0, 0}));
    float closest = 1e9f;
    StepUntil([&] {
        // Sampled each frame, since the smallest gap occurs in passing and is gone by the time
        // both arrive.
        closest =
            std::min(closest, Vec3::Distance(a->transform().Position(), b->transform().Position()));
        return a->reached() && b->reached();
    });
    EXPECT_TRUE(a->reached() && b->reached());
    EXPECT_GT(closest, 0.7f);  // two radii of 0.4, a little squeeze allowed
}

TEST_F(NavigationTest, SpawnerFillsItsAreaAndWalkToSendsEachToItsPartOfTheGoal) {
    GameObject* prefab = world.CreateTemplate("Walker");
    // Three columns share each part of the goal: they queue up, a little over a body apart.
    prefab->AddComponent<NavAgent>()->stoppingDistance = 2;
    auto* walk = prefab->AddComponent<WalkTo>();
    walk->destination = {8, 0, 0};
    // No extent in x, so the goal is a line at x = 8 with z from -3 to 3, the same z range the
    // spawner fills.
    walk->size = {0, 0, 6};
    GameObject* spawnerObject = GameObject::Create("Spawner");
    spawnerObject->transform.localPosition = {-6, 0, 0};
    auto* spawner = spawnerObject->AddComponent<CrowdSpawner>();
    spawner->prefab = prefab;
    spawner->count = 12;
    spawner->size = {4, 0, 6};
    // A single frame must be enough both to spawn all twelve and to give them their destinations.
    Step();
    const auto agents = world.FindObjectsOfType<NavAgent>();
    // Exactly 12 also shows that the template, which carries a NavAgent of its own, is not found
    // as an object of the world.
    ASSERT_EQ(agents.size(), 12u);
    EXPECT_EQ(spawner->spawned(), 12);
    for (NavAgent* a : agents) {
        const Vec3 p = a->transform().Position();
        EXPECT_TRUE(p.x > -8 && p.x < -4 && p.z > -3 && p.z < 3) << p.x << "," << p.z;
        // Its own part of the goal line: straight ahead.
        EXPECT_NEAR(a->destination().x, 8, 0.01f);
        // Both z ranges match, so each agent's share of the goal lies at its own z, give or take
        // the first step.
        EXPECT_NEAR(a->destination().z, p.z, 0.3f);
    }
    StepUntil([&] {
        for (NavAgent* a : agents) {
            if (!a->reached()) return false;
        }
        return true;
    });
    for (NavAgent* a : agents) EXPECT_TRUE(a->reached());
}

TEST_F(NavigationTest, GoalDestroysTheAgentsThatWalkIntoItAndNothingElse) {
    GameObject* goal = GameObject::Create("Goal");
    goal->transform.localPosition = {8, 1, 0};
    auto* box = goal->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // With its centre at x = 8 the trigger covers x from 7 to 9 across the full width of the
    // field, so no walker can pass beside it.
    box->size = {2, 2, 10};
    auto* taker = goal->AddComponent<DestroyOnTrigger>();
    // Found by component name. The post has a collider but no NavAgent, so it must survive
    // although it stands inside the trigger.
    taker->requireComponent = "NavAgent";
    GameObject* post = GameObject::Create("Post");  // a collider without an agent, in the goal
    post->transform.localPosition = {8, 1, 4};
    post->AddComponent<BoxCollider>();

    std::vector<Ref<GameObject>> walkers;
    for (float z : {-3.0f, 0.0f, 3.0f}) {
        NavAgent* a = Agent({-8, 0, z});
        // The body is a child: the agent's object is the one taken.
        GameObject* body = GameObject::Create("Body", &a->gameObject());
        body->transform.localPosition = {0, 0.9f, 0};
        body->AddComponent<CapsuleCollider>()->radius = 0.4f;
        // The target is the far face of the trigger, so a walker has to go in to get there.
        a->SetDestination({9, 0, z});
        walkers.emplace_back(&a->gameObject());
    }
    StepUntil([&] { return taker->destroyed() == 3; });
    EXPECT_EQ(taker->destroyed(), 3);
    // A Ref turns false once its object is destroyed, so it can be tested here where a plain
    // pointer would dangle.
    for (const auto& w : walkers) EXPECT_FALSE(w);
    EXPECT_EQ(nav().agentCount(), 0);
    // A few more frames, in which the post would vanish if it were going to be taken as well.
    Step(10);
    EXPECT_TRUE(GameObject::Find("/Post"));
}

// The stress scenes of bench/scenes load (their content keeps up with the components) and
// their crowds set off.
TEST(NavigationStressScenes, LoadAndSetOff) {
    namespace fs = std::filesystem;
    // A writable array, because mkdtemp replaces the XXXXXX in place; the path is therefore built
    // only after the call.
    char pattern[] = "/tmp/kw-navtest-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path data = pattern;
    for (const char* scene : {"crowd-500", "crowd-2000"}) {
        // The session ends with each pass of the loop, so the second scene starts without the
        // first one's agents.
        GameSession session({data, fs::path(KW_TEST_SOURCE_DIR) / "bench/scenes", scene});
        for (int i = 0; i < 30; ++i) session.world().Frame(1.0 / 60, (i + 1) / 60.0);
        const auto agents = session.world().FindObjectsOfType<NavAgent>();
        EXPECT_EQ(agents.size(), std::string(scene) == "crowd-500" ? 500u : 2000u) << scene;
        int walking = 0;
        for (NavAgent* a : agents)
            walking += a->isOnNavMesh() && a->hasPath() && a->velocity().x > 0.5f;
        // More than nine in ten must be walking: over 450 of 500, over 1800 of 2000. Multiplying
        // before dividing matters, as 9 / 10 alone is 0 in integers.
        EXPECT_GT(walking, static_cast<int>(agents.size()) * 9 / 10) << scene;
        EXPECT_TRUE(NavigationWorld::Get().hasNavMesh()) << scene;
    }
    std::error_code ignored;
    // The error_code overload does not throw on a file system error, so a failed cleanup does not
    // fail the test.
    fs::remove_all(data, ignored);
}

}  // namespace
}  // namespace kw
