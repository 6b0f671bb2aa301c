// Binary form of serialisable values: CBOR (RFC 8949) of the same document the JSON form writes (see
// JsonValue.h), so one description reads the same in both.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/serialize/JsonValue.h"

namespace Engine::Serialize {

/// Throws SerializeError when T cannot be serialised.
template <class T>
std::vector<std::uint8_t> ToCbor(const T& value) {
    Detail::RequireSerializable<T>();
    return nlohmann::ordered_json::to_cbor(Detail::ToJsonValue(value, ShortTypeName<T>()));
}

/// Throws SerializeError for malformed CBOR or values that do not read as T.
template <class T>
T FromCbor(std::span<const std::uint8_t> bytes) {
    Detail::RequireSerializable<T>();
    nlohmann::json json = Detail::ParseCborBytes(bytes);
    T value{};
    Detail::FromJsonValue(json, value, ShortTypeName<T>());
    return value;
}

}  // namespace Engine::Serialize
