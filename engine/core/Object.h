// Object: the base of everything the engine owns in a scene (game objects and components), and Handle<T>,
// the only way other code refers to them. Every object gets a slot in a process-wide table with a
// generation; a handle stores (slot, generation) and so reads as none (== nullptr) once its target has
// been destroyed, instead of dangling.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Engine {

struct ObjectId {
    std::uint32_t Index = 0;  // 0 is never a live slot
    std::uint32_t Generation = 0;
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
  public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId Id() const { return _id; }

    /// Destroys a game object (with its children and components) or a component at the end of the current
    /// frame. Destroying what is already queued or gone does nothing.
    static void Destroy(Object* object);
    /// True once Destroy was called on this object or on an object that owns it.
    bool IsDestroyQueued() const { return _destroyQueued; }
    /// True once the runtime has torn the object down (its destruction is under way).
    bool IsTornDown() const { return _tornDown; }

    /// The live object in a slot, or nullptr when the generation no longer matches.
    static Object* Resolve(ObjectId id);
    /// How many objects are alive in the process (tests use it to find leaks).
    static std::size_t LiveCount();

  protected:
    Object();

  private:
    friend class Runtime;
    ObjectId _id;
    bool _destroyQueued = false;
    bool _tornDown = false;
};

/// Thrown when code dereferences a handle whose target is gone; inside a routine it ends that routine.
class MissingReferenceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void ThrowMissingReference(const char* typeName);

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : _id(target ? target->Id() : ObjectId{}) {}
    Handle(T& target) : _id(target.Id()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : _id(other.Id()) {}

    /// The target, or nullptr once it has been destroyed.
    T* Get() const { return static_cast<T*>(Object::Resolve(_id)); }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return _id; }

    friend bool operator==(const Handle& h, std::nullptr_t) { return h.Get() == nullptr; }
    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

  private:
    T* Checked() const {
        T* target = Get();
        if (!target) ThrowMissingReference(typeid(T).name());
        return target;
    }
    ObjectId _id;
};

}  // namespace Engine
