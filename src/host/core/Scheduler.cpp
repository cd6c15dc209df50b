/*
 * Runs coroutines and delayed calls from one list of entries, each with an owning component.
 * Resume walks the list by index and runs the entries that are ready. Stopping only marks an
 * entry; Sweep removes the marked ones once nothing is running, because Run relies on its index
 * and on the coroutine frame staying in place. An exception from a routine or delayed call is
 * logged with the owner's path instead of reaching the caller.
 */
#include "host/core/Scheduler.h"

#include <algorithm>
#include <exception>

#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/HookFailures.h"
#include "host/core/Time.h"
#include "host/platform/Log.h"

namespace kw {
namespace {

// Rounding can leave a clock just short of its target: ten additions of 0.1 as doubles give
// slightly less than 1.0, and this slack still lets a wait until 1.0 end.
constexpr double kEpsilon = 1e-9;

void LogFailure(const Component* owner, const char* what, std::exception_ptr error) {
    std::string message;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown error";
    }
    std::string where = owner ? owner->gameObject().Path() : std::string("?");
    HookFailures::Report(log::Cat(what, " on ", where, " failed: ", message));
}

}  // namespace

Scheduler::~Scheduler() {
    Clear();
}

RoutineId Scheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    RoutineId id{nextId_++};
    entries_.push_back(Entry{id, owner, h, {}, 0, 0, false});
    // Runs the routine at once, up to its first wait. It may end or be stopped in there, in which
    // case the caller gets an empty id.
    Run(entries_.size() - 1);
    return IsRunning(id) ? id : RoutineId{};
}

RoutineId Scheduler::Invoke(Component* owner, std::function<void()> call, float delay,
                            float repeat) {
    RoutineId id{nextId_++};
    entries_.push_back(
        Entry{id, owner, {}, std::move(call), Time::TimeSinceStart() + delay, repeat, false});
    return id;
}

void Scheduler::Stop(RoutineId id) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].id == id && !entries_[i].stopped) {
            entries_[i].stopped = true;
            dirty_ = true;
        }
    }
    if (running_ < 0) Sweep();
}

void Scheduler::StopOwner(const Component* owner, bool invokesToo) {
    for (Entry& e : entries_) {
        // A set coroutine handle marks a routine; entries without one are delayed calls, which are
        // kept unless invokesToo is set.
        if (e.owner == owner && !e.stopped && (e.routine || invokesToo)) {
            e.stopped = true;
            dirty_ = true;
        }
    }
    if (running_ < 0) Sweep();
}

void Scheduler::CancelInvokes(const Component* owner) {
    for (Entry& e : entries_) {
        if (e.owner == owner && !e.routine && !e.stopped) {
            e.stopped = true;
            dirty_ = true;
        }
    }
    if (running_ < 0) Sweep();
}

bool Scheduler::IsRunning(RoutineId id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.id == id && !e.stopped; });
}

size_t Scheduler::Count() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

bool Scheduler::Ready(const Entry& e, double gameTime, double realTime, uint64_t frame) const {
    if (e.stopped) return false;
    if (!e.routine) return gameTime + kEpsilon >= e.due;
    const WaitCondition& w = e.routine.promise().wait;
    if (static_cast<int64_t>(frame) <= w.afterFrame) return false;
    switch (w.kind) {
        case WaitCondition::Kind::NextFrame:
            return true;
        case WaitCondition::Kind::GameTime:
            return gameTime + kEpsilon >= w.until;
        case WaitCondition::Kind::RealTime:
            return realTime + kEpsilon >= w.until;
    }
    return false;
}

void Scheduler::Run(size_t index) {
    int saved = running_;
    running_ = static_cast<int>(index);
    Entry& e = entries_[index];
    if (e.routine) {
        Routine::Handle root = e.routine;
        // While routine A awaits routine B the leaf is B, so resuming the root's own handle would
        // wake A before B has ended.
        Routine::promise_type* leaf = root.promise().leaf;
        coro::coroutine_handle<Routine::promise_type>::from_promise(*leaf).resume();
        // The vector may have grown while the routine ran: look the entry up again.
        Entry& after = entries_[index];
        if (root.promise().done) {
            // A failure in an awaited routine is rethrown in its parent, so only an error that
            // leaves the root is reported here.
            if (root.promise().error) LogFailure(after.owner, "routine", root.promise().error);
            after.stopped = true;
            dirty_ = true;
        }
    } else {
        std::function<void()> call = e.call;  // the call may cancel its own entry
        if (e.repeat > 0) {
            // Counts from the due time, not from now, so lateness does not add up: due 1.0, repeat
            // 0.5 and run at 1.2 gives 1.5. The entry is updated before the call, which may stop
            // it or grow the vector.
            e.due += e.repeat;
        } else {
            e.stopped = true;
            dirty_ = true;
        }
        try {
            call();
        } catch (...) {
            LogFailure(entries_[index].owner, "delayed call", std::current_exception());
        }
    }
    running_ = saved;
}

void Scheduler::Resume(double gameTime, double realTime, uint64_t frame) {
    // Entries appended during the pass are visited too; their waits keep them from
    // running again in the frame they were started.
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (Ready(entries_[i], gameTime, realTime, frame)) Run(i);
    }
    Sweep();
}

void Scheduler::Finish(Entry& e) {
    if (e.routine) e.routine.destroy();
    e.routine = {};
    e.call = nullptr;
}

void Scheduler::Sweep() {
    if (!dirty_ || running_ >= 0) return;
    dirty_ = false;
    // Destroying a coroutine frame may run destructors that stop other entries; take
    // the finished ones out first so that the vector is not changed while we walk it.
    std::vector<Entry> finished;
    // The partition is stable so that the remaining entries keep the order in which they were
    // started.
    auto keep = std::stable_partition(entries_.begin(), entries_.end(),
                                      [](const Entry& e) { return !e.stopped; });
    std::move(keep, entries_.end(), std::back_inserter(finished));
    entries_.erase(keep, entries_.end());
    for (Entry& e : finished) Finish(e);
    // Destructors run by Finish may have marked further entries, which need another pass.
    if (dirty_) Sweep();
}

void Scheduler::Clear() {
    for (Entry& e : entries_) e.stopped = true;
    dirty_ = true;
    int saved = running_;
    // Sweep does nothing while running_ is non-negative, so the index is hidden for this one call.
    running_ = -1;
    Sweep();
    running_ = saved;
}

}  // namespace kw
