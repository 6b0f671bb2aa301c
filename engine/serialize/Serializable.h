// What the serialisers can handle, decided from the type alone: bool, integers, float and double,
// std::string, enums (by enumerator name when described with BOOST_DESCRIBE_ENUM, else by number),
// std::vector and std::optional of serialisable types, and classes described with
// BOOST_DESCRIBE_STRUCT / BOOST_DESCRIBE_CLASS (their public members, inherited ones included, in
// declaration order). Every other type is refused at run time with a SerializeError naming it, so that
// callers can catch and log it like any other failure instead of meeting a compile error.
#pragma once

#include <boost/describe.hpp>
#include <boost/mp11/algorithm.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/TypeName.h"
#include "engine/serialize/SerializeError.h"

namespace Engine::Serialize {
namespace Detail {

enum class Kind { Bool, Integer, Floating, String, Enum, Vector, Optional, Struct, Unsupported };

template <class T>
struct IsVector : std::false_type {};
template <class X, class A>
struct IsVector<std::vector<X, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class X>
struct IsOptional<std::optional<X>> : std::true_type {};

/// Public members, inherited ones included.
template <class T>
using Members =
    boost::describe::describe_members<T, boost::describe::mod_public | boost::describe::mod_inherited>;

template <class T>
constexpr Kind KindOf() {
    if constexpr (std::is_same_v<T, bool>)
        return Kind::Bool;
    else if constexpr (std::is_integral_v<T>)
        return Kind::Integer;
    else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
        return Kind::Floating;
    else if constexpr (std::is_same_v<T, std::string>)
        return Kind::String;
    else if constexpr (std::is_enum_v<T>)
        return Kind::Enum;
    else if constexpr (IsVector<T>::value)
        return Kind::Vector;
    else if constexpr (IsOptional<T>::value)
        return Kind::Optional;
    else if constexpr (std::is_class_v<T> && boost::describe::has_describe_members<T>::value &&
                       std::is_default_constructible_v<T>)
        return Kind::Struct;
    else
        return Kind::Unsupported;
}

template <class T>
struct MemberTypeOf;
template <class C, class M>
struct MemberTypeOf<M C::*> {
    using Type = M;
};

/// The first type within T that cannot be serialised, by name; empty when T can be.
template <class T>
std::string UnsupportedType() {
    constexpr Kind kind = KindOf<T>();
    if constexpr (kind == Kind::Unsupported) {
        return FullTypeName<T>();
    } else if constexpr (kind == Kind::Vector || kind == Kind::Optional) {
        return UnsupportedType<typename T::value_type>();
    } else if constexpr (kind == Kind::Struct) {
        std::string found;
        boost::mp11::mp_for_each<Members<T>>([&](auto member) {
            using M =
                std::remove_cv_t<typename MemberTypeOf<std::remove_cv_t<decltype(member.pointer)>>::Type>;
            if (found.empty()) found = UnsupportedType<M>();
        });
        return found;
    } else {
        return {};
    }
}

[[noreturn]] void ThrowUnsupported(std::string_view root, const std::string& type);
[[noreturn]] void ThrowAt(const std::string& path, std::string_view reason);

/// Refuses T before anything is written or read.
template <class T>
void RequireSerializable() {
    std::string unsupported = UnsupportedType<T>();
    if (!unsupported.empty()) ThrowUnsupported(FullTypeName<T>(), unsupported);
}

/// The enumerator's name; nullptr for an undescribed enum or a value the description does not name.
template <class E>
const char* EnumName(E value) {
    const char* name = nullptr;
    if constexpr (boost::describe::has_describe_enumerators<E>::value) {
        boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto e) {
            if (name == nullptr && e.value == value) name = e.name;
        });
    }
    return name;
}

template <class E>
std::string EnumToText(E value) {
    if (const char* name = EnumName(value)) return name;
    // Unnamed values (flag combinations, undescribed enums) keep their number.
    auto number = static_cast<std::underlying_type_t<E>>(value);
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

/// An enumerator name, or a number in the underlying type's range; nullopt otherwise.
template <class E>
std::optional<E> EnumFromText(std::string_view text) {
    if constexpr (boost::describe::has_describe_enumerators<E>::value) {
        std::optional<E> found;
        boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto e) {
            if (!found && text == e.name) found = e.value;
        });
        if (found) return found;
    }
    std::underlying_type_t<E> number{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return static_cast<E>(number);
}

/// Shortest text that reads back to the same float; "NaN", "INF", "-INF" for the non-finite ones.
template <class F>
std::string FloatToText(F value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

template <class F>
std::optional<F> FloatFromText(std::string_view text) {
    if (text == "NaN") return std::numeric_limits<F>::quiet_NaN();
    if (text == "INF" || text == "Infinity") return std::numeric_limits<F>::infinity();
    if (text == "-INF" || text == "-Infinity") return -std::numeric_limits<F>::infinity();
    F value{};
    std::string_view digits = text;
    if (digits.starts_with('+')) digits.remove_prefix(1);  // from_chars takes no plus sign
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || end != digits.data() + digits.size()) return std::nullopt;
    // Out of range reads as an error, not as a silently clamped value.
    if (error != std::errc{}) return std::nullopt;
    return value;
}

}  // namespace Detail

/// Whether T can be serialised, asked without serialising anything.
template <class T>
inline bool IsSerializable() {
    return Detail::UnsupportedType<T>().empty();
}

}  // namespace Engine::Serialize
