/*
 * Keeps the content root and the loaded asset databases in a service of the current runtime, so
 * each world has its own. LoadAsset asks Database for the current root's database, which is built
 * on first request and shared afterwards.
 */
#include "engine/scene_io/Resources.h"

#include <map>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/core/RuntimeService.h"
#include "engine/scene_io/AssetDatabase.h"

namespace Engine {
namespace {

// The world's asset source.
struct AssetSource final : RuntimeService {
    std::filesystem::path ContentRoot = "content";
    // Keyed by the normalised path, so "content" and "./content/" share one database.
    std::map<std::filesystem::path, std::shared_ptr<AssetDatabase>> Databases;
};

AssetSource& Source() {
    return Runtime::Current().Service<AssetSource>();
}

}  // namespace

void Resources::SetContentRoot(std::filesystem::path root) {
    // Databases already loaded for an earlier root stay in the map.
    Source().ContentRoot = std::move(root);
}

const std::filesystem::path& Resources::ContentRoot() {
    return Source().ContentRoot;
}

Asset* Resources::LoadAsset(std::string_view name) {
    return Database(Source().ContentRoot)->Find(name);
}

std::shared_ptr<AssetDatabase> Resources::Database(const std::filesystem::path& contentRoot) {
    std::error_code error;
    auto key = std::filesystem::weakly_canonical(contentRoot, error);
    if (error) key = std::filesystem::absolute(contentRoot).lexically_normal();
    auto& databases = Source().Databases;
    auto it = databases.find(key);
    // The database is built before it is stored, so a load that throws leaves no entry and the
    // next call tries again.
    if (it == databases.end())
        it = databases.emplace(key, std::make_shared<AssetDatabase>(contentRoot / "assets")).first;
    return it->second;
}

}  // namespace Engine
