// MoneyConverter: an amount of money as a short text for display. Below 1000 as it is; larger amounts
// divided down by thousands with a suffix: K, M, B, T with two decimals, then two-letter suffixes aa, ab,
// ... az, ba, ... (10^15, 10^18, ...) without decimals. Separators follow the current culture (see
// Engine::CultureInfo). An amount just under the next power of a thousand keeps the lower suffix
// (999,999 is "1,000.00K"). Infinite amounts have no power of a thousand: they are written as the
// culture's infinity symbol, and "not a number" as its NaN symbol.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Zorel {

class MoneyConverter {
  public:
    static std::string MoneyFormat(double money);
    static std::string MoneyFormat(float money);
    static std::string MoneyFormat(std::int32_t money);

  private:
    static std::string AbbreviatedNumber(double number);

    // The tables keep the names the format is described by. NOLINTNEXTLINE(bugprone-reserved-identifier)
    static constexpr std::array<std::string_view, 5> _ScaleLetters = {"", "K", "M", "B", "T"};
    // NOLINTNEXTLINE(bugprone-reserved-identifier)
    static constexpr std::array<std::string_view, 26> _ExtendedDigitLetters = {
        "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
        "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
};

}  // namespace Zorel
