// MethodRegistry: the `void()` methods of component types that authored data may name, such as the
// method a button's click listener calls. A type registers each such method from its .cpp, in its
// namespace, after its ZOREL_REGISTER_COMPONENT:
//
//   ZOREL_REGISTER_METHOD(GameController, Restart);
//
// A method registered on a base is found for every type that lists that base in its description, and it
// is called through the base, so virtual overrides run.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene_io/TypeRegistry.h"

namespace Engine {

class MethodRegistry {
  public:
    using Invoker = void (*)(Component&);

    static MethodRegistry& Instance() {
        static MethodRegistry registry;
        return registry;
    }

    void Register(std::type_index type, std::string name, Invoker invoke) {
        _methods.insert_or_assign(std::pair{type, std::move(name)}, invoke);
    }

    /// The method `name` of `type`, or of the nearest of its described bases that has one; nullptr if none.
    Invoker Find(const RegisteredType<Component>& type, std::string_view name) const {
        for (auto kind : type.Kinds)
            if (auto it = _methods.find(std::pair{kind, name}); it != _methods.end()) return it->second;
        return nullptr;
    }

    /// Every method name `type` answers to, sorted, for messages.
    std::vector<std::string> NamesFor(const RegisteredType<Component>& type) const {
        std::vector<std::string> names;
        for (auto& [key, invoke] : _methods)
            for (auto kind : type.Kinds)
                if (key.first == kind) names.push_back(key.second);
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        return names;
    }

  private:
    // Found by a view of the name: a click looks its method up without making a string.
    struct ByTypeThenName {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            if (a.first != b.first) return a.first < b.first;
            return std::string_view(a.second) < std::string_view(b.second);
        }
    };
    std::map<std::pair<std::type_index, std::string>, Invoker, ByTypeThenName> _methods;
};

}  // namespace Engine

// T names a type and Method a member, neither of which takes parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define ZOREL_REGISTER_METHOD(T, Method)                                                       \
    [[maybe_unused]] static const bool zorelMethod##T##_##Method =                             \
        (::Engine::MethodRegistry::Instance().Register(                                        \
             typeid(T), #Method, [](::Engine::Component& c) { static_cast<T&>(c).Method(); }), \
         true)
// NOLINTEND(bugprone-macro-parentheses)
