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
}  // namespace

std::vector<std::size_t> HierarchyKey(const GameObject& object) {
    std::vector<std::size_t> key;
    const GameObject* at = &object;
    for (; at->Parent(); at = at->Parent()) key.push_back(IndexIn(at->Parent()->Children(), at));
    const Scene* scene = at->GetScene();
    key.push_back(scene ? IndexIn(scene->Roots(), at) : 0);
    auto scenes = Runtime::Current().Scenes();
    key.push_back(static_cast<std::size_t>(std::find(scenes.begin(), scenes.end(), scene) - scenes.begin()));
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace Engine
