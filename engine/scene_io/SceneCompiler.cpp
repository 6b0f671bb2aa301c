/*
 * Turns a scene document into a ScenePlan, a flat list of objects in hierarchy order with parent
 * positions, component types and compiled fields. Compiler walks the document depth first, adding
 * objects and components and queueing their "fields" values. Once the walk is done it compiles the
 * queue through SceneContext, which resolves paths against the finished list. Entries made by an
 * expander go through the same steps as hand-written objects. Errors travel as FieldError with a
 * place in the document, and CompileScene adds the file name to make a SceneError.
 */
#include "engine/scene_io/SceneCompiler.h"

#include <deque>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Narrow.h"
#include "engine/scene_io/AssetDatabase.h"
#include "engine/scene_io/SceneExpander.h"

namespace Engine {
namespace {

using Binding::Expect;
using Binding::ExpectKeys;
using Binding::Fail;

// Deeper hierarchies are certainly mistakes, and recursion must not run out of stack on hostile input.
constexpr int MaxDepth = 100;

// Together with std::equal_to<> this lets the tables be searched by string_view without building a
// string. It relies on the standard's guarantee that a string and a view of the same text hash
// alike.
struct PathHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// A "fields" value waiting for the second step. Object and Component are positions, not pointers,
// because both vectors may still grow while the walk goes on. Fields points into the document or
// into Compiler's _expanded, so both must outlive the queue.
struct PendingFields {
    std::size_t Object;
    std::size_t Component;
    const Json* Fields;
    std::string Place;
};

// Use it only when the plan's objects and components are complete: the path index is built at the
// first lookup and is not refreshed afterwards.
class SceneContext final : public BindContext {
  public:
    SceneContext(const ScenePlan& plan, const AssetDatabase& assets) : _plan(plan), _assets(assets) {}

    ObjectRef FindObject(std::string_view path, const std::string& place) override {
        return {Locate(path, place), -1, std::string(path), typeid(void)};
    }

    ObjectRef FindComponent(std::string_view path, std::string_view typeName, std::type_index required,
                            const std::string& place) override {
        // The place gets "object" appended here, so a bad path and a bad type are reported at
        // their own keys.
        int object = Locate(path, PlaceOf(place, "object"));
        std::type_index wanted = required;
        if (!typeName.empty()) {
            auto* type = ComponentRegistry::Instance().Find(typeName);
            auto typePlace = PlaceOf(place, "component");
            if (!type) Fail(typePlace, "unknown component type '" + std::string(typeName) + "'");
            // A type named by the author may narrow what the field requires but not contradict it,
            // since the handle's Link step later casts the component to the required type.
            if (!type->IsA(required))
                Fail(typePlace, "a " + type->Name + " is not a " + Binding::TypeName(required));
            wanted = type->Type;
        }
        auto& components = _plan.Objects[Narrow<std::size_t>(object)].Components;
        // The first match in authored order wins, and a type derived from the wanted one counts.
        // The reference records the type of the component found, which may be more derived than
        // the one asked for.
        for (std::size_t k = 0; k < components.size(); ++k)
            if (components[k].Type->IsA(wanted))
                return {object, Narrow<int>(k), std::string(path), components[k].Type->Type};
        Fail(place, "'" + std::string(path) + "' has no " + Binding::TypeName(wanted));
    }

    Asset* FindAsset(std::string_view name, const std::string& place) override {
        auto* asset = _assets.Find(name);
        if (!asset) Fail(place, "no asset '" + std::string(name) + "'");
        return asset;
    }

  private:
    // Turns the -1 of Index into an error, so callers can use the result as a position without
    // checking it.
    int Locate(std::string_view path, const std::string& place) {
        int object = Index(path);
        if (object < 0) Fail(place, "no object at '" + std::string(path) + "'");
        return object;
    }

    // The plan's own Find walks siblings one by one; a level of a thousand cubes, each naming its
    // blockers, would make that quadratic. So every path Find can reach is indexed once: roots, and
    // below them the first child of each name. Filled in hierarchy order and never overwritten, the
    // index gives what Find gives, the first root whose sub-tree holds the path included.
    int Index(std::string_view path) {
        // An empty index means it has not been built yet.
        if (_paths.empty()) {
            const auto& objects = _plan.Objects;
            std::vector<std::string> pathOf(objects.size());
            std::vector<char> reachable(objects.size(), 0);
            std::unordered_set<std::string, PathHash, std::equal_to<>> firstOfName;
            // Parents stand before their children in the plan, so the parent's path and
            // reachability are already known when a child needs them.
            for (std::size_t i = 0; i < objects.size(); ++i) {
                int parent = objects[i].Parent;
                if (parent < 0) {
                    pathOf[i] = objects[i].Name;
                    reachable[i] = 1;
                } else {
                    pathOf[i] = pathOf[static_cast<std::size_t>(parent)] + "/" + objects[i].Name;
                    // The key is the parent's position and the name. If object 0 has children A, B
                    // and A, the keys are "0/A", "0/B" and "0/A" again, so the second A fails to
                    // insert and is unreachable, as is everything below it. Position and name
                    // cannot run together, because the number ends at the first slash.
                    auto sibling = std::to_string(parent) + '/' + objects[i].Name;
                    reachable[i] = reachable[static_cast<std::size_t>(parent)] &&
                                           firstOfName.insert(std::move(sibling)).second
                                       ? 1
                                       : 0;
                }
                // Roots are all reachable, even with equal names, so two of them can yield the
                // same path. emplace keeps the earlier entry, and the later root still supplies
                // paths that the earlier one lacks.
                if (reachable[i]) _paths.emplace(pathOf[i], static_cast<int>(i));
            }
        }
        auto it = _paths.find(path);
        return it == _paths.end() ? -1 : it->second;
    }

    const ScenePlan& _plan;
    const AssetDatabase& _assets;
    std::unordered_map<std::string, int, PathHash, std::equal_to<>> _paths;
};

// Transforms and flags are plain values; nothing in them can ask for a reference.
class PlainValues final : public BindContext {
  public:
    ObjectRef FindObject(std::string_view, const std::string& place) override {
        Fail(place, "not a reference");
    }
    ObjectRef FindComponent(std::string_view, std::string_view, std::type_index,
                            const std::string& place) override {
        Fail(place, "not a reference");
    }
    Asset* FindAsset(std::string_view, const std::string& place) override { Fail(place, "not a reference"); }
};

// Does one compilation. It fills the plan it is given in place and owns the queue and the expanded
// entries, which need to last only until Run returns.
class Compiler {
  public:
    Compiler(ScenePlan& plan, const AssetDatabase& assets, const std::filesystem::path& contentRoot)
        : _plan(plan), _assets(assets), _contentRoot(contentRoot) {}

    void Run(const Json& doc) {
        Expect(doc.is_object(), doc, "a scene object {\"name\": ..., \"objects\": [...]}", "");
        // Unknown keys are errors here and in objects and components, so a misspelt key is
        // reported instead of being ignored.
        ExpectKeys(doc, {"name", "objects"}, "");
        if (doc.contains("name")) {
            Expect(doc["name"].is_string(), doc["name"], "a string", "/name");
            _plan.Name = doc["name"].get<std::string>();
        }
        if (doc.contains("objects")) AddObjects(doc["objects"], -1, "/objects", 0);

        // Fields are read once every object is known, so that references may point forwards.
        SceneContext context(_plan, _assets);
        // Compiling fields adds no objects or components, so the positions in the queue and those
        // handed out as references stay right throughout.
        for (auto& p : _pending)
            _plan.Objects[p.Object].Components[p.Component].Fields =
                _plan.Objects[p.Object].Components[p.Component].Type->CompileFields(*p.Fields, context,
                                                                                    p.Place);
    }

  private:
    void AddObjects(const Json& list, int parent, const std::string& place, int depth) {
        // Roots are at depth 0, so lists at depths 0 to 99 are accepted, which allows 100 levels.
        // A "children" list at depth 100 fails even when it is empty.
        Expect(list.is_array(), list, "an array of objects", place);
        if (depth >= MaxDepth)
            Fail(place, "objects are nested more than " + std::to_string(MaxDepth) + " deep");
        for (std::size_t i = 0; i < list.size(); ++i) {
            auto at = PlaceOf(place, i);
            // Anything that is not an object goes to AddObject too, which reports it.
            if (list[i].is_object() && list[i].contains("expand"))
                Expand(list[i], parent, at, depth);
            else
                AddObject(list[i], parent, at, depth);
        }
    }

    // The expander's entries stand where its entry stands; their places in errors run on from it.
    void Expand(const Json& j, int parent, const std::string& place, int depth) {
        auto namePlace = PlaceOf(place, "expand");
        Expect(j["expand"].is_string(), j["expand"], "the name of an expander", namePlace);
        auto name = j["expand"].get<std::string>();
        auto* expander = SceneExpanders::Find(name);
        if (!expander) Fail(namePlace, "no expander '" + name + "'");
        // Kept for the whole compilation: pending fields point into these entries.
        auto& entries = _expanded.emplace_back((*expander)({j, place, _plan.File, _contentRoot}));
        // Entries go straight to AddObject, so an entry that itself has an "expand" key is
        // rejected as having an unknown key. Their "children" go through AddObjects and may expand
        // again, one level deeper each time, so the depth limit ends any recursion.
        for (std::size_t i = 0; i < entries.size(); ++i)
            AddObject(entries[i], parent, PlaceOf(place, i), depth);
    }

    // Appends one object and then its whole sub-tree, so the sub-tree fills the positions from
    // index up to, but not including, End. An object at 4 with two childless children at 5 and 6
    // gets End 7; a childless one at 4 gets End 5.
    void AddObject(const Json& j, int parent, const std::string& place, int depth) {
        Expect(j.is_object(), j, "an object {\"name\": ...}", place);
        ExpectKeys(j, {"name", "active", "position", "rotation", "scale", "components", "children"}, place);
        const std::size_t index = _plan.Objects.size();
        // This reference holds until the children are added below, which may move the vector. Code
        // placed after that must go through the index.
        ObjectPlan& o = _plan.Objects.emplace_back();
        o.Parent = parent;

        auto namePlace = PlaceOf(place, "name");
        // The presence test must come first, because operator[] on a const object requires the key
        // to exist. The value() call supplies null for a missing name, so the message still has
        // something to describe.
        Expect(j.contains("name") && j["name"].is_string(), j.value("name", Json()), "a name", namePlace);
        o.Name = j["name"].get<std::string>();
        if (o.Name.empty()) Fail(namePlace, "an object name cannot be empty");
        // Paths are names joined by '/', so an object named "A/B" could not be told from a child B
        // of A.
        if (o.Name.find('/') != std::string::npos) Fail(namePlace, "an object name cannot contain '/'");

        PlainValues plain;
        if (j.contains("active"))
            o.Active = Compile<bool>(j["active"], plain, PlaceOf(place, "active")).Value;
        if (j.contains("position"))
            o.Position = Compile<glm::vec3>(j["position"], plain, PlaceOf(place, "position")).Value;
        if (j.contains("rotation"))
            o.Rotation = Binding::ReadRotation(j["rotation"], PlaceOf(place, "rotation"));
        if (j.contains("scale")) {
            auto& s = j["scale"];
            auto scalePlace = PlaceOf(place, "scale");
            Expect(s.is_number() || s.is_array(), s, "a number or [x, y, z]", scalePlace);
            // A single number scales all three axes: 2 becomes (2, 2, 2).
            o.Scale = s.is_number() ? glm::vec3(static_cast<float>(Binding::ReadNumber(s, true, scalePlace)))
                                    : Compile<glm::vec3>(s, plain, scalePlace).Value;
        }
        if (j.contains("components")) AddComponents(j["components"], index, PlaceOf(place, "components"));
        if (j.contains("children"))
            AddObjects(j["children"], Narrow<int>(index), PlaceOf(place, "children"), depth + 1);
        // Taken again: adding children may have moved the vector.
        _plan.Objects[index].End = _plan.Objects.size();
    }

    void AddComponents(const Json& list, std::size_t object, const std::string& place) {
        Expect(list.is_array(), list, "an array of components", place);
        for (std::size_t i = 0; i < list.size(); ++i) {
            auto& j = list[i];
            auto at = PlaceOf(place, i);
            Expect(j.is_object(), j, "a component {\"type\": ...}", at);
            ExpectKeys(j, {"type", "enabled", "fields"}, at);
            auto typePlace = PlaceOf(at, "type");
            Expect(j.contains("type") && j["type"].is_string(), j.value("type", Json()),
                   "a component type name", typePlace);
            ComponentPlan c;
            c.Type = ComponentRegistry::Instance().Find(j["type"].get<std::string>());
            if (!c.Type) Fail(typePlace, "unknown component type '" + j["type"].get<std::string>() + "'");
            if (j.contains("enabled")) {
                auto& e = j["enabled"];
                Expect(e.is_boolean(), e, "true or false", PlaceOf(at, "enabled"));
                c.Enabled = e.get<bool>();
            }
            auto& components = _plan.Objects[object].Components;
            // Queued before the push below, so the current size is the position this component is
            // about to take.
            if (j.contains("fields"))
                _pending.push_back({object, components.size(), &j["fields"], PlaceOf(at, "fields")});
            components.push_back(std::move(c));
        }
    }

    ScenePlan& _plan;
    const AssetDatabase& _assets;
    const std::filesystem::path& _contentRoot;
    std::vector<PendingFields> _pending;
    // A deque, because expanding a child's entry adds to it while an outer Expand is still looping
    // over its own entries. Adding at the end of a deque leaves references to existing elements
    // valid, and the queued field pointers depend on that as well.
    std::deque<std::vector<Json>> _expanded;
};

}  // namespace

// `defaultName` stands unless the document gives a "name". On failure the partly filled plan is
// dropped with the exception.
ScenePlan CompileScene(const Json& document, const std::string& file, const std::string& defaultName,
                       const AssetDatabase& assets, const std::filesystem::path& contentRoot) {
    ScenePlan plan;
    plan.File = file;
    plan.Name = defaultName;
    try {
        Compiler(plan, assets, contentRoot).Run(document);
    } catch (const FieldError& e) {
        throw SceneError(file, e.Place(), e.Reason());
    }
    return plan;
}

}  // namespace Engine
