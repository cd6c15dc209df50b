// Routines and delayed calls: clocks, nesting, stopping, ownership.

#include <gtest/gtest.h>

#include <vector>

#include "host/core/Time.h"
#include "host/core/World.h"

namespace kw {
namespace {

// Owns the routines and delayed calls under test. Ping is reflected by name because Invoke("Ping",
// ...) looks it up that way.
class Host : public Component {
public:
    int pings = 0;
    void Ping() { ++pings; }
    static void Reflect(TypeBuilder& t) { t.Method("Ping", &Host::Ping); }
};
KW_COMPONENT(Host)

// Counts how many of its kind are alive, to see coroutine frames being freed.
struct Guard {
    static inline int alive = 0;
    Guard() { ++alive; }
    ~Guard() { --alive; }
};

class RoutineTest : public ::testing::Test {
protected:
    // The count is static and the time scale global, so both would leak into the next test if they
    // were not put back.
    void SetUp() override { Guard::alive = 0; }
    void TearDown() override { Time::SetTimeScale(1); }
    // Frames run until `done` or `limit`; returns the number run.
    int FramesUntil(const bool& done, int limit = 1000) {
        // The flag is a reference that a routine sets while frames run. With a flag nobody sets,
        // this simply runs `limit` frames.
        int n = 0;
        while (!done && n < limit) {
            world.Frame(1.0 / 60.0, 0);
            ++n;
        }
        return n;
    }
    // Must stay above host, which is created in this world when the fixture is built.
    World world;
    Host* host = GameObject::Create("host")->AddComponent<Host>();
};

Routine WaitThenSet(WaitAwaiter wait, bool& done) {
    co_await wait;
    done = true;
}

TEST_F(RoutineTest, WaitsFollowTheirClock) {
    struct Case {
        const char* what;
        float scale;
        WaitAwaiter wait;
        // A frame is 1/60 s of real time, so one game second takes 60 frames at scale 1 and 30 at
        // scale 2. At scale 0 game time stands still and the frame limit is what comes back.
        int frames;  // frames until the routine resumes; 1000 = never
    } cases[] = {
        {"game 1 s at scale 1", 1, Wait(1), 60},
        {"game 1 s at scale 2", 2, Wait(1), 30},
        {"game 1 s at scale 0 never", 0, Wait(1), 1000},
        {"real 1 s at scale 0", 0, WaitRealtime(1), 60},
        {"real 1 s at scale 2", 2, WaitRealtime(1), 60},
        {"next frame", 0, NextFrame(), 1},
        {"game 0 s still waits a frame", 1, Wait(0), 1},
    };
    for (const Case& c : cases) {
        Time::SetTimeScale(c.scale);
        bool done = false;
        host->StartRoutine(WaitThenSet(c.wait, done));
        EXPECT_FALSE(done) << c.what;  // runs to its first wait at once, no further
        EXPECT_EQ(FramesUntil(done), c.frames) << c.what;
        // The case that never resumes still holds a reference to `done`, which dies with this pass
        // of the loop, so its routine must be ended first.
        host->StopAllRoutines();
    }
}

Routine Child(std::vector<int>& trace) {
    Guard g;
    trace.push_back(1);
    co_await Wait(0.5f);
    trace.push_back(2);
}

Routine Parent(std::vector<int>& trace, bool& done) {
    trace.push_back(0);
    co_await Child(trace);
    trace.push_back(3);
    co_await Child(trace);
    trace.push_back(4);
    done = true;
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEnd) {
    std::vector<int> trace;
    bool done = false;
    host->StartRoutine(Parent(trace, done));
    // Starting runs through the parent into the child without a frame in between, up to the
    // child's wait.
    EXPECT_EQ(trace, (std::vector<int>{0, 1}));
    // Two children in a row wait 0.5 s each, 30 + 30 frames, and going from one to the next costs
    // no extra frame.
    EXPECT_EQ(FramesUntil(done), 60);
    EXPECT_EQ(trace, (std::vector<int>{0, 1, 2, 3, 1, 2, 4}));
    EXPECT_EQ(Guard::alive, 0);
    EXPECT_EQ(world.scheduler().Count(), 0u);
}

Routine Forever(int& ticks) {
    Guard g;
    while (true) {
        ++ticks;
        co_await NextFrame();
    }
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwner) {
    int ticks = 0;
    bool never = false;
    std::vector<int> trace;
    host->StartRoutine(Forever(ticks));
    host->StartRoutine(Parent(trace, never));
    // One guard is in Forever, the other in the Child that Parent is awaiting; Parent has none
    // itself.
    EXPECT_EQ(Guard::alive, 2);
    FramesUntil(never, 3);
    // The object is not gone at once: its routine still gets its turn in the next frame, which
    // makes 1 + 3 + 1 ticks.
    Destroy(&host->gameObject());
    FramesUntil(never, 1);
    EXPECT_EQ(Guard::alive, 0);  // suspended frames and their nested children freed
    EXPECT_EQ(world.scheduler().Count(), 0u);
    EXPECT_EQ(ticks, 5);  // once at the start, once per frame, the last frame included
}

TEST_F(RoutineTest, StoppingOneOrAll) {
    int a = 0, b = 0;
    RoutineId first = host->StartRoutine(Forever(a));
    host->StartRoutine(Forever(b));
    bool never = false;
    FramesUntil(never, 2);
    host->StopRoutine(first);
    FramesUntil(never, 2);
    // The stopped routine ticked at its start and in two frames, the other in two frames more.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    host->StopAllRoutines();
    FramesUntil(never, 2);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(Guard::alive, 0);
}

// Stopping does not unwind the running code: the first increment still happens, the one after the
// wait does not.
Routine StopsItself(Host& h, int& after) {
    h.StopAllRoutines();  // takes effect at the next suspension
    ++after;
    co_await NextFrame();
    ++after;
}

// Fails in a frame and not at the start, so the exception comes up while the world is running
// routines. It must end this routine and leave the frame loop going.
Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, ARoutineMayStopItselfAndAFailingOneEnds) {
    int after = 0;
    host->StartRoutine(StopsItself(*host, after));
    host->StartRoutine(Throws());
    bool never = false;
    FramesUntil(never, 3);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(world.scheduler().Count(), 0u);
}

TEST_F(RoutineTest, DelayedCallsRunOnGameTimeAndSurviveDeactivation) {
    int calls = 0;
    host->Invoke([&] { ++calls; }, 0.5f);
    // First after 0.25 s and then every 0.25 s, so the 60 frames below hold four calls, at 0.25,
    // 0.5, 0.75 and 1 s.
    host->Invoke("Ping", 0.25f, 0.25f);
    // An unknown name is reported by the return value, and nothing is queued.
    EXPECT_FALSE(host->Invoke("NoSuchMethod", 1));
    bool never = false;
    host->gameObject().SetActive(false);  // routines would end here; delayed calls do not
    FramesUntil(never, 60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(host->pings, 4);
    host->CancelInvoke();
    FramesUntil(never, 60);
    EXPECT_EQ(host->pings, 4);
    host->gameObject().SetActive(true);
    host->Invoke([&] { ++calls; }, 1.0f);
    // The call is due after 1 s and two seconds are run, so the count staying at 1 shows that it
    // went with its owner.
    Destroy(&host->gameObject());
    FramesUntil(never, 120);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace kw
