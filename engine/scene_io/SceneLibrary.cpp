/*
 * Reads the build list, compiles each scene it names into a plan, and later makes objects from
 * those plans on request. The constructor does all the reading and lets the first error escape, so
 * a finished library holds one plan per build index. Build fills a scene with a whole plan, while
 * Instantiate copies one sub-tree and wakes it itself. Both go through Plan, which asserts that
 * the index is in range.
 */
#include "engine/scene_io/SceneLibrary.h"

#include <map>

#include "engine/core/Assert.h"
#include "engine/core/Narrow.h"
#include "engine/core/Runtime.h"
#include "engine/scene_io/JsonFile.h"
#include "engine/scene_io/Resources.h"
#include "engine/scene_io/SceneCompiler.h"
#include "engine/scene_io/ScenePlan.h"

namespace Engine {

SceneLibrary::SceneLibrary(const std::filesystem::path& contentRoot) {
    namespace fs = std::filesystem;
    // Assets first: scenes refer to them.
    _assets = Resources::Database(contentRoot);
    const AssetDatabase& assets = *_assets;

    auto buildFile = (contentRoot / "build.json").string();
    auto build = ReadJsonFile(contentRoot / "build.json", buildFile);
    std::vector<std::string> entries;
    try {
        Binding::Expect(build.is_object(), build, "{\"scenes\": [...]}", "");
        Binding::ExpectKeys(build, {"scenes"}, "");
        auto list = build.value("scenes", Json());
        Binding::Expect(list.is_array(), list, "an array of scene files", "/scenes");
        if (list.empty()) Binding::Fail("/scenes", "the build lists no scenes");
        for (std::size_t i = 0; i < list.size(); ++i) {
            Binding::Expect(list[i].is_string(), list[i], "a scene file path", PlaceOf("/scenes", i));
            entries.push_back(list[i].get<std::string>());
            // With an error code, a failed file query returns false instead of throwing, so it too
            // is reported at its place in the list.
            std::error_code error;
            if (!fs::is_regular_file(contentRoot / entries.back(), error))
                Binding::Fail(PlaceOf("/scenes", i), "no scene file '" + entries.back() + "'");
        }
    } catch (const FieldError& e) {
        throw SceneError(buildFile, e.Place(), e.Reason());
    }

    // A file listed twice is compiled once.
    std::map<std::string, std::shared_ptr<const ScenePlan>> compiled;
    for (auto& entry : entries) {
        auto path = (contentRoot / entry).lexically_normal();
        // The key is the normalised path, so "scenes/a.json" and "scenes/./a.json" share one plan.
        // A list of a, b, a still gives three build indices, with 0 and 2 pointing to the same
        // plan.
        auto& plan = compiled[path.string()];
        if (!plan)
            plan = std::make_shared<const ScenePlan>(CompileScene(
                ReadJsonFile(path, path.string()), path.string(), path.stem().string(), assets, contentRoot));
        _scenes.push_back(plan);
    }
}

SceneLibrary::~SceneLibrary() = default;

const ScenePlan& SceneLibrary::Plan(int buildIndex) const {
    ZOREL_ASSERT(buildIndex >= 0 && buildIndex < SceneCount(), "scene index outside the build");
    return *_scenes[static_cast<std::size_t>(buildIndex)];
}

std::string SceneLibrary::SceneName(int buildIndex) const {
    return Plan(buildIndex).Name;
}

void SceneLibrary::Build(int buildIndex, Scene& scene) {
    // -1 selects every root of the plan. Lifecycle is not suspended here, so the caller must
    // already be holding it back.
    InstantiatePlan(Plan(buildIndex), -1, scene, nullptr);
}

int SceneLibrary::BuildIndex(std::string_view sceneName) const {
    for (std::size_t i = 0; i < _scenes.size(); ++i)
        if (_scenes[i]->Name == sceneName) return Narrow<int>(i);
    return -1;
}

GameObject* SceneLibrary::Instantiate(int buildIndex, std::string_view path, GameObject* parent) {
    const ScenePlan& plan = Plan(buildIndex);
    int first = plan.Find(path);
    if (first < 0) return nullptr;
    auto& rt = Runtime::Current();
    GameObject* root = nullptr;
    {
        // The hold ends with this block, after all objects are created and linked, so nothing in
        // the copy awakes with references still unset. The first object returned is the root of
        // the sub-tree.
        Runtime::SuspendLifecycle hold(rt);
        root = InstantiatePlan(plan, first, rt.ActiveScene(), parent).front();
    }
    rt.AwakeTree(*root);
    return root;
}

}  // namespace Engine
