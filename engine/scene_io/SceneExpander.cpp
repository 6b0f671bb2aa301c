#include "engine/scene_io/SceneExpander.h"

#include <map>

namespace Engine {
namespace {

// Filled by registrations at start-up and only read afterwards: a table of the program's code, like the
// type registry, not state of a world.
std::map<std::string, SceneExpander, std::less<>>& Expanders() {
    static std::map<std::string, SceneExpander, std::less<>> expanders;
    return expanders;
}

}  // namespace

void SceneExpanders::Register(std::string name, SceneExpander expander) {
    Expanders()[std::move(name)] = std::move(expander);
}

const SceneExpander* SceneExpanders::Find(std::string_view name) {
    auto& all = Expanders();
    auto it = all.find(name);
    return it == all.end() ? nullptr : &it->second;
}

}  // namespace Engine
