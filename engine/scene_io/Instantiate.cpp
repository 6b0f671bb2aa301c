// Instantiate: copies a live sub-tree in two passes — objects and components first, then fields, so that
// references can point anywhere in the copy — and only then runs the lifecycle.
#include "engine/scene_io/Instantiate.h"

#include <stdexcept>
#include <unordered_map>

#include "engine/core/Runtime.h"
#include "engine/scene_io/FieldBinder.h"
#include "engine/scene_io/TypeRegistry.h"

namespace Engine {
namespace {

// Both kinds of copy, game objects and components, share this one table as Object pointers. The
// table owns nothing.
class CopyMap final : public ObjectMap {
  public:
    Object* Map(Object* original) const override {
        auto it = _copies.find(original);
        return it == _copies.end() ? original : it->second;
    }
    void Add(const Object* original, Object* copy) { _copies.emplace(original, copy); }

  private:
    std::unordered_map<const Object*, Object*> _copies;
};

// One entry of the work list that the first pass leaves for the field pass. Type is kept so that
// the second pass needs no further registry lookup.
struct CopiedComponent {
    const Component* Original;
    Component* Copy;
    const RegisteredType<Component>* Type;
};

// Runs before anything is made, so a throw leaves no half-built copy behind, and CopyTree can use
// the result of Find without a null check.
void CheckRegistered(const GameObject& object) {
    object.Walk(true, [](const GameObject& go) {
        for (auto& c : go.Components()) {
            const Component& component = *c;
            if (!ComponentRegistry::Instance().Find(typeid(component)))
                throw std::invalid_argument("cannot copy '" + go.Name() + "': its component " +
                                            Binding::TypeName(typeid(component)) +
                                            " is not a registered type");
        }
    });
}

// Works depth first: an object is made, placed and given its components before its children are
// copied. Each copy goes into `map`, and each component also into `components`, for the field
// pass.
GameObject* CopyTree(const GameObject& original, GameObject* parent, CopyMap& map,
                     std::vector<CopiedComponent>& components) {
    // Taken first: a copy made below its own original must not be copied again.
    std::vector<const GameObject*> children;
    for (auto& child : original.Children()) children.push_back(child.get());
    GameObject* copy = parent ? GameObject::Create(original.Name(), parent)
                              : Runtime::Current().ActiveScene().CreateRoot(original.Name());
    map.Add(&original, copy);
    auto& from = original.GetTransform();
    auto& to = copy->GetTransform();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    if (!original.ActiveSelf()) copy->SetActive(false);
    for (auto& c : original.Components()) {
        const Component& component = *c;
        auto* type = ComponentRegistry::Instance().Find(typeid(component));
        auto made = type->Create();
        made->SetEnabled(c->Enabled());
        // Attach takes over the new component, so `made` is empty from here on and the returned
        // pointer is the one to record.
        Component* attached = copy->Attach(std::move(made));
        map.Add(c.get(), attached);
        components.push_back({c.get(), attached, type});
    }
    for (auto* child : children) CopyTree(*child, copy, map, components);
    return copy;
}

}  // namespace

GameObject* Instantiate(const GameObject& original, GameObject* parent) {
    CheckRegistered(original);
    auto& rt = Runtime::Current();
    CopyMap map;
    std::vector<CopiedComponent> components;
    GameObject* root = nullptr;
    {
        // The inner block ends this hold before AwakeTree runs, and both passes must stay inside
        // it.
        Runtime::SuspendLifecycle hold(rt);
        root = CopyTree(original, parent, map, components);
        // Needs the finished map. If fields were copied during CopyTree, a handle to a component
        // under a later sibling would not be found in the map and would silently go on pointing
        // into the original.
        for (auto& c : components) c.Type->CopyFields(*c.Original, *c.Copy, map);
    }
    rt.AwakeTree(*root);
    return root;
}

}  // namespace Engine
