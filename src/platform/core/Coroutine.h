#pragma once
// The one place that picks the coroutine header: the browser's libc++ 13 still keeps it
// under <experimental/coroutine>.
#if __has_include(<coroutine>) && !defined(HUESTICK_EXPERIMENTAL_COROUTINE)
#include <coroutine>
namespace hs::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace hs::co
#else
#include <experimental/coroutine>
namespace hs::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace hs::co
#endif
