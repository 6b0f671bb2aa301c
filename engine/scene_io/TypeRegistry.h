// TypeRegistry: the component and asset types that authored files may name, each with a factory and the
// binder of its described fields (own and of described bases). A type registers itself from its .cpp:
//
//   BOOST_DESCRIBE_CLASS(Mover, (), (Speed), (), (target))   // in the class; list described bases only
//   ZOREL_REGISTER_COMPONENT(Mover);                          // in Mover.cpp, in Mover's namespace
//   ZOREL_REGISTER_ASSET(Material);                           // the same for Asset types
//
// The macro defines a static registrar (and a function ZorelRegister<Type>() for tests that reset the
// registry). The engine and the game are object libraries, so every object file, and with it every
// registrar, is linked into each program: a type that only scene files name registers all the same.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <boost/describe/bases.hpp>
#include <boost/mp11/algorithm.hpp>

#include "engine/core/Assert.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/scene_io/FieldBinder.h"
#include "engine/scene_io/FieldCopy.h"

namespace Engine {

template <class Base>
struct RegisteredType {
    std::string Name;
    std::type_index Type;
    /// The type and every base it describes, for "is this reference the right kind" checks.
    std::vector<std::type_index> Kinds;
    std::unique_ptr<Base> (*Create)();
    Patch<Base> (*CompileFields)(const Json& fields, BindContext& ctx, const std::string& place);
    /// Copies the described fields of one instance onto another of the same type (live copies).
    void (*CopyFields)(const Base& from, Base& to, const ObjectMap& map) = nullptr;

    bool IsA(std::type_index type) const {
        return type == typeid(Base) || std::find(Kinds.begin(), Kinds.end(), type) != Kinds.end();
    }
};

template <class Base>
class TypeRegistry {
  public:
    static TypeRegistry& Instance() {
        static TypeRegistry registry;
        return registry;
    }

    template <class T>
    void Register(std::string name) {
        static_assert(std::is_base_of_v<Base, T> && std::is_default_constructible_v<T>,
                      "registered types derive from the registry's base and are default-constructible");
        if (auto* known = Find(name)) {
            ZOREL_ASSERT(known->Type == typeid(T), "two types are registered under one name");
            return;
        }
        RegisteredType<Base> type{name, typeid(T), {}, &Create<T>, &CompileFields<T>, &CopyFieldsOf<T>};
        AddKinds<T>(type.Kinds);
        _byName.emplace(name, type);
        _byType.emplace(typeid(T), name);
    }

    const RegisteredType<Base>* Find(std::string_view name) const {
        auto it = _byName.find(name);
        return it == _byName.end() ? nullptr : &it->second;
    }
    const RegisteredType<Base>* Find(std::type_index type) const {
        auto it = _byType.find(type);
        return it == _byType.end() ? nullptr : Find(it->second);
    }

  private:
    template <class T>
    static std::unique_ptr<Base> Create() {
        return std::make_unique<T>();
    }
    template <class T>
    static Patch<Base> CompileFields(const Json& fields, BindContext& ctx, const std::string& place) {
        auto typed = CompilePatch<T>(fields, ctx, place, Instance().Find(typeid(T))->Name);
        Patch<Base> out;
        for (auto& assign : typed.Assign)
            out.Assign.push_back([assign = std::move(assign)](Base& b) { assign(static_cast<T&>(b)); });
        for (auto& link : typed.Link)
            out.Link.push_back(
                [link = std::move(link)](Base& b, const Linker& l) { link(static_cast<T&>(b), l); });
        return out;
    }
    template <class T>
    static void CopyFieldsOf(const Base& from, Base& to, const ObjectMap& map) {
        CopyFields(static_cast<const T&>(from), static_cast<T&>(to), map);
    }
    template <class T>
    static void AddKinds(std::vector<std::type_index>& kinds) {
        kinds.push_back(typeid(T));
        if constexpr (boost::describe::has_describe_bases<T>::value)
            boost::mp11::mp_for_each<boost::describe::describe_bases<T, boost::describe::mod_any_access>>(
                [&](auto d) { AddKinds<typename decltype(d)::type>(kinds); });
    }

    std::map<std::string, RegisteredType<Base>, std::less<>> _byName;
    std::map<std::type_index, std::string> _byType;
};

using ComponentRegistry = TypeRegistry<Component>;
using AssetRegistry = TypeRegistry<Asset>;

}  // namespace Engine

#define ZOREL_DETAIL_REGISTER_TYPE(Registry, T) \
    void ZorelRegister##T() {                   \
        Registry::Instance().Register<T>(#T);   \
    }                                           \
    [[maybe_unused]] static const bool zorelRegistered##T = (ZorelRegister##T(), true)

#define ZOREL_REGISTER_COMPONENT(T) ZOREL_DETAIL_REGISTER_TYPE(::Engine::ComponentRegistry, T)
#define ZOREL_REGISTER_ASSET(T) ZOREL_DETAIL_REGISTER_TYPE(::Engine::AssetRegistry, T)
