// Forced into every web translation unit: the browser toolchain's libc++ has no std::bit_cast yet. The
// compiler's builtin gives the standard's behaviour for trivially copyable types of equal size.
#pragma once

#ifdef __cplusplus
#include <bit>
#include <type_traits>

#if !defined(__cpp_lib_bit_cast)
namespace std {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

}  // namespace std
#endif
#endif
