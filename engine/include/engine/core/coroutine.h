#pragma once

// The one place that knows where the coroutine library lives: the web toolchain's standard
// library still has it under <experimental/coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::co
#else
#include <experimental/coroutine>
// Its compiler warns at every coroutine that this library is going away; it is this build's only.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
namespace engine::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::co
#endif
