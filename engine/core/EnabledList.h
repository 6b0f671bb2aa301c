// EnabledList: the components of one type that are active and enabled right now, kept up to date by their
// own OnEnable and OnDisable. A per-frame pass over a handful of them (cameras, canvases, particle
// systems) then costs nothing per object of the scene, where a find walks the whole hierarchy.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/RuntimeService.h"

namespace Engine {

class GameObject;

/// The object's place in the loaded scenes: scene, root, then child indices down to it. Keys compare
/// in hierarchy order (scenes in load order, parents before children, siblings in order).
std::vector<std::size_t> HierarchyKey(const GameObject& object);

template <class T>
class EnabledList : public RuntimeService {
public:
    void Add(T& item) {
        if (std::find(_items.begin(), _items.end(), &item) == _items.end()) _items.push_back(&item);
    }
    void Remove(T& item) { std::erase(_items, &item); }
    /// In the order they were enabled.
    const std::vector<T*>& Items() const { return _items; }
    /// The items in hierarchy order.
    std::vector<T*> InHierarchyOrder() const {
        std::vector<std::pair<std::vector<std::size_t>, T*>> keyed;
        for (auto* item : _items) keyed.emplace_back(HierarchyKey(item->GetGameObject()), item);
        std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<T*> out;
        for (auto& [key, item] : keyed) out.push_back(item);
        return out;
    }

private:
    std::vector<T*> _items;
};

}  // namespace Engine
