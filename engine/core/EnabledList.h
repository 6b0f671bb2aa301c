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

/// Whether `a` comes before `b` in hierarchy order: scenes in load order (the persistent scene last),
/// parents before children, siblings in order. Allocates nothing: the UI pass sorts with it every frame.
bool HierarchyBefore(const GameObject& a, const GameObject& b);

template <class T>
class EnabledList : public RuntimeService {
  public:
    // Room for what a scene enables in play (the win's confetti, a panel's parts) without growing.
    EnabledList() { _items.reserve(32); }
    void Add(T& item) {
        if (std::find(_items.begin(), _items.end(), &item) == _items.end()) _items.push_back(&item);
    }
    void Remove(T& item) { std::erase(_items, &item); }
    /// In the order they were enabled.
    const std::vector<T*>& Items() const { return _items; }
    /// The items in hierarchy order, into `out` (its capacity kept from frame to frame).
    void InHierarchyOrder(std::vector<T*>& out) const {
        out.assign(_items.begin(), _items.end());
        std::sort(out.begin(), out.end(), [](const T* a, const T* b) {
            return HierarchyBefore(a->GetGameObject(), b->GetGameObject());
        });
    }
    /// The first item in hierarchy order, or nullptr.
    T* FirstInHierarchy() const {
        T* first = nullptr;
        for (auto* item : _items)
            if (!first || HierarchyBefore(item->GetGameObject(), first->GetGameObject())) first = item;
        return first;
    }

  private:
    std::vector<T*> _items;
};

}  // namespace Engine
