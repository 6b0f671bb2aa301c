// The standard coroutine names, std::coroutine_handle and friends, on every toolchain we build with. The
// browser toolchain's libc++ ships them only as std::experimental; there they are brought into std, all
// but coroutine_traits, which the compiler then finds (with a deprecation note) in std::experimental.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::noop_coroutine_promise;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
