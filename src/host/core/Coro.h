#pragma once
// The one place that reaches the coroutine header: <coroutine> where the standard library
// has it, <experimental/coroutine> on older libc++ (the Android and web toolchains).

#if __has_include(<coroutine>)
#include <coroutine>
namespace kw::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace kw::coro
#else
#include <experimental/coroutine>
namespace kw::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace kw::coro
#endif
