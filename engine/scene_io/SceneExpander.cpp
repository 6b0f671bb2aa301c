#include "engine/scene_io/SceneExpander.h"

#include <map>

namespace Engine {
namespace {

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
