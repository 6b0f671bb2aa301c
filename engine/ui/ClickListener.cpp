/*
 * Reads an authored click listener and later carries it out. CompileAuthored checks the three
 * names while the JSON place is at hand for the error message, but keeps only the strings, not
 * pointers. Invoke therefore resolves type, method and object afresh on each call, and reports
 * failure through its result and the log.
 */
#include "engine/ui/ClickListener.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene_io/MethodRegistry.h"
#include "engine/scene_io/TypeRegistry.h"

namespace Engine::UI {

namespace {

std::string ReadString(const Json& j, const char* key, const char* what, const std::string& place) {
    auto at = PlaceOf(place, key);
    // Presence is tested before j[key] is read, because indexing a const nlohmann object requires
    // the key to exist.
    Binding::Expect(j.contains(key), Json(), what, at);
    Binding::Expect(j[key].is_string(), j[key], what, at);
    return j[key].get<std::string>();
}

}  // namespace

Compiled<ClickListener> ClickListener::CompileAuthored(const Json& j, BindContext& ctx,
                                                       const std::string& place) {
    Binding::Expect(j.is_object(), j, "{\"object\": path, \"component\": type, \"method\": name}", place);
    Binding::ExpectKeys(j, {"object", "component", "method"}, place);
    Compiled<ClickListener> out;
    out.Value.Target = ReadString(j, "object", "an object path", place);
    out.Value.Type = ReadString(j, "component", "a component type name", place);
    out.Value.Method = ReadString(j, "method", "a method name", place);

    // Refuses an unknown object, an unknown type, or an object without that component.
    ctx.FindComponent(out.Value.Target, out.Value.Type, typeid(Component), place);
    // The result is dereferenced without a null test; that relies on FindComponent above having
    // refused an unknown type, so the two must stay in this order.
    auto* type = ComponentRegistry::Instance().Find(out.Value.Type);
    if (!MethodRegistry::Instance().Find(*type, out.Value.Method)) {
        auto names = MethodRegistry::Instance().NamesFor(*type);
        std::vector<std::string_view> views(names.begin(), names.end());
        Binding::Fail(
            PlaceOf(place, "method"),
            fmt::format("{} has no method '{}' that a button can call ({})", type->Name, out.Value.Method,
                        names.empty() ? "it has none" : "methods: " + Binding::ListNames(views)));
    }
    return out;
}

bool ClickListener::Invoke() const {
    auto* type = ComponentRegistry::Instance().Find(Type);
    auto invoke = type ? MethodRegistry::Instance().Find(*type, Method) : nullptr;
    auto* object = Runtime::Current().FindByPath(Target);
    if (type && invoke && object) {
        for (auto& owned : object->Components()) {
            Component& c = *owned;
            // typeid on a reference to a polymorphic object yields its dynamic type, so the lookup
            // is by the component's concrete class, and IsA then compares that with the authored
            // type.
            auto* actual = ComponentRegistry::Instance().Find(typeid(c));
            if (!actual || !actual->IsA(type->Type)) continue;
            // Returning straight after the call means the component list is not read again, so the
            // method may change that list without upsetting this loop. It also limits a click to
            // the first match.
            invoke(c);
            return true;
        }
    }
    Log::Error(fmt::format("A click listener found no {} at '{}' to call {} on", Type, Target, Method));
    return false;
}

}  // namespace Engine::UI
