// ClickListener: one authored reaction of a button, "call this method of that component":
//
//   {"object": "GameController", "component": "GameController", "method": "Restart"}
//
// The object path is checked against the scene file when it is loaded (with the component on it and the
// method, which must be registered with ZOREL_REGISTER_METHOD), but it is looked up again at every click,
// so that a button on a persistent canvas reaches the current scene's object after a reload.
#pragma once

#include <string>

#include "engine/scene_io/FieldBinder.h"

namespace Engine::UI {

struct ClickListener {
    /// A name path from a scene root, as Runtime::FindByPath reads it.
    std::string Target;
    /// A registered component type.
    std::string Type;
    std::string Method;

    /// Finds the target now and calls the method on the first component of the type. False, with an error
    /// line in the log, when the object or the component is not there.
    bool Invoke() const;

    static Compiled<ClickListener> CompileAuthored(const Json& j, BindContext& ctx, const std::string& place);
};

}  // namespace Engine::UI
