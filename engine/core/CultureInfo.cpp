// CultureInfo: number formatting and the float-style parse.
#include "engine/core/CultureInfo.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/InvariantCulture.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeService.h"

namespace Engine {
namespace {

// The culture is the world's, so a test that switches it leaves the next world invariant.
struct CurrentCultureState final : RuntimeService {
    CultureInfo Culture = CultureInfo::InvariantCulture();
};

// Gives a mutable reference into the world's state, which SetCurrentCulture writes through.
CultureInfo& Current() {
    return Runtime::Current().Service<CurrentCultureState>().Culture;
}

// Folds only the ASCII letters; other bytes must match exactly, so a symbol with accented letters
// is matched in its own case.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

// Checks the float-style grammar and rewrites the text for from_chars: no white space, no leading '+',
// '.' as the decimal point. `significant` tells whether any digit is non-zero, `magnitude` is the decimal
// exponent of the leading significant digit (for telling overflow from underflow).
struct Scanned {
    std::string Text;
    bool Significant = false;
    // "123.4" gives 3, "0.5" gives 0 and "0.001" gives -2. For a text of zeros the number means
    // nothing, so Significant has to be checked first.
    long long Magnitude = 0;
};

[[noreturn]] void NotANumber(std::string_view text) {
    throw FormatError("'" + std::string(text) + "' is not a number");
}

// Walks the text once: sign, digits with at most one separator, then exponent. Whatever is left
// over makes the text invalid.
Scanned Scan(const CultureInfo& c, std::string_view text) {
    std::string_view s = InvariantCulture::Trim(text);
    Scanned out;
    bool negative = false;
    // starts_with is true for an empty string, so without the empty check a culture with no
    // negative sign would turn every number negative.
    if (!c.NegativeSign.empty() && s.starts_with(c.NegativeSign)) {
        negative = true;
        s.remove_prefix(c.NegativeSign.size());
    } else if (!c.PositiveSign.empty() && s.starts_with(c.PositiveSign)) {
        s.remove_prefix(c.PositiveSign.size());
    }
    // The culture's sign becomes an ASCII '-', the one sign from_chars and ParseInt32 look for.
    if (negative) out.Text += '-';

    long long integerDigits = 0, leadingZeros = 0, fractionZerosBeforeFirst = 0;
    bool seenPoint = false, anyDigit = false, seenSignificant = false;
    while (!s.empty()) {
        char ch = s.front();
        if (ch >= '0' && ch <= '9') {
            anyDigit = true;
            // Has to come before the counting below, so that the first non-zero digit is not
            // itself counted as a leading zero: "007" has three integer digits and two leading
            // zeros.
            if (ch != '0' && !seenSignificant) seenSignificant = true;
            if (!seenPoint) {
                ++integerDigits;
                if (!seenSignificant) ++leadingZeros;
            } else if (!seenSignificant) {
                ++fractionZerosBeforeFirst;
            }
            out.Text += ch;
            s.remove_prefix(1);
        } else if (!seenPoint && !c.NumberDecimalSeparator.empty() &&
                   s.starts_with(c.NumberDecimalSeparator)) {
            seenPoint = true;
            out.Text += '.';
            s.remove_prefix(c.NumberDecimalSeparator.size());
        } else {
            // A second decimal separator also ends up here, and is then refused as left-over text.
            break;
        }
    }
    // Refuses an empty text, a lone sign and a lone separator, while "5." and ".5" pass.
    if (!anyDigit) NotANumber(text);
    long long exponent = 0;
    if (!s.empty() && (s.front() == 'e' || s.front() == 'E')) {
        s.remove_prefix(1);
        bool negativeExponent = false;
        if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
            negativeExponent = s.front() == '-';
            s.remove_prefix(1);
        }
        // The exponent's sign is plain '+' or '-' in any culture, and at least one digit must
        // follow.
        if (s.empty() || s.front() < '0' || s.front() > '9') NotANumber(text);
        while (!s.empty() && s.front() >= '0' && s.front() <= '9') {
            // The cap keeps a very long exponent from overflowing the 64-bit sum, and is still far
            // outside what any of the number types can hold.
            exponent = std::min(exponent * 10 + (s.front() - '0'), 1'000'000'000LL);  // saturate
            s.remove_prefix(1);
        }
        if (negativeExponent) exponent = -exponent;
        out.Text += 'e';
        out.Text += std::to_string(exponent);
    }
    if (!s.empty()) NotANumber(text);
    out.Significant = seenSignificant;
    // "1200e-2" gives 4 - 2 = 2. "0.00012e3" has no integer digits beyond its leading zero, so it
    // gives -3 + 3 = 0.
    out.Magnitude =
        (integerDigits - leadingZeros > 0 ? integerDigits - leadingZeros : -fractionZerosBeforeFirst) +
        exponent;
    return out;
}

template <class T>
T ParseReal(const CultureInfo& c, std::string_view text) {
    // The symbols are compared before Scan runs, because Scan would refuse their letters. Error
    // messages quote the untrimmed text.
    std::string_view trimmed = InvariantCulture::Trim(text);
    if (EqualsIgnoreCase(trimmed, c.NaNSymbol)) return std::numeric_limits<T>::quiet_NaN();
    if (EqualsIgnoreCase(trimmed, c.PositiveInfinitySymbol)) return std::numeric_limits<T>::infinity();
    if (EqualsIgnoreCase(trimmed, c.NegativeInfinitySymbol)) return -std::numeric_limits<T>::infinity();
    Scanned scanned = Scan(c, text);
    T value{};
    const char* first = scanned.Text.data();
    auto [end, error] = std::from_chars(first, first + scanned.Text.size(), value);
    // from_chars reports too large and too small with the same error and leaves value untouched,
    // so the magnitude decides. As a double, "1e400" has magnitude 401 and throws, while "1e-400"
    // has -399 and reads as zero.
    if (error == std::errc::result_out_of_range) {
        if (scanned.Significant && scanned.Magnitude > 0)
            throw OverflowError("'" + std::string(text) + "' is outside the range of the number type");
        // The sign survives, so "-1e-400" reads as negative zero.
        return scanned.Text.front() == '-' ? -T{0} : T{0};  // too small to hold
    }
    if (error != std::errc() || end != first + scanned.Text.size()) NotANumber(text);
    return value;
}

}  // namespace

const CultureInfo& CultureInfo::InvariantCulture() {
    static const CultureInfo invariant;
    return invariant;
}

const CultureInfo& CultureInfo::CurrentCulture() {
    // Outside a world nothing can have changed it.
    static const CultureInfo invariant = InvariantCulture();
    // Inside a world the caller gets a reference to the live culture, so a later SetCurrentCulture
    // shows through it; copy it to keep the old values.
    return Runtime::HasCurrent() ? Current() : invariant;
}
void CultureInfo::SetCurrentCulture(const CultureInfo& culture) {
    // Unlike CurrentCulture this has no fallback outside a world, so a Runtime must be current.
    Current() = culture;
}

std::string CultureInfo::FormatGeneral(double value) const {
    if (std::isnan(value)) return NaNSymbol;
    if (std::isinf(value)) return value > 0 ? PositiveInfinitySymbol : NegativeInfinitySymbol;
    // Negative zero is not less than zero, so the sign test further down would lose its sign.
    if (value == 0.0) return std::signbit(value) ? NegativeSign + "0" : "0";

    // The shortest round-trip digits and their exponent, then laid out by hand.
    char buffer[40];
    // Without a precision to_chars writes the fewest digits that read back exactly. The absolute
    // value keeps its ASCII '-' out, since the culture's sign is added later.
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::abs(value), std::chars_format::scientific);
    std::string_view sci(buffer, static_cast<std::size_t>(result.ptr - buffer));
    auto e = sci.find('e');
    std::string digits;
    // 1234.5 arrives as "1.2345e+03" and leaves digits "12345" with exponent 3.
    for (char ch : sci.substr(0, e))
        if (ch != '.') digits += ch;
    int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());

    std::string out = value < 0 ? NegativeSign : "";
    const int n = static_cast<int>(digits.size());
    if (exponent >= -4 && exponent < 15) {
        if (exponent < 0) {
            // 0.00012 has digits "12" and exponent -4, so three zeros go between the separator and
            // the digits.
            out += "0" + NumberDecimalSeparator + std::string(static_cast<std::size_t>(-exponent - 1), '0') +
                   digits;
        } else if (exponent + 1 >= n) {
            // A whole number: 1200 has digits "12" and exponent 3, so 3 + 1 - 2 = 2 zeros are
            // appended and no separator is written.
            out += digits + std::string(static_cast<std::size_t>(exponent + 1 - n), '0');
        } else {
            // The integer part takes exponent + 1 digits: "12345" with exponent 3 splits into
            // "1234" and "5".
            out += digits.substr(0, static_cast<std::size_t>(exponent) + 1) + NumberDecimalSeparator +
                   digits.substr(static_cast<std::size_t>(exponent) + 1);
        }
    } else {
        out += digits.substr(0, 1);
        if (n > 1) out += NumberDecimalSeparator + digits.substr(1);
        // The exponent is padded to two digits and carries the culture's sign, so 1.5e-7 gives
        // "1.5E-07" in the invariant culture.
        out += fmt::format("E{}{:02}", exponent < 0 ? NegativeSign : PositiveSign, std::abs(exponent));
    }
    return out;
}

std::string CultureInfo::FormatNumber(double value, int decimals) const {
    if (std::isnan(value)) return NaNSymbol;
    if (std::isinf(value)) return value > 0 ? PositiveInfinitySymbol : NegativeInfinitySymbol;
    // A negative count of decimals is treated as zero.
    decimals = std::clamp(decimals, 0, 99);
    // fmt rounds the exact binary value, a tie to the even digit.
    std::string plain = fmt::format("{:.{}f}", std::abs(value), decimals);
    auto point = plain.find('.');
    std::string_view integer(plain.data(), point == std::string::npos ? plain.size() : point);
    std::string out;
    // The sign is written only if a non-zero digit survives rounding: -0.004 with two decimals
    // gives "0.00", not "-0.00".
    if (value < 0 && plain.find_first_not_of("0.") != std::string::npos) out += NegativeSign;
    const std::size_t len = integer.size();
    for (std::size_t i = 0; i < len; ++i) {
        // A separator goes in wherever the digits still to come are a multiple of three: "1234567"
        // gets one before the 2 and one before the 5. The test on i keeps "123" from starting with
        // one.
        if (i > 0 && (len - i) % 3 == 0) out += NumberGroupSeparator;
        out += integer[i];
    }
    if (point != std::string::npos) out += NumberDecimalSeparator + plain.substr(point + 1);
    return out;
}

std::int32_t CultureInfo::ParseInt32(std::string_view text) const {
    std::string_view trimmed = InvariantCulture::Trim(text);
    // Scan would report these symbols as not a number; catching them first makes them a range
    // error instead.
    if (EqualsIgnoreCase(trimmed, NaNSymbol) || EqualsIgnoreCase(trimmed, PositiveInfinitySymbol) ||
        EqualsIgnoreCase(trimmed, NegativeInfinitySymbol))
        throw OverflowError("'" + std::string(text) + "' is outside the range of a 32-bit integer");
    // From the rewritten text [-]digits[.digits][e[-]N], on the digits themselves.
    Scanned scanned = Scan(*this, text);
    std::string_view s = scanned.Text;
    const bool negative = s.starts_with('-');
    if (negative) s.remove_prefix(1);
    long long exponent = 0;
    if (auto e = s.find('e'); e != std::string_view::npos) {
        exponent = std::atoll(std::string(s.substr(e + 1)).c_str());
        s = s.substr(0, e);
    }
    std::string digits;
    // Counts the digits that stand before the decimal point. With no point in the text that is all
    // of them.
    long long point = static_cast<long long>(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '.')
            point = static_cast<long long>(i);
        else
            digits += s[i];
    }
    // The exponent just moves the point: "12.5e1" has digits "125" and point 2, which becomes 3,
    // giving 125.
    point += exponent;
    const auto first = digits.find_first_not_of('0');
    // Zero is settled here whatever its sign or exponent, so from now on the first digit is
    // non-zero.
    if (first == std::string::npos) return 0;
    digits.erase(0, first);
    // The point moves back with the removed zeros: "0.05e2" has digits "005" and point 3, which
    // become "5" and 1.
    point -= static_cast<long long>(first);
    const auto length = static_cast<long long>(digits.size());
    // Digits from the point on are the fraction and must all be zero. A negative point, as in
    // "5e-3", starts the check at the first digit, which is non-zero and so refused.
    for (long long i = std::max(point, 0LL); i < length; ++i)
        if (digits[static_cast<std::size_t>(i)] != '0')
            throw FormatError("'" + std::string(text) + "' is not a whole number");
    // With a non-zero first digit, more than ten integer digits is beyond 32 bits. This also
    // bounds the loop below, which a text such as "1e999999999" would otherwise run for a billion
    // rounds.
    if (point > 10)
        throw OverflowError("'" + std::string(text) + "' is outside the range of a 32-bit integer");
    long long magnitude = 0;
    // Places past the stored digits count as zeros: "1e3" has digits "1" and point 4, giving 1000.
    for (long long i = 0; i < point; ++i)
        magnitude = magnitude * 10 + (i < length ? digits[static_cast<std::size_t>(i)] - '0' : 0);
    // The sign is applied in 64 bits before the range check, so -2147483648 is accepted while
    // 2147483648 is refused.
    const long long value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw OverflowError("'" + std::string(text) + "' is outside the range of a 32-bit integer");
    return static_cast<std::int32_t>(value);
}

double CultureInfo::ParseDouble(std::string_view text) const {
    return ParseReal<double>(*this, text);
}
// Parses straight to float instead of narrowing ParseDouble's result, so the value is rounded once
// and the range is float's own: "1e39" throws here but reads as a double.
float CultureInfo::ParseFloat(std::string_view text) const {
    return ParseReal<float>(*this, text);
}

}  // namespace Engine
