// MoneyConverter: the division by thousands and the suffix tables.
#include "game/ui/MoneyConverter.h"

#include <cmath>

#include "engine/core/CultureInfo.h"

namespace Zorel {

std::string MoneyConverter::MoneyFormat(double money) {
    return AbbreviatedNumber(money);
}
std::string MoneyConverter::MoneyFormat(float money) {
    return AbbreviatedNumber(static_cast<double>(money));
}
std::string MoneyConverter::MoneyFormat(std::int32_t money) {
    return AbbreviatedNumber(static_cast<double>(money));
}

std::string MoneyConverter::AbbreviatedNumber(double number) {
    const auto& culture = Engine::CultureInfo::CurrentCulture();
    // Dividing would never bring these below 1000 (and NaN compares false with everything).
    if (std::isnan(number) || std::isinf(number)) return culture.FormatGeneral(number);
    // Negative amounts of any size leave here too, without a suffix.
    if (number < 1000) return culture.FormatGeneral(number);

    std::size_t i = 0;
    // 1,500,000 becomes 1.5 after two rounds, so i is 2 and the suffix M. At least one round runs,
    // so the empty entry at index 0 is never appended.
    do {
        number /= 1000;
        ++i;
    } while (number >= 1000);

    const bool scaled = i < _ScaleLetters.size();
    std::string text = culture.FormatNumber(number, scaled ? 2 : 0);
    if (scaled) return text.append(_ScaleLetters[i]);
    // 10^15 takes five divisions, so k is 0 and the suffix aa; k = 26 gives ba. The largest double
    // needs 102 divisions, so k is 97 and k / n is 3, well inside the table.
    const std::size_t k = i - _ScaleLetters.size();
    const std::size_t n = _ExtendedDigitLetters.size();
    return text.append(_ExtendedDigitLetters[k / n]).append(_ExtendedDigitLetters[k % n]);
}

}  // namespace Zorel
