// FieldCopy: copies the described (authored) fields of one instance onto another, for copies of live
// objects. References into the copied sub-tree are moved over to their copies; references outside it are
// kept, as a copy of an authored sub-tree keeps them.
#pragma once

#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene_io/FieldBinder.h"

namespace Engine {

/// Maps objects of the original sub-tree to their copies; anything else maps to itself.
class ObjectMap {
  public:
    virtual ~ObjectMap() = default;
    virtual Object* Map(Object* original) const = 0;
};

namespace Copying {

template <class V>
void Remap(V& value, const ObjectMap& map);

template <class T>
void RemapHandle(Handle<T>& handle, const ObjectMap& map) {
    if (T* original = handle.Get()) handle = dynamic_cast<T*>(map.Map(original));
}

template <class V>
void Remap(V& value, const ObjectMap& map) {
    if constexpr (Binding::IsHandle<V>::value) {
        RemapHandle(value, map);
    } else if constexpr (Binding::IsVector<V>::value) {
        for (auto& element : value) Remap(element, map);
    } else if constexpr (Binding::DescribedStruct<V>) {
        Binding::ForEachField<V>([&](auto d) { Remap(value.*decltype(d)::pointer, map); });
    }
}

}  // namespace Copying

/// Copies every described field of T (own and of described bases) from `from` to `to`.
template <class T>
void CopyFields(const T& from, T& to, const ObjectMap& map) {
    Binding::ForEachField<T>([&](auto d) {
        auto pointer = decltype(d)::pointer;
        to.*pointer = from.*pointer;
        Copying::Remap(to.*pointer, map);
    });
}

}  // namespace Engine
