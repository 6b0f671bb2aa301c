// ScenePlan: a scene file compiled once — every value checked and converted, every reference turned into
// a position in the plan — from which scenes and copies of sub-trees are instantiated any number of times
// without looking at the file again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene_io/FieldBinder.h"
#include "engine/scene_io/TypeRegistry.h"

namespace Engine {

class Scene;

struct ComponentPlan {
    const RegisteredType<Component>* Type = nullptr;
    bool Enabled = true;
    Patch<Component> Fields;
};

struct ObjectPlan {
    std::string Name;
    bool Active = true;
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 Scale{1.0f};
    int Parent = -1;
    std::size_t End = 0;  // one past the last object of this sub-tree
    std::vector<ComponentPlan> Components;
};

struct ScenePlan {
    std::string Name;
    std::string File;
    /// Hierarchy order: each object is followed by its sub-tree, siblings in authored order.
    std::vector<ObjectPlan> Objects;

    /// The object at a '/'-separated name path from the scene root, found as Scene::Find finds it, or -1.
    int Find(std::string_view path) const;
};

/// Creates the objects [first, first's End) — one authored sub-tree, or every root when `first` is -1 —
/// with their components and authored fields, then fills in references. Top-level objects go under
/// `parent`, or become roots of `scene`. The caller holds lifecycle back. Returns the created objects in
/// plan order.
std::vector<GameObject*> InstantiatePlan(const ScenePlan& plan, int first, Scene& scene, GameObject* parent);

}  // namespace Engine
