// PrefEntry: one stored preference as tools see it (listing, export, debugging). The game itself reads
// values through the typed getters and never needs this.
#pragma once

#include <cstdint>
#include <string>

namespace Engine {

enum class PrefType { Int, Float, String };

/// Only the field matching `Type` is meaningful; the others keep their defaults.
struct PrefEntry {
    std::string Key;
    PrefType Type = PrefType::Int;
    std::int32_t Int = 0;
    float Float = 0.0f;
    std::string String;
};

}  // namespace Engine
