// Forced into every web translation unit: the browser toolchain's libc++ formats only integers with
// std::to_chars. These overloads give float and double the standard's shortest round-trip forms (plain:
// the shorter of fixed and scientific, fixed on a tie; scientific) by finding the fewest significant digits
// that read back to the same value.
#pragma once

#ifdef __cplusplus
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace std {

struct ZoShortestDigits {
    string Digits;     // significant digits, no dot, no sign
    int Exponent = 0;  // of the first digit
};

template <class T>
inline ZoShortestDigits ZoShortest(T value) {
    char text[64];
    constexpr int MAX_DIGITS = sizeof(T) == sizeof(float) ? 9 : 17;
    for (int precision = 0; precision < MAX_DIGITS; ++precision) {
        snprintf(text, sizeof text, "%.*e", precision, static_cast<double>(value));
        T back;
        if constexpr (sizeof(T) == sizeof(float))
            back = strtof(text, nullptr);
        else
            back = strtod(text, nullptr);
        if (back == value) break;
    }
    ZoShortestDigits out;
    const char* e = strchr(text, 'e');
    for (const char* p = text; p != e; ++p)
        if (*p >= '0' && *p <= '9') out.Digits += *p;
    out.Exponent = atoi(e + 1);
    while (out.Digits.size() > 1 && out.Digits.back() == '0') out.Digits.pop_back();
    return out;
}

inline string ZoScientific(const ZoShortestDigits& d) {
    string s(1, d.Digits[0]);
    if (d.Digits.size() > 1) s += "." + d.Digits.substr(1);
    char exponent[8];
    snprintf(exponent, sizeof exponent, "e%c%02d", d.Exponent < 0 ? '-' : '+', abs(d.Exponent));
    return s + exponent;
}

// `magnitude` is the value itself: an integer past its shortest digits is written with its exact digits,
// as the standard asks (of equally short forms, the one nearest the value).
inline string ZoFixed(const ZoShortestDigits& d, double magnitude) {
    const int n = static_cast<int>(d.Digits.size());
    if (d.Exponent < 0) return "0." + string(static_cast<size_t>(-d.Exponent - 1), '0') + d.Digits;
    if (d.Exponent + 1 >= n) {
        char exact[400];
        snprintf(exact, sizeof exact, "%.0f", magnitude);
        return exact;
    }
    return d.Digits.substr(0, static_cast<size_t>(d.Exponent + 1)) + "." +
           d.Digits.substr(static_cast<size_t>(d.Exponent + 1));
}

template <class T>
inline to_chars_result ZoToCharsFloat(char* first, char* last, T value, bool scientificOnly) {
    string text;
    if (isnan(value)) {
        text = signbit(value) ? "-nan" : "nan";
    } else if (isinf(value)) {
        text = value < 0 ? "-inf" : "inf";
    } else {
        auto digits = ZoShortest(fabs(value));
        if (value == 0) digits = {"0", 0};
        string body = ZoScientific(digits);
        if (!scientificOnly) {
            string fixed = ZoFixed(digits, fabs(static_cast<double>(value)));
            if (fixed.size() <= body.size()) body = fixed;
        }
        text = (signbit(value) ? "-" : "") + body;
    }
    if (static_cast<size_t>(last - first) < text.size()) return {last, errc::value_too_large};
    memcpy(first, text.data(), text.size());
    return {first + text.size(), errc{}};
}

inline to_chars_result to_chars(char* first, char* last, float value) {
    return ZoToCharsFloat(first, last, value, false);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return ZoToCharsFloat(first, last, value, false);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
    return ZoToCharsFloat(first, last, value, format == chars_format::scientific);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
    return ZoToCharsFloat(first, last, value, format == chars_format::scientific);
}

}  // namespace std
#endif
