// Scene files: any bytes either compile into a scene plan or are refused with a SceneError.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/scene_io/AssetDatabase.h"
#include "engine/scene_io/Resources.h"
#include "engine/scene_io/SceneCompiler.h"
#include "engine/scene_io/SceneError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Engine::Runtime world;
    static const auto assets = Engine::Resources::Database(ZOREL_CONTENT_DIR);
    auto document = nlohmann::json::parse(data, data + size, nullptr, false);
    if (document.is_discarded()) return 0;
    try {
        Engine::CompileScene(document, "fuzz.json", "Fuzz", *assets, ZOREL_CONTENT_DIR);
    } catch (const Engine::SceneError&) {
    }
    return 0;
}
