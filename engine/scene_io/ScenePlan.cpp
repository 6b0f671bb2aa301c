/*
 * Looks up objects in a compiled plan and turns all or part of it into live objects. The plan is a
 * flat list in which each object's End skips its sub-tree, so both lookup and copying work on
 * index ranges. InstantiatePlan makes two passes: the first creates objects and components and
 * assigns plain fields, the second runs the reference links through InstanceLinker. The linker
 * maps plan indices to the new objects and falls back to a path lookup in the runtime for anything
 * outside the range.
 */
#include "engine/scene_io/ScenePlan.h"

#include <limits>

#include "engine/core/Narrow.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace Engine {
namespace {

// Fills in references of one instance. A copied sub-tree may refer to objects outside it; those are the
// loaded objects at the authored path, if any.
class InstanceLinker final : public Linker {
  public:
    // Only references to the two lists are kept, so they must outlive the linker and be complete
    // before any link runs.
    InstanceLinker(std::size_t begin, const std::vector<GameObject*>& objects,
                   const std::vector<std::vector<Component*>>& components)
        : _begin(begin), _objects(objects), _components(components) {}

    GameObject* ObjectAt(const ObjectRef& ref) const override {
        // Plan indices are shifted by the start of the range: in a copy starting at 5, a reference
        // to object 7 is _objects[2].
        if (Inside(ref)) return _objects[static_cast<std::size_t>(ref.Object) - _begin];
        return Runtime::Current().FindByPath(ref.Path);
    }
    Component* ComponentAt(const ObjectRef& ref) const override {
        if (Inside(ref))
            return _components[static_cast<std::size_t>(ref.Object) - _begin]
                              [Narrow<std::size_t>(ref.Component)];
        if (auto* go = Runtime::Current().FindByPath(ref.Path))
            for (auto& c : go->Components()) {
                const Component& component = *c;  // typeid of a plain reference: no call inside it
                // The type must match exactly, so a component of a derived class is passed over;
                // the first match wins.
                if (std::type_index(typeid(component)) == ref.ComponentType) return c.get();
            }
        return nullptr;
    }

  private:
    // Shown non-negative first, so the callers' conversions above keep the value.
    bool Inside(const ObjectRef& ref) const {
        if (ref.Object < 0) return false;
        const auto object = static_cast<std::size_t>(ref.Object);
        // With a start of 5 and three objects, 5 to 7 are inside, while 4 and 8 are looked up by
        // path.
        return object >= _begin && object - _begin < _objects.size();
    }
    std::size_t _begin;
    const std::vector<GameObject*>& _objects;
    const std::vector<std::vector<Component*>>& _components;
};

}  // namespace

int ScenePlan::Find(std::string_view path) const {
    auto slash = path.find('/');
    auto rootName = path.substr(0, slash);
    constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
    // Jumping to End moves from root to root without visiting descendants.
    for (std::size_t root = 0; root < Objects.size(); root = Objects[root].End) {
        if (Objects[root].Name != rootName) continue;
        if (slash == std::string_view::npos) return Narrow<int>(root);
        // Below a root the first child of each name is taken, as GameObject::Find does.
        std::size_t at = root;
        std::string_view rest = path.substr(slash + 1);
        while (at != none && !rest.empty()) {
            auto cut = rest.find('/');
            auto name = rest.substr(0, cut);
            std::size_t next = none;
            for (std::size_t child = at + 1; child < Objects[at].End; child = Objects[child].End)
                if (Objects[child].Name == name) {
                    next = child;
                    break;
                }
            at = next;
            rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
        }
        // A dead end below one root moves on to the next root of the same name. With roots A
        // (child B) and A (child D), "A/D" fails under the first and is found under the second.
        if (at != none) return Narrow<int>(at);
    }
    return -1;
}

std::vector<GameObject*> InstantiatePlan(const ScenePlan& plan, int first, Scene& scene, GameObject* parent) {
    const std::size_t begin = first < 0 ? 0 : Narrow<std::size_t>(first);
    const std::size_t end = first < 0 ? plan.Objects.size() : plan.Objects[begin].End;
    std::vector<GameObject*> objects;
    std::vector<std::vector<Component*>> components;
    objects.reserve(end - begin);
    components.reserve(end - begin);

    for (std::size_t i = begin; i < end; ++i) {
        const ObjectPlan& p = plan.Objects[i];
        GameObject* go = nullptr;
        // A parent precedes its children in the plan, so it is already in the list. For a
        // sub-tree, the parent of the first object lies before the range, which sends that object
        // to the given parent or to the scene's roots.
        if (p.Parent >= 0 && static_cast<std::size_t>(p.Parent) >= begin)
            go = GameObject::Create(p.Name, objects[static_cast<std::size_t>(p.Parent) - begin]);
        else if (parent)
            go = GameObject::Create(p.Name, parent);
        else
            go = scene.CreateRoot(p.Name);
        auto& t = go->GetTransform();
        t.SetLocalPosition(p.Position);
        t.SetLocalRotation(p.Rotation);
        t.SetLocalScale(p.Scale);
        if (!p.Active) go->SetActive(false);

        auto& made = components.emplace_back();
        made.reserve(p.Components.size());
        for (auto& cp : p.Components) {
            auto component = cp.Type->Create();
            // Enabled state and plain fields are set before Attach, so the component joins its
            // object already carrying its authored values.
            component->SetEnabled(cp.Enabled);
            for (auto& assign : cp.Fields.Assign) assign(*component);
            made.push_back(go->Attach(std::move(component)));
        }
        objects.push_back(go);
    }

    // Only now that every object exists can references point anywhere, forwards included.
    InstanceLinker linker(begin, objects, components);
    for (std::size_t i = begin; i < end; ++i) {
        auto& plans = plan.Objects[i].Components;
        // The first pass added one component per plan entry in the same order, so k picks the
        // matching instance.
        for (std::size_t k = 0; k < plans.size(); ++k)
            for (auto& link : plans[k].Fields.Link) link(*components[i - begin][k], linker);
    }
    return objects;
}

}  // namespace Engine
