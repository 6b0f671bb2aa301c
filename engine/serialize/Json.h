// Compact JSON of serialisable values, a plain-data form: {"Level":3,"Name":"a","Items":[1,2]}. See
// JsonValue.h for how each kind of value is written.
#pragma once

#include <string>
#include <string_view>

#include "engine/serialize/JsonValue.h"

namespace Engine::Serialize {

/// Throws SerializeError when T cannot be serialised or a string is not valid UTF-8.
template <class T>
std::string ToJson(const T& value) {
    Detail::RequireSerializable<T>();
    const std::string& root = ShortTypeName<T>();
    nlohmann::ordered_json json = Detail::ToJsonValue(value, root);
    try {
        return json.dump();
    } catch (const nlohmann::ordered_json::exception& error) {
        throw SerializeError(root + ": cannot be written as JSON: " + error.what());
    }
}

/// Throws SerializeError for malformed JSON or values that do not read as T.
template <class T>
T FromJson(std::string_view text) {
    Detail::RequireSerializable<T>();
    nlohmann::json json = Detail::ParseJsonText(text);
    T value{};
    Detail::FromJsonValue(json, value, ShortTypeName<T>());
    return value;
}

}  // namespace Engine::Serialize
