/*
 * Formats the messages for unsupported types and for failures at a path, and throws them as
 * SerializeError.
 */
#include "engine/serialize/SerializeError.h"

#include <fmt/format.h>

#include "engine/serialize/Serializable.h"

namespace Engine::Serialize::Detail {

void ThrowUnsupported(std::string_view root, const std::string& type) {
    // Equal names mean the requested type itself is refused; otherwise type was found inside root,
    // as with a vector of an undescribed class.
    if (root == type)
        throw SerializeError(
            fmt::format("The type {} cannot be serialised: it is not a number, bool, string, "
                        "enum, vector, optional or described struct.",
                        type));
    throw SerializeError(
        fmt::format("The type {} cannot be serialised: it holds {}, which is not a number, "
                    "bool, string, enum, vector, optional or described struct.",
                    root, type));
}

void ThrowAt(const std::string& path, std::string_view reason) {
    throw SerializeError(fmt::format("{}: {}", path, reason));
}

}  // namespace Engine::Serialize::Detail
