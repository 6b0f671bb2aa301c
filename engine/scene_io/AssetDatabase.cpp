/*
 * Loads a directory of JSON assets in three passes, all in the constructor. The first creates an
 * instance per file and enters it in _assets under its name, the second compiles and assigns the
 * fields, resolving references through AssetContext, and the third calls OnLoaded. Pending carries
 * each file's document, type and instance from pass to pass. A FieldError knows the place inside a
 * document but not the file, so the passes rethrow it as a SceneError that names both. Such an
 * error leaves the constructor, so no half-loaded database remains.
 */
#include "engine/scene_io/AssetDatabase.h"

#include <algorithm>
#include <vector>

#include "engine/scene_io/JsonFile.h"
#include "engine/scene_io/TypeRegistry.h"

namespace Engine {
namespace {

// Instance is borrowed from _assets, which owns it; its address stays good while the map grows.
struct Pending {
    std::string File;
    Json Document;
    const RegisteredType<Asset>* Type = nullptr;
    Asset* Instance = nullptr;
};

class AssetContext final : public BindContext {
  public:
    explicit AssetContext(const std::map<std::string, std::unique_ptr<Asset>, std::less<>>& assets)
        : _assets(assets) {}
    ObjectRef FindObject(std::string_view, const std::string& place) override {
        throw FieldError(place, "an asset cannot refer to scene objects");
    }
    ObjectRef FindComponent(std::string_view, std::string_view, std::type_index,
                            const std::string& place) override {
        throw FieldError(place, "an asset cannot refer to scene objects");
    }
    Asset* FindAsset(std::string_view name, const std::string& place) override {
        auto it = _assets.find(name);
        if (it == _assets.end()) throw FieldError(place, "no asset '" + std::string(name) + "'");
        return it->second.get();
    }

  private:
    // Refers to the live map, which must outlive the context.
    const std::map<std::string, std::unique_ptr<Asset>, std::less<>>& _assets;
};

}  // namespace

AssetDatabase::AssetDatabase(const std::filesystem::path& assetsDir) {
    namespace fs = std::filesystem;
    std::error_code error;
    // A missing directory, or one that cannot be examined, gives an empty database and no error.
    if (!fs::is_directory(assetsDir, error)) return;

    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(assetsDir, error); !error && it != fs::end(it);
         it.increment(error))
        if (it->is_regular_file(error) && it->path().extension() == ".json") files.push_back(it->path());
    if (error) throw SceneError(assetsDir.string(), "", "cannot list the assets: " + error.message());
    std::sort(files.begin(), files.end());  // the first bad file reported does not depend on the disk

    // Every asset exists before any field is read, so references may point forwards.
    std::vector<Pending> pending;
    for (auto& path : files) {
        std::string file = path.string();
        Pending p{file, ReadJsonFile(path, file)};
        auto& doc = p.Document;
        try {
            Binding::Expect(doc.is_object(), doc, "{\"type\": name, \"fields\": {...}}", "");
            Binding::ExpectKeys(doc, {"type", "fields"}, "");
            // A missing type is passed on as null for the message to report; value() needs an
            // object, which the first check ensures.
            Binding::Expect(doc.contains("type") && doc["type"].is_string(), doc.value("type", Json()),
                            "an asset type name", "/type");
            p.Type = AssetRegistry::Instance().Find(doc["type"].get<std::string>());
            if (!p.Type)
                throw FieldError("/type", "unknown asset type '" + doc["type"].get<std::string>() + "'");
        } catch (const FieldError& e) {
            throw SceneError(file, e.Place(), e.Reason());
        }
        // Just the last extension goes: "Materials/Red.v2.json" is named "Materials/Red.v2", with
        // forward slashes on every platform.
        auto name = path.lexically_relative(assetsDir).replace_extension().generic_string();
        auto asset = p.Type->Create();
        asset->Name = name;
        p.Instance = asset.get();
        _assets.emplace(name, std::move(asset));
        pending.push_back(std::move(p));
    }

    AssetContext context(_assets);
    for (auto& p : pending) {
        if (!p.Document.contains("fields")) continue;
        Patch<Asset> patch;
        try {
            patch = p.Type->CompileFields(p.Document["fields"], context, "/fields");
        } catch (const FieldError& e) {
            throw SceneError(p.File, e.Place(), e.Reason());
        }
        for (auto& assign : patch.Assign) assign(*p.Instance);
    }
    // A pass of its own, so that OnLoaded finds the fields of other assets assigned; whether their
    // OnLoaded has run depends on path order.
    for (auto& p : pending) {
        try {
            p.Instance->OnLoaded();
        } catch (const FieldError& e) {
            throw SceneError(p.File, e.Place(), e.Reason());
        }
    }
}

Asset* AssetDatabase::Find(std::string_view name) const {
    auto it = _assets.find(name);
    return it == _assets.end() ? nullptr : it->second.get();
}

}  // namespace Engine
