// StringExtensions: comma-to-point and the split.
#include "game/extensions/StringExtensions.h"

#include <algorithm>

namespace Zorel {

std::string StringExtensions::CommaToPoint(std::string_view value) {
    std::string text(value);
    // Replaces every comma, not just the first, so "1,234" becomes "1.234".
    std::replace(text.begin(), text.end(), ',', '.');
    return text;
}

float StringExtensions::ZoToFloat(std::string_view value) {
    return zoCultureInfo->ParseFloat(CommaToPoint(value));
}
std::int32_t StringExtensions::ZoToInt(std::string_view value) {
    return zoCultureInfo->ParseInt32(CommaToPoint(value));
}
double StringExtensions::ZoToDouble(std::string_view value) {
    return zoCultureInfo->ParseDouble(CommaToPoint(value));
}

// The pieces are views into the caller's text and are valid only while that text lives.
std::vector<std::string_view> StringExtensions::Split(std::string_view value, std::string_view separator) {
    // An empty separator is found at `start` again and again without moving it on, so the loop
    // below would not end.
    if (separator.empty()) return {value};
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (auto at = value.find(separator); at != std::string_view::npos; at = value.find(separator, start)) {
        pieces.push_back(value.substr(start, at - start));
        start = at + separator.size();
    }
    // The rest after the last separator, possibly empty: "a;b;" split at ";" gives "a", "b" and
    // "".
    pieces.push_back(value.substr(start));
    return pieces;
}

}  // namespace Zorel
