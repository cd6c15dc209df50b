// Kills a process that is busy writing the store, over and over, and checks that every write it
// had acknowledged is still there and that the file always opens as a healthy store.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <random>
#include <string>

#include "host/platform/Store.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

// The child: writes ever larger values and reports each one on fd once its setters returned.
[[noreturn]] void WriteUntilKilled(const fs::path& file, int fd) {
    try {
        Store store = Store::Open(file);
        for (int32_t i = store.GetInt("counter", -1) + 1;; ++i) {
            store.SetInt("counter", i);
            store.SetFloat("money", static_cast<float>(i) + 0.5f);
            store.SetString("name", std::to_string(i));
            if (write(fd, &i, sizeof i) != sizeof i) _exit(2);
        }
    } catch (...) {
        _exit(3);
    }
}

TEST(StoreKillTest, AcknowledgedWritesSurviveSigkill) {
    char pattern[] = "/tmp/kw-store-kill-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    const fs::path file = dir / "store.db";

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delay_us(1000, 40000);

    int32_t acked = -1;   // the last value any child reported
    int32_t stored = -1;  // the counter found after the previous kill
    int rounds_with_progress = 0;
    for (int round = 0; round < 100 && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            WriteUntilKilled(file, fds[1]);
        }
        close(fds[1]);
        // The kill lands a random while after the writer's first acknowledged write, so a
        // busy machine that is slow to start the child still tests writes in flight.
        const int32_t before = acked;
        int32_t value;
        ssize_t got = read(fds[0], &value, sizeof value);
        if (got == sizeof value) acked = value;
        usleep(static_cast<useconds_t>(delay_us(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer ended on its own, status " << status;

        while ((got = read(fds[0], &value, sizeof value)) == sizeof value) acked = value;
        ASSERT_EQ(got, 0) << "partial report, errno " << errno;
        close(fds[0]);
        if (acked > before) ++rounds_with_progress;

        testing::internal::CaptureStderr();
        {
            Store store = Store::Open(file);
            const int32_t counter = store.GetInt("counter", -1);
            // At most one write may have landed after the last report (or after the value
            // the writer started from, if it reported nothing).
            EXPECT_GE(counter, acked);
            EXPECT_LE(counter, std::max(acked, stored) + 1);
            stored = counter;
            // The three keys are written in order, so a later key never runs ahead.
            // Absent keys read as the values of write -1.
            const float money = store.GetFloat("money", -0.5f);
            EXPECT_GE(money, static_cast<float>(acked) + 0.5f);
            EXPECT_LE(money, static_cast<float>(counter) + 0.5f);
            const std::string name = store.GetString("name", "-1");
            EXPECT_GE(std::stoi(name), acked);
            EXPECT_LE(std::stoi(name), static_cast<int>(money));
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the store complained on open";
        for (const auto& entry : fs::directory_iterator(dir)) {
            EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
                << entry.path() << " was moved aside";
        }
    }
    // Guards against a test that never let a writer get going.
    EXPECT_GT(rounds_with_progress, 50);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace kw
