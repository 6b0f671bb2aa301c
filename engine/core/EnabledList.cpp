#include "engine/core/EnabledList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Engine {

namespace {

template <class List>
std::size_t IndexIn(const List& list, const GameObject* object) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == object) return i;
    return list.size();
}

std::size_t Depth(const GameObject* object) {
    std::size_t depth = 0;
    for (; object->Parent(); object = object->Parent()) ++depth;
    return depth;
}

std::size_t SceneIndex(const Scene* scene) {
    const auto& scenes = Runtime::Current().Scenes();
    return static_cast<std::size_t>(std::find(scenes.begin(), scenes.end(), scene) - scenes.begin());
}

}  // namespace

bool HierarchyBefore(const GameObject& a, const GameObject& b) {
    const GameObject* x = &a;
    const GameObject* y = &b;
    std::size_t da = Depth(x), db = Depth(y);
    // Lift the deeper one to the other's depth: an ancestor comes before everything below it.
    for (std::size_t d = da; d > db; --d) x = x->Parent();
    for (std::size_t d = db; d > da; --d) y = y->Parent();
    if (x == y) return da < db;
    // Then up to the children of one parent, or to two roots.
    while (x->Parent() != y->Parent()) {
        x = x->Parent();
        y = y->Parent();
    }
    if (const GameObject* parent = x->Parent())
        return IndexIn(parent->Children(), x) < IndexIn(parent->Children(), y);
    const Scene* sx = x->GetScene();
    const Scene* sy = y->GetScene();
    if (sx != sy) return SceneIndex(sx) < SceneIndex(sy);
    return sx && IndexIn(sx->Roots(), x) < IndexIn(sx->Roots(), y);
}

}  // namespace Engine
