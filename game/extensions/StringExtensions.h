// StringExtensions: numbers read from text the same way on every device. A comma counts as the decimal
// point ("3,5" and "3.5" read alike), then the text is parsed in zoCultureInfo (the invariant culture
// unless changed) with the float style; see Engine::CultureInfo for the grammar. Failures are thrown to
// the caller: Engine::FormatError for text that is not such a number (or, for ZoToInt, not a whole one),
// Engine::OverflowError for a value outside the type's range.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/CultureInfo.h"
#include "engine/core/WorldLocal.h"

namespace Zorel {

class StringExtensions {
  public:
    static inline Engine::WorldLocal<Engine::CultureInfo> zoCultureInfo{
        Engine::CultureInfo::InvariantCulture()};

    static float ZoToFloat(std::string_view value);
    static std::int32_t ZoToInt(std::string_view value);
    static double ZoToDouble(std::string_view value);

    /// Splits at every occurrence of `separator` (empty pieces stay; an empty separator splits nothing)
    /// and converts each piece: ZoToInt for int32, ZoToFloat for float, as it is for strings.
    template <class T>
    static std::vector<T> ZoToArray(std::string_view value, std::string_view separator) {
        static_assert(
            std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> || std::is_same_v<T, std::string>,
            "ZoToArray converts to int32, float or string");
        std::vector<T> out;
        for (auto piece : Split(value, separator)) {
            if constexpr (std::is_same_v<T, std::int32_t>)
                out.push_back(ZoToInt(piece));
            else if constexpr (std::is_same_v<T, float>)
                out.push_back(ZoToFloat(piece));
            else
                out.emplace_back(piece);
        }
        return out;
    }

  private:
    static std::vector<std::string_view> Split(std::string_view value, std::string_view separator);
    static std::string CommaToPoint(std::string_view value);
};

}  // namespace Zorel
