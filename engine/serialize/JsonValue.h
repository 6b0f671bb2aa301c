// JsonValue: serialisable values (see Serializable.h) to and from nlohmann::json documents, the form that
// the JSON and CBOR serialisers share. A struct is an object of its members by name, a vector an array,
// an empty optional null, an enum its enumerator name (or number), a non-finite float the string "NaN",
// "Infinity" or "-Infinity" (JSON has no such numbers). Reading takes missing members as their defaults
// and ignores unknown ones; a value of the wrong JSON type or out of range throws SerializeError.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/serialize/Serializable.h"

namespace Engine::Serialize {
namespace Detail {

/// Parsers that refuse nesting deeper than this instead of recursing without bound on hostile input.
constexpr std::size_t MAX_JSON_DEPTH = 256;

// Both parsers throw SerializeError for malformed or too deeply nested input, and for anything
// left over after the first value.
nlohmann::json ParseJsonText(std::string_view text);
nlohmann::json ParseCborBytes(std::span<const std::uint8_t> bytes);
[[noreturn]] void ThrowJsonValue(const std::string& path, std::string_view expected,
                                 const nlohmann::json& found);

/// Written with members in declaration order (ordered_json); read back from any order.
template <class T>
nlohmann::ordered_json ToJsonValue(const T& value, const std::string& path) {
    // The kind is fixed at compile time and the other branches are discarded, so each branch may
    // use operations that only its own kind of T supports.
    constexpr Kind kind = KindOf<T>();
    if constexpr (kind == Kind::Bool) {
        return value;
    } else if constexpr (kind == Kind::Integer) {
        using Wide = std::conditional_t<std::is_signed_v<T>, std::int64_t, std::uint64_t>;
        // Widening by signedness keeps the value exact: the largest uint64_t stays
        // 18446744073709551615, where a signed type would turn it into -1.
        return static_cast<Wide>(value);
    } else if constexpr (kind == Kind::Floating) {
        // Tested before the number is stored, since nlohmann dumps a non-finite number as null,
        // which the reading side refuses for a float.
        if (std::isnan(value)) return "NaN";
        if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
        // Float to double is exact, so casting back on reading gives the same float, even though
        // 0.1f appears as 0.10000000149011612.
        return static_cast<double>(value);
    } else if constexpr (kind == Kind::String) {
        return value;
    } else if constexpr (kind == Kind::Enum) {
        // A value without a name falls through to its number: with flags named for 1 and 2, their
        // combination is written as 3.
        if (const char* name = EnumName(value)) return name;
        using Wide =
            std::conditional_t<std::is_signed_v<std::underlying_type_t<T>>, std::int64_t, std::uint64_t>;
        return static_cast<Wide>(value);
    } else if constexpr (kind == Kind::Vector) {
        auto array = nlohmann::ordered_json::array();
        std::size_t index = 0;
        for (const auto& item : value)
            array.push_back(
                ToJsonValue<typename T::value_type>(item, path + "[" + std::to_string(index++) + "]"));
        return array;
    } else if constexpr (kind == Kind::Optional) {
        if (!value.has_value()) return nullptr;
        // An optional adds no level of its own to the document or to the path.
        return ToJsonValue(*value, path);
    } else if constexpr (kind == Kind::Struct) {
        auto object = nlohmann::ordered_json::object();
        boost::mp11::mp_for_each<Members<T>>([&](auto member) {
            object[member.name] = ToJsonValue(value.*member.pointer, path + "." + member.name);
        });
        return object;
    } else {
        // RequireSerializable throws before this is reached, but ToJson and ToCbor still
        // instantiate the template for such a T, so the branch has to compile.
        ThrowUnsupported(FullTypeName<T>(), FullTypeName<T>());
    }
}

// Fills out in place. A failure partway through a struct leaves the earlier members already
// assigned, so callers read into a local value that the exception discards, as FromJson and
// FromCbor do.
template <class T>
void FromJsonValue(const nlohmann::json& json, T& out, const std::string& path) {
    constexpr Kind kind = KindOf<T>();
    if constexpr (kind == Kind::Bool) {
        if (!json.is_boolean()) ThrowJsonValue(path, "true or false", json);
        out = json.get<bool>();
    } else if constexpr (kind == Kind::Integer || kind == Kind::Enum) {
        using Number = typename std::conditional_t<kind == Kind::Enum, std::underlying_type<T>,
                                                   std::type_identity<T>>::type;
        // A string goes to EnumFromText, which takes an enumerator name or decimal text such as
        // "3". A JSON number takes the integer path below and needs only to fit the underlying
        // type, not to match an enumerator.
        if constexpr (kind == Kind::Enum) {
            if (json.is_string()) {
                auto value = EnumFromText<T>(json.get_ref<const std::string&>());
                if (!value) ThrowJsonValue(path, "a value of " + FullTypeName<T>(), json);
                out = *value;
                return;
            }
        }
        // Accepts signed and unsigned integers alike, but not 3.0, which the parser stores as a
        // float.
        if (!json.is_number_integer()) ThrowJsonValue(path, "an integer", json);
        bool fits = false;
        // Non-negative values are compared as uint64_t, so no mixed-sign comparison can go wrong:
        // 300 exceeds 255 and is refused for uint8_t.
        if (json.is_number_unsigned()) {
            fits =
                json.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<Number>::max());
        } else if (auto v = json.get<std::int64_t>(); v >= 0) {
            fits = static_cast<std::uint64_t>(v) <=
                   static_cast<std::uint64_t>(std::numeric_limits<Number>::max());
        } else if constexpr (std::is_signed_v<Number>) {
            fits = v >= static_cast<std::int64_t>(std::numeric_limits<Number>::min());
        }
        if (!fits) ThrowJsonValue(path, "an integer in the range of " + FullTypeName<Number>(), json);
        // The number is read in the form it is stored in, and the range check has made the
        // narrowing lossless.
        out = static_cast<T>(json.is_number_unsigned() ? static_cast<Number>(json.get<std::uint64_t>())
                                                       : static_cast<Number>(json.get<std::int64_t>()));
    } else if constexpr (kind == Kind::Floating) {
        // Only the three spellings that ToJsonValue writes are accepted; a quoted "1.5" is
        // refused.
        if (json.is_string()) {
            const auto& text = json.get_ref<const std::string&>();
            if (text == "NaN")
                out = std::numeric_limits<T>::quiet_NaN();
            else if (text == "Infinity")
                out = std::numeric_limits<T>::infinity();
            else if (text == "-Infinity")
                out = -std::numeric_limits<T>::infinity();
            else
                ThrowJsonValue(path, "a number", json);
            return;
        }
        // Integers pass as well, so 3 reads as 3.0.
        if (!json.is_number()) ThrowJsonValue(path, "a number", json);
        double value = json.get<double>();
        // Refuses 1e39 for a float instead of converting it out of range. Infinities and NaN,
        // which CBOR can carry as numbers, skip the check and convert directly.
        if (std::isfinite(value) && std::abs(value) > static_cast<double>(std::numeric_limits<T>::max()))
            ThrowJsonValue(path, "a number in the range of " + FullTypeName<T>(), json);
        out = static_cast<T>(value);
    } else if constexpr (kind == Kind::String) {
        if (!json.is_string()) ThrowJsonValue(path, "a string", json);
        out = json.get<std::string>();
    } else if constexpr (kind == Kind::Vector) {
        if (!json.is_array()) ThrowJsonValue(path, "an array", json);
        // Items are collected aside and replace the old content as a whole: a default of [1,2]
        // read from [3] becomes [3], and a bad item leaves out unchanged.
        T items;
        std::size_t index = 0;
        for (const auto& element : json) {
            // A separate local is needed because an element of std::vector<bool> cannot bind to
            // the T& parameter.
            typename T::value_type item{};
            FromJsonValue(element, item, path + "[" + std::to_string(index++) + "]");
            items.push_back(std::move(item));
        }
        out = std::move(items);
    } else if constexpr (kind == Kind::Optional) {
        // An explicit null clears an optional that has a default value, whereas a missing member
        // leaves that default in place.
        if (json.is_null()) {
            out.reset();
        } else {
            // Starts from a fresh value, so members missing inside it take their type's defaults,
            // not what out held before.
            typename T::value_type value{};
            FromJsonValue(json, value, path);
            out = std::move(value);
        }
    } else if constexpr (kind == Kind::Struct) {
        if (!json.is_object()) ThrowJsonValue(path, "an object", json);
        boost::mp11::mp_for_each<Members<T>>([&](auto member) {
            auto found = json.find(member.name);
            // A nested struct is read in place, so members missing from it keep the defaults that
            // the enclosing type gave them.
            if (found != json.end()) FromJsonValue(*found, out.*member.pointer, path + "." + member.name);
        });
    } else {
        ThrowUnsupported(FullTypeName<T>(), FullTypeName<T>());
    }
}

}  // namespace Detail
}  // namespace Engine::Serialize
