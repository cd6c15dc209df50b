// The main thread's post queue: reports posted from other threads run on the thread that
// drains, each once, in each poster's order; one posted while draining waits a frame; a
// failing report does not stop the others. Run under the tsan preset as well.

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/MainThread.h"
#include "host/core/Reflection.h"
#include "host/core/World.h"

namespace kw {
namespace {

TEST(MainThreadTest, ReportsFromManyThreadsRunOnceEachOnTheDrainingThreadInPostOrder) {
    MainThread::Clear();
    constexpr int kThreads = 8;
    constexpr int kPerThread = 2000;
    const std::thread::id main = std::this_thread::get_id();
    // Only the draining thread touches these: a report run elsewhere would race (tsan).
    std::vector<std::vector<int>> seen(kThreads);
    int offMain = 0;
    std::atomic<int> running{kThreads};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                MainThread::Post([&, t, i] {
                    if (std::this_thread::get_id() != main) ++offMain;
                    seen[t].push_back(i);
                });
            }
            --running;
        });
    }
    size_t ran = 0;
    while (running > 0) ran += MainThread::Drain();  // draining while they post
    for (std::thread& p : posters) p.join();
    ran += MainThread::Drain();
    EXPECT_EQ(ran, static_cast<size_t>(kThreads * kPerThread));
    EXPECT_EQ(offMain, 0);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPerThread)) << "thread " << t;
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
    EXPECT_EQ(MainThread::Pending(), 0u);
}

TEST(MainThreadTest, AReportPostedWhileDrainingWaitsAndAFailingOneStopsNoOther) {
    MainThread::Clear();
    std::vector<int> order;
    MainThread::Post([&] {
        order.push_back(1);
        MainThread::Post([&] { order.push_back(3); });
    });
    MainThread::Post([] { throw std::runtime_error("boom"); });
    MainThread::Post([&] { order.push_back(2); });
    EXPECT_EQ(MainThread::Drain(), 3u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(MainThread::Drain(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// Posted reports run in the frame after input, before Update, so that this frame's Update
// already sees what they changed.
class PostedReportProbe : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};
KW_COMPONENT(PostedReportProbe)

TEST(MainThreadTest, TheFrameRunsReportsBeforeUpdate) {
    MainThread::Clear();
    World world;
    int atReport = -1;
    auto* probe = GameObject::Create("Probe")->AddComponent<PostedReportProbe>();
    world.Frame(1.0 / 60, 0);
    ASSERT_EQ(probe->updates, 1);
    MainThread::Post([&] { atReport = probe->updates; });
    world.Frame(1.0 / 60, 0);
    EXPECT_EQ(atReport, 1) << "the report ran before the second frame's Update";
    EXPECT_EQ(probe->updates, 2);
}

}  // namespace
}  // namespace kw
