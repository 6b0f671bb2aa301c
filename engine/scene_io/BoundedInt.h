// BoundedInt: an authored integer field with a range of its own, refused at load with file, place and
// reason when the scene sets it outside, so that a count the code loops over cannot be made absurd.
#pragma once

#include "engine/scene_io/FieldBinder.h"

namespace Engine {

template <int Min, int Max>
struct BoundedInt {
    static_assert(Min <= Max);
    int Value = Min;

    constexpr BoundedInt() = default;
    constexpr BoundedInt(int value) : Value(value) {}  // NOLINT: reads as the int it holds
    constexpr operator int() const { return Value; }

    static Compiled<BoundedInt> CompileAuthored(const Json& j, BindContext&, const std::string& place) {
        Compiled<BoundedInt> out;
        out.Value.Value = static_cast<int>(Binding::ReadSigned(j, Min, Max, "this field", place));
        return out;
    }
};

}  // namespace Engine
