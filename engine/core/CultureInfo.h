// CultureInfo: how numbers are written for people and read from them — decimal and group separators, the
// signs and the symbols of the non-finite values. The process has one current culture, the invariant one
// unless the app sets another (a player's language, a test). Text that is stored and read back uses
// InvariantCulture instead, whatever the current culture.
//
// Formats, as the game's text needs them:
//   FormatGeneral(x)   the shortest text that reads back as exactly x: fixed notation for decimal exponents
//                      from -4 to 14, else d.dddE+XX ("0.0001", "1E-05", "1E+15"); no group separators.
//   FormatNumber(x, d) x rounded to d decimals on the exact binary value (a true tie such as 0.125 goes to
//                      the even digit), with group separators every three digits ("1,234.57").
//   ParseFloat(text)   the float style: optional white space around, an optional leading sign, digits
//                      with at most one decimal separator (".5" and "5." read), an optional exponent
//                      (e/E, optional sign, digits), or a non-finite symbol (any case). No group
//                      separators, currency signs or parentheses. FormatError for anything else,
//                      OverflowError for a finite text beyond the type's range; values too small to hold
//                      read as zero.
//   ParseInt32(text)   the float style too, for a whole value: "12", "12.00" and "1e3" read; a non-zero
//                      fraction ("12.5", even "12.0000000000000001", judged on the digits, not on a
//                      rounded double) is a FormatError, a value outside 32 bits an OverflowError.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

struct CultureInfo {
    std::string Name;  // "" for the invariant culture
    std::string NumberDecimalSeparator = ".";
    std::string NumberGroupSeparator = ",";
    std::string NegativeSign = "-";
    std::string PositiveSign = "+";
    std::string NaNSymbol = "NaN";
    std::string PositiveInfinitySymbol = "Infinity";
    std::string NegativeInfinitySymbol = "-Infinity";

    static const CultureInfo& InvariantCulture();
    static const CultureInfo& CurrentCulture();
    static void SetCurrentCulture(const CultureInfo& culture);

    std::string FormatGeneral(double value) const;
    std::string FormatNumber(double value, int decimals) const;

    double ParseDouble(std::string_view text) const;
    float ParseFloat(std::string_view text) const;
    std::int32_t ParseInt32(std::string_view text) const;
};

}  // namespace Engine
