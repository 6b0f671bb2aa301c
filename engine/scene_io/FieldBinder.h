// FieldBinder: reads authored JSON into the members of types described with Boost.Describe. A value is
// compiled once — checked and converted — into a Compiled<V>, then written into any number of instances.
// The templates below only hand JSON values on: every look inside one is a function of FieldBinder.cpp, so
// a file that registers a type (TypeRegistry.h) compiles without the JSON library's header.
// References to scene objects cannot be filled in until the objects of an instance exist, so they compile
// to an ObjectRef (a position in the scene's hierarchy order) and a Link step fills them in afterwards.
//
// Member kinds and their JSON:
//   bool, integers (range-checked), float, double     true, 3, 0.5
//   std::string                                        "text"
//   glm::vec2/3/4 (any glm::vec)                       [x, y, z]
//   glm::quat                                          [x, y, z, w] or {"euler": [x, y, z]} in degrees
//   described enums                                    "EnumeratorName"
//   std::vector<T>                                     [ ... ]
//   described plain structs                            { "Member": ... }
//   Handle<GameObject>                                 {"object": "Root/Child"} or null
//   Handle<SomeComponent>                              {"object": "Root/Child", "component": "TypeName"},
//                                                      "component" defaults to the first SomeComponent
//   T* or AssetRef<T>, T derived from Asset            {"asset": "Materials/Red"} or null
//   a type with a static CompileAuthored(j, ctx, place) whatever that function reads and checks
#pragma once

#include <concepts>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <boost/describe/bases.hpp>
#include <boost/describe/enum_from_string.hpp>
#include <boost/describe/enumerators.hpp>
#include <boost/describe/members.hpp>
#include <boost/describe/modifiers.hpp>
#include <boost/mp11/algorithm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/scene_io/SceneError.h"

namespace Engine {

using Json = nlohmann::json;

/// Where a reference points in a compiled scene: the object's position in hierarchy order and, for a
/// component reference, the component's position on it. Path and ComponentType serve copies of a
/// sub-tree that refer outside it.
struct ObjectRef {
    int Object = -1;
    int Component = -1;
    std::string Path;
    std::type_index ComponentType = typeid(void);
};

/// What compiling needs from its surroundings; each call throws FieldError when nothing is there.
class BindContext {
  public:
    virtual ~BindContext() = default;
    virtual ObjectRef FindObject(std::string_view path, const std::string& place) = 0;
    /// `typeName` is a registered component type, or empty for the first component that is a `required`.
    virtual ObjectRef FindComponent(std::string_view path, std::string_view typeName,
                                    std::type_index required, const std::string& place) = 0;
    virtual Asset* FindAsset(std::string_view name, const std::string& place) = 0;
};

/// The objects of one instance, for filling in references.
class Linker {
  public:
    virtual ~Linker() = default;
    virtual GameObject* ObjectAt(const ObjectRef& ref) const = 0;
    virtual Component* ComponentAt(const ObjectRef& ref) const = 0;
};

template <class V>
struct Compiled {
    V Value{};
    std::function<void(V&, const Linker&)> Link;  // empty when the value holds no scene references
};

/// A value type that reads and checks its own authored form (a button's click listener, say) provides
/// `static Compiled<V> CompileAuthored(const Json&, BindContext&, const std::string& place)`.
template <class V>
concept CompilesItself = requires(const Json& j, BindContext& ctx, const std::string& place) {
    { V::CompileAuthored(j, ctx, place) } -> std::same_as<Compiled<V>>;
};

/// Authored fields of an existing instance of T (components and assets are not copyable).
template <class T>
struct Patch {
    std::vector<std::function<void(T&)>> Assign;
    std::vector<std::function<void(T&, const Linker&)>> Link;
};

namespace Binding {

template <class>
inline constexpr bool AlwaysFalse = false;
template <class V>
struct IsGlmVec : std::false_type {};
template <glm::length_t L, class T, glm::qualifier Q>
struct IsGlmVec<glm::vec<L, T, Q>> : std::true_type {};
template <class V>
struct IsGlmQuat : std::false_type {};
template <class T, glm::qualifier Q>
struct IsGlmQuat<glm::qua<T, Q>> : std::true_type {};
template <class V>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <class V>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {};
template <class V>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<AssetRef<T>> : std::true_type {};

template <class V>
concept DescribedStruct = std::is_class_v<V> && boost::describe::has_describe_members<V>::value;

/// Calls f with the descriptor of every described data member of T, whatever its access (private members
/// are authored too): its own first, so that they hide same-named members of bases, then those of its
/// described bases. Walked by hand rather than with mod_inherited so that undescribed bases such as
/// Component may appear in the bases list.
template <class T, class F>
void ForEachField(F&& f) {
    if constexpr (boost::describe::has_describe_members<T>::value)
        boost::mp11::mp_for_each<boost::describe::describe_members<T, boost::describe::mod_any_access>>(f);
    if constexpr (boost::describe::has_describe_bases<T>::value)
        boost::mp11::mp_for_each<boost::describe::describe_bases<T, boost::describe::mod_any_access>>(
            [&](auto b) { ForEachField<typename decltype(b)::type>(f); });
}

[[noreturn]] void Fail(const std::string& place, std::string reason);
/// Throws "expected <what>, got <kind of j>" unless ok.
void Expect(bool ok, const Json& j, std::string_view what, const std::string& place);
/// Throws on any key of the object j that is not in `keys`.
void ExpectKeys(const Json& j, std::initializer_list<std::string_view> keys, const std::string& place);
std::int64_t ReadSigned(const Json& j, std::int64_t lo, std::int64_t hi, std::string_view type,
                        const std::string& place);
std::uint64_t ReadUnsigned(const Json& j, std::uint64_t hi, std::string_view type, const std::string& place);
double ReadNumber(const Json& j, bool single, const std::string& place);
/// The quaternion of [x, y, z, w] or {"euler": [x, y, z]} (degrees), normalised.
glm::quat ReadRotation(const Json& j, const std::string& place);
std::string ListNames(const std::vector<std::string_view>& names);

/// Calls visit with each member of the object j, in order; throws "expected <what>" unless j is one.
void ForEachMember(const Json& j, std::string_view what, const std::string& place,
                   const std::function<void(const std::string& key, const Json& value)>& visit);
bool ReadBool(const Json& j, const std::string& place);
std::string ReadString(const Json& j, std::string_view what, const std::string& place);
/// The length of the array j, which must hold exactly `length` elements when that is given.
std::size_t ReadArray(const Json& j, std::string_view what, const std::string& place,
                      std::optional<std::size_t> length = std::nullopt);
const Json& Element(const Json& j, std::size_t index);
bool IsNull(const Json& j);
/// A reference field, {"object": path} or, when `component`, {"object": path, "component": type}.
struct AuthoredReference {
    std::string Path;
    std::string ComponentType;  // empty when not given
};
AuthoredReference ReadReference(const Json& j, bool component, const std::string& place);
/// The name of an asset reference, {"asset": name}.
std::string ReadAssetName(const Json& j, const std::string& place);
/// The registered name of a component or asset type, else a readable C++ name.
std::string TypeName(std::type_index type);

template <class V>
std::string IntegerName() {
    return (std::is_signed_v<V> ? "int" : "uint") + std::to_string(sizeof(V) * 8);
}

}  // namespace Binding

template <class V>
Compiled<V> Compile(const Json& j, BindContext& ctx, const std::string& place);

/// The authored members of a described T given as a JSON object; `typeName` names T in messages.
template <class T>
Patch<T> CompilePatch(const Json& j, BindContext& ctx, const std::string& place, std::string_view typeName) {
    Patch<T> patch;
    Binding::ForEachMember(j, "an object of fields", place, [&](const std::string& key, const Json& value) {
        bool found = false;
        Binding::ForEachField<T>([&](auto d) {
            if (found || key != d.name) return;
            found = true;
            using D = decltype(d);
            using M = std::remove_cvref_t<decltype(std::declval<T&>().*D::pointer)>;
            auto member = Compile<M>(value, ctx, PlaceOf(place, key));
            patch.Assign.push_back([v = std::move(member.Value)](T& t) { t.*D::pointer = v; });
            if (member.Link)
                patch.Link.push_back(
                    [link = std::move(member.Link)](T& t, const Linker& l) { link(t.*D::pointer, l); });
        });
        if (!found) {
            std::vector<std::string_view> names;
            Binding::ForEachField<T>([&](auto d) { names.push_back(d.name); });
            Binding::Fail(PlaceOf(place, key),
                          std::string(typeName) + " has no field '" + key + "' (" +
                              (names.empty() ? "it has none" : "fields: " + Binding::ListNames(names)) + ")");
        }
    });
    return patch;
}

template <class V>
Compiled<V> Compile(const Json& j, BindContext& ctx, const std::string& place) {
    using namespace Binding;
    Compiled<V> out;
    if constexpr (CompilesItself<V>) {
        out = V::CompileAuthored(j, ctx, place);
    } else if constexpr (std::is_same_v<V, bool>) {
        out.Value = ReadBool(j, place);
    } else if constexpr (std::is_integral_v<V> && std::is_signed_v<V>) {
        out.Value = static_cast<V>(ReadSigned(j, std::numeric_limits<V>::min(), std::numeric_limits<V>::max(),
                                              IntegerName<V>(), place));
    } else if constexpr (std::is_integral_v<V>) {
        out.Value = static_cast<V>(ReadUnsigned(j, std::numeric_limits<V>::max(), IntegerName<V>(), place));
    } else if constexpr (std::is_floating_point_v<V>) {
        out.Value = static_cast<V>(ReadNumber(j, std::is_same_v<V, float>, place));
    } else if constexpr (std::is_same_v<V, std::string>) {
        out.Value = ReadString(j, "a string", place);
    } else if constexpr (IsGlmVec<V>::value) {
        ReadArray(j, "an array of " + std::to_string(V::length()) + " numbers", place,
                  static_cast<std::size_t>(V::length()));
        for (glm::length_t i = 0; i < V::length(); ++i)
            out.Value[i] = Compile<typename V::value_type>(Element(j, static_cast<std::size_t>(i)), ctx,
                                                           PlaceOf(place, static_cast<std::size_t>(i)))
                               .Value;
    } else if constexpr (IsGlmQuat<V>::value) {
        out.Value = V(ReadRotation(j, place));
    } else if constexpr (std::is_enum_v<V>) {
        static_assert(boost::describe::has_describe_enumerators<V>::value,
                      "enum fields are read by name: describe the enum with BOOST_DESCRIBE_ENUM");
        auto name = ReadString(j, "the name of an enumerator", place);
        if (!boost::describe::enum_from_string(name.c_str(), out.Value)) {
            std::vector<std::string_view> names;
            boost::mp11::mp_for_each<boost::describe::describe_enumerators<V>>(
                [&](auto d) { names.push_back(d.name); });
            Fail(place, "'" + name + "' is not one of " + ListNames(names));
        }
    } else if constexpr (IsVector<V>::value) {
        using E = typename V::value_type;
        std::size_t length = ReadArray(j, "an array", place);
        std::vector<std::pair<std::size_t, std::function<void(E&, const Linker&)>>> links;
        out.Value.reserve(length);
        for (std::size_t i = 0; i < length; ++i) {
            auto element = Compile<E>(Element(j, i), ctx, PlaceOf(place, i));
            out.Value.push_back(std::move(element.Value));
            if (element.Link) links.emplace_back(i, std::move(element.Link));
        }
        if constexpr (!std::is_same_v<E, bool>)
            if (!links.empty())
                out.Link = [links = std::move(links)](V& target, const Linker& l) {
                    for (auto& [i, link] : links) link(target[i], l);
                };
    } else if constexpr (IsHandle<V>::value) {
        using T = std::remove_cvref_t<decltype(*std::declval<V>().Get())>;
        static_assert(std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>,
                      "handles in fields point to game objects or components");
        if (IsNull(j)) return out;
        constexpr bool isObject = std::is_same_v<T, GameObject>;
        auto authored = ReadReference(j, !isObject, place);
        if constexpr (isObject) {
            auto ref = ctx.FindObject(authored.Path, PlaceOf(place, "object"));
            out.Link = [ref](V& target, const Linker& l) { target = V(l.ObjectAt(ref)); };
        } else {
            auto ref = ctx.FindComponent(authored.Path, authored.ComponentType, typeid(T), place);
            out.Link = [ref](V& target, const Linker& l) {
                target = V(dynamic_cast<T*>(l.ComponentAt(ref)));
            };
        }
    } else if constexpr ((std::is_pointer_v<V> && std::is_base_of_v<Asset, std::remove_pointer_t<V>>) ||
                         IsAssetRef<V>::value) {
        using T = std::remove_cvref_t<decltype(*std::declval<V>())>;
        if (IsNull(j)) return out;
        auto name = ReadAssetName(j, place);
        Asset* asset = ctx.FindAsset(name, PlaceOf(place, "asset"));
        auto* typed = dynamic_cast<T*>(asset);
        if (!typed)
            Fail(PlaceOf(place, "asset"),
                 "'" + name + "' is a " + TypeName(typeid(*asset)) + ", not a " + TypeName(typeid(T)));
        out.Value = V(typed);
    } else if constexpr (DescribedStruct<V>) {
        auto patch = CompilePatch<V>(j, ctx, place, TypeName(typeid(V)));
        for (auto& assign : patch.Assign) assign(out.Value);
        if (!patch.Link.empty())
            out.Link = [links = std::move(patch.Link)](V& target, const Linker& l) {
                for (auto& link : links) link(target, l);
            };
    } else {
        static_assert(AlwaysFalse<V>, "this member type cannot be read from authored data");
    }
    return out;
}

}  // namespace Engine
