/*
 * Links co_awaited routines into a chain that shares one root, where the scheduler finds the
 * innermost routine and the condition it waits for. Awaiting passes control down to the child, and
 * finishing passes it back up.
 */
#include "host/core/Routine.h"

#include "host/core/Time.h"

namespace kw {

coro::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    coro::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    p.done = true;
    if (p.continuation) {
        // Back to the awaiting routine, which is now the innermost one again.
        auto parent = coro::coroutine_handle<promise_type>::from_address(p.continuation.address());
        p.root->leaf = &parent.promise();
        return p.continuation;
    }
    // With nobody awaiting this routine, control returns to whoever called resume().
    return coro::noop_coroutine();
}

coro::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
    promise_type& child_p = child.promise();
    promise_type& parent_p = parent.promise();
    child_p.continuation = parent;
    child_p.root = parent_p.root;
    parent_p.root->leaf = &child_p;
    return child;
}

// The wait is stored on the root, the one handle the scheduler holds. Suspending inside frame 7,
// or between frames when the count reads 8, stores 7 as afterFrame, so frame 8 may resume it.
void WaitAwaiter::await_suspend(Routine::Handle h) const noexcept {
    WaitCondition& w = h.promise().root->wait;
    w.kind = kind;
    // Between frames, the frame it suspended in is the one that just ended.
    w.afterFrame = static_cast<int64_t>(Time::FrameCount()) - (Time::InFrame() ? 0 : 1);
    switch (kind) {
        case WaitCondition::Kind::GameTime:
            w.until = Time::TimeSinceStart() + seconds;
            break;
        case WaitCondition::Kind::RealTime:
            w.until = Time::UnscaledTime() + seconds;
            break;
        case WaitCondition::Kind::NextFrame:
            w.until = 0;
            break;
    }
}

}  // namespace kw
