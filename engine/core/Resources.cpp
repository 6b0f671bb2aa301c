/*
 * Looks assets up by name in a database kept per content root, built on the first request for that
 * root and then reused, so changing the root redirects later lookups without dropping databases
 * already built.
 */
#include "engine/core/Resources.h"

#include <map>
#include <memory>

#include "engine/scene_io/AssetDatabase.h"

namespace Engine {
namespace {

struct ResourcesState {
    std::filesystem::path ContentRoot = "content";
    // Keyed by the normalised path, so "content" and "./content/" share one database.
    std::map<std::filesystem::path, std::unique_ptr<AssetDatabase>> Databases;
};

ResourcesState& State() {
    static ResourcesState state;
    return state;
}

}  // namespace

void Resources::SetContentRoot(std::filesystem::path root) {
    State().ContentRoot = std::move(root);
}

const std::filesystem::path& Resources::ContentRoot() {
    return State().ContentRoot;
}

Asset* Resources::LoadAsset(std::string_view name) {
    return Database(State().ContentRoot).Find(name);
}

AssetDatabase& Resources::Database(const std::filesystem::path& contentRoot) {
    std::error_code error;
    // Accepts a path whose last parts do not exist yet, and reports failure through the error code
    // instead of throwing.
    auto key = std::filesystem::weakly_canonical(contentRoot, error);
    if (error) key = std::filesystem::absolute(contentRoot).lexically_normal();
    auto& databases = State().Databases;
    auto it = databases.find(key);
    if (it == databases.end())
        it = databases.emplace(key, std::make_unique<AssetDatabase>(contentRoot / "assets")).first;
    // Stays valid as more roots are added, since entries are never erased.
    return *it->second;
}

}  // namespace Engine
