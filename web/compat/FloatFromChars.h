// Forced into every web translation unit: the browser toolchain's libc++ parses only integers with
// std::from_chars. These overloads give float and double the standard's general-format behaviour (no
// leading space or '+', no "0x" form, out of range leaves the value alone) by way of strtof/strtod, which
// read the "C" locale, the only one a page has.
#pragma once

#ifdef __cplusplus
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace std {

template <class T>
inline from_chars_result ZoFromCharsFloat(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last || *p == '+' || *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' ||
        *p == '\v')
        return {first, errc::invalid_argument};
    string text(first, last);
    // strtod would read "0x1p3" as hexadecimal; the general format stops after the "0".
    if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        text.resize(static_cast<size_t>(p - first) + 1);
    errno = 0;
    char* end = nullptr;
    T parsed;
    if constexpr (sizeof(T) == sizeof(float))
        parsed = strtof(text.c_str(), &end);
    else
        parsed = strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE && std::isinf(parsed)) return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc{}};
}

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return ZoFromCharsFloat(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return ZoFromCharsFloat(first, last, value);
}

}  // namespace std
#endif
