// Checks of web/compat against the results the standard library gives on the desktop, run under node by
// scripts/test after the browser build (GoogleTest is not built for the browser toolchain).
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <system_error>

namespace {

// Counts the failed checks of the whole run. A failure prints its line and the run goes on, so one
// run shows every mismatch; main turns the count into the exit code. ExpectText compares printed
// text through ToChars, ExpectParse compares value, characters used and error code, and the last
// checks combine printing, parsing and bit_cast.
int gFailures = 0;

void Check(bool ok, const std::string& what) {
    if (ok) return;
    ++gFailures;
    std::printf("FAILED: %s\n", what.c_str());
}

// An error becomes the text "<error>", which matches no expected form, so it shows up as an
// ordinary mismatch.
template <class T>
std::string ToChars(T value, bool scientific = false) {
    char buffer[64];
    auto r = scientific ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific)
                        : std::to_chars(buffer, buffer + sizeof buffer, value);
    return r.ec == std::errc{} ? std::string(buffer, r.ptr) : "<error>";
}

// T follows the literal, so 0.1f tests the float overload and 0.1 the double one.
template <class T>
void ExpectText(T value, const char* expected, bool scientific = false) {
    auto got = ToChars(value, scientific);
    Check(got == expected, std::string("to_chars: expected ") + expected + ", got " + got);
}

void ExpectParse(const char* text, double expected, std::size_t used, std::errc ec = {}) {
    // A start value no case expects, so a parse that reports success without storing a result is
    // caught.
    double value = -12345.0;
    std::string s(text);
    auto r = std::from_chars(s.data(), s.data() + s.size(), value);
    bool ok = r.ec == ec && static_cast<std::size_t>(r.ptr - s.data()) == used;
    // On an expected error only the code and the stop position count, and `expected` is ignored.
    // NaN needs its own test because it never equals itself.
    if (ec == std::errc{}) ok = ok && (std::isnan(expected) ? std::isnan(value) : value == expected);
    Check(ok, std::string("from_chars of \"") + text + "\"");
}

}  // namespace

int main() {
    const double inf = std::numeric_limits<double>::infinity();
    // The shortest round-trip form, fixed when it is no longer than scientific; the expected texts are
    // what libstdc++ writes.
    ExpectText(0.0, "0");
    // -0.0 compares equal to 0, so the sign has to come from the sign bit.
    ExpectText(-0.0, "-0");
    ExpectText(1.0, "1");
    ExpectText(0.1, "0.1");
    ExpectText(-2.5, "-2.5");
    ExpectText(1.0 / 3, "0.3333333333333333");
    ExpectText(123456.0, "123456");
    ExpectText(0.001, "0.001");
    // Fixed "0.0001" takes 6 characters against 5 here; 0.001 above ties at 5 and stays fixed.
    ExpectText(0.0001, "1e-04");
    ExpectText(1e-7, "1e-07");
    ExpectText(1e15, "1e+15");
    ExpectText(1e21, "1e+21");
    // Fixed wins with 21 characters against 22 for "1.2345678901234568e+20", and then shows the
    // double's exact integer value, not its 17 shortest digits padded with zeros.
    ExpectText(123456789012345680000.0, "123456789012345683968");
    ExpectText(5e-324, "5e-324");
    ExpectText(1.7976931348623157e308, "1.7976931348623157e+308");
    ExpectText(0.1f, "0.1");
    ExpectText(3.4028235e38f, "3.4028235e+38");
    ExpectText(1e-45f, "1e-45");
    ExpectText(16777216.0f, "16777216");
    ExpectText(inf, "inf");
    ExpectText(-inf, "-inf");
    ExpectText(std::nan(""), "nan");
    ExpectText(-std::nan(""), "-nan");
    ExpectText(1.0, "1e+00", true);
    ExpectText(123.0, "1.23e+02", true);
    ExpectText(0.5, "5e-01", true);
    ExpectText(0.0, "0e+00", true);
    ExpectText(1e100, "1e+100", true);
    char tiny[3];
    // "0.125" needs 5 characters and the buffer has 3.
    Check(std::to_chars(tiny, tiny + sizeof tiny, 0.125).ec == std::errc::value_too_large,
          "to_chars into too small a buffer");

    // The general format: no leading '+' or space, no hexadecimal, out of range reported.
    ExpectParse("1.5", 1.5, 3);
    ExpectParse("-0.25e2", -25.0, 7);
    ExpectParse("1.5abc", 1.5, 3);
    // Only the "0" is read, so the parse succeeds with one character used.
    ExpectParse("0x10", 0.0, 1);
    ExpectParse("inf", inf, 3);
    ExpectParse("nan", std::nan(""), 3);
    // The whole number is still consumed, so the stop position is 5 despite the error.
    ExpectParse("1e400", 0, 5, std::errc::result_out_of_range);
    ExpectParse("+1", 0, 0, std::errc::invalid_argument);
    ExpectParse(" 1", 0, 0, std::errc::invalid_argument);
    ExpectParse("", 0, 0, std::errc::invalid_argument);
    // Every double printed reads back bit for bit.
    for (double v : {0.1, 2.0 / 3, 1e-300, 6.02214076e23, 4.9e-324, 1.0 + 1e-15}) {
        auto text = ToChars(v);
        double back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        // Comparing bits is stricter than ==, which would let 0 and -0 pass as the same.
        Check(std::bit_cast<std::uint64_t>(back) == std::bit_cast<std::uint64_t>(v), "round trip of " + text);
    }

    Check(std::bit_cast<std::uint32_t>(1.0f) == 0x3F800000u, "bit_cast of 1.0f");
    Check(std::bit_cast<double>(std::uint64_t{0x4000000000000000}) == 2.0, "bit_cast to 2.0");

    // The nonzero exit code tells the calling script that a check failed.
    if (gFailures) {
        std::printf("compat: %d failed\n", gFailures);
        return 1;
    }
    std::printf("compat: ok\n");
    return 0;
}
