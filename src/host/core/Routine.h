#pragma once
// Timed behaviour as C++20 coroutines. A component starts a routine with StartRoutine();
// the routine suspends on Wait (game seconds, stops while the time scale is 0),
// WaitRealtime (unscaled seconds) or NextFrame, and may co_await another Routine to run it
// to its end. The scheduler resumes routines once per frame, after Update.
//
//     Routine Blink() {
//         while (true) { Toggle(); co_await Wait(0.5f); }
//     }
//     StartRoutine(Blink());

#include <cstdint>
#include <exception>
#include <utility>

#include "host/core/Coro.h"

namespace kw {

// What a suspended routine is waiting for.
struct WaitCondition {
    enum class Kind { NextFrame, GameTime, RealTime };
    Kind kind = Kind::NextFrame;
    double until = 0;         // in the clock of `kind`
    int64_t afterFrame = -1;  // the frame it suspended in (never resumed in that one)
};

class Routine {
public:
    struct promise_type {
        promise_type* root = this;              // the outermost routine of a chain of co_awaits
        promise_type* leaf = this;              // on the root: the innermost routine now running
        coro::coroutine_handle<> continuation;  // the routine that awaits this one
        WaitCondition wait;                     // on the root: what the leaf waits for
        std::exception_ptr error;
        bool done = false;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    // Hands the coroutine to its new owner (the scheduler).
    Handle Release() { return std::exchange(handle_, {}); }

    // co_await on a Routine runs it inside the awaiting one until it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        coro::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Awaitable that suspends the routine until its condition holds.
struct WaitAwaiter {
    WaitCondition::Kind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes after `seconds` of game time (scaled; frozen while the time scale is 0).
inline WaitAwaiter Wait(float seconds) {
    return {WaitCondition::Kind::GameTime, seconds};
}
// Resumes after `seconds` of unscaled time.
inline WaitAwaiter WaitRealtime(float seconds) {
    return {WaitCondition::Kind::RealTime, seconds};
}
// Resumes in the next frame.
inline WaitAwaiter NextFrame() {
    return {WaitCondition::Kind::NextFrame, 0};
}

}  // namespace kw
