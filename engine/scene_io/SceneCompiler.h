// SceneCompiler: turns one parsed scene file into a ScenePlan, refusing anything it cannot load.
//
//   {
//     "name": "Demo",                              // optional, defaults to the file name
//     "objects": [
//       {
//         "name": "Player",                        // required, no '/'
//         "active": true,                          // optional, true
//         "position": [0, 1, 0],                   // optional, [0, 0, 0]
//         "rotation": {"euler": [0, 90, 0]},       // optional, [x, y, z, w] or euler degrees
//         "scale": 2,                              // optional, a number or [x, y, z]
//         "components": [
//           {"type": "Mover", "enabled": true, "fields": {"speed": 3, "target": {"object": "Level/Goal"}}}
//         ],
//         "children": [ ...objects... ]
//       },
//       {"expand": "level", ...}                   // objects made by a registered SceneExpander
//     ]
//   }
//
// Fields not given keep the component's default member initialisers. Object references are name paths
// from the scene root and may point forwards; they are resolved to the first object at that path.
#pragma once

#include <filesystem>
#include <string>

#include "engine/scene_io/FieldBinder.h"
#include "engine/scene_io/ScenePlan.h"

namespace Engine {

class AssetDatabase;

/// Throws SceneError naming `file` for the first problem found (or the file an expander read).
/// Expanders find the files their entries name below `contentRoot`.
ScenePlan CompileScene(const Json& document, const std::string& file, const std::string& defaultName,
                       const AssetDatabase& assets, const std::filesystem::path& contentRoot = {});

}  // namespace Engine
