#pragma once
// The one scheduler of routines and delayed calls. Every entry has an owner component; it
// ends with the owner, and routines (not delayed calls) end when the owner's object is
// deactivated. Entries started while the scheduler runs are safe: a routine runs to its
// first suspension at once and is resumed no earlier than the next frame.

#include <cstdint>
#include <functional>
#include <vector>

#include "host/core/Routine.h"

namespace kw {

class Component;

// Identifies one started routine or delayed call, for stopping just that one.
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the routine to its first suspension and keeps it if it has not ended.
    RoutineId Start(Component* owner, Routine routine);
    // Calls `call` after `delay` game seconds, then every `repeat` seconds if repeat > 0.
    RoutineId Invoke(Component* owner, std::function<void()> call, float delay, float repeat);

    // Ends one entry; ending the running routine from inside itself takes effect when it
    // next suspends.
    void Stop(RoutineId id);
    // Ends the owner's routines and, if `invokesToo`, its delayed calls.
    void StopOwner(const Component* owner, bool invokesToo);
    // Ends the owner's delayed calls only.
    void CancelInvokes(const Component* owner);
    bool IsRunning(RoutineId id) const;

    // Resumes every routine whose wait is over and fires due calls.
    void Resume(double gameTime, double realTime, uint64_t frame);
    // Ends everything (world shutdown).
    void Clear();

    size_t Count() const;

private:
    struct Entry {
        RoutineId id;
        Component* owner;
        Routine::Handle routine;     // null for a delayed call
        std::function<void()> call;  // the delayed call
        double due = 0;              // game time of the next call
        float repeat = 0;
        bool stopped = false;
    };

    bool Ready(const Entry& e, double gameTime, double realTime, uint64_t frame) const;
    void Run(size_t index);
    void Sweep();
    static void Finish(Entry& e);

    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    int running_ = -1;  // index of the entry being resumed, -1 when none
    bool dirty_ = false;
};

}  // namespace kw
