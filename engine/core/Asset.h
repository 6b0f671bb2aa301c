// Asset: a named piece of authored data (a material, a tag, connector settings) loaded from
// content/assets/ by the asset database. Assets are plain data, not scene objects: they are never
// destroyed while the database that loaded them lives, which is the whole process, so code and scenes
// hold plain pointers (or AssetRef) to them.
#pragma once

#include <string>

#include <boost/describe/class.hpp>

namespace Engine {

class Asset {
  public:
    Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;
    virtual ~Asset();

    /// The path below assets/ without ".json", e.g. "Materials/Red"; set by the database.
    std::string Name;

    /// Called by the database once the asset's name and fields are set, before anything uses it: the
    /// place to check fields against each other or derive values. Throwing FieldError refuses the file.
    virtual void OnLoaded() {}
};

// Described without fields so that asset types can list it among their described bases.
BOOST_DESCRIBE_STRUCT(Asset, (), ())

/// A reference to an asset of type T, as a scene or asset field: {"asset": "Materials/Red"} or null.
template <class T>
class AssetRef {
  public:
    AssetRef() = default;
    AssetRef(T* asset) : _asset(asset) {}

    T* Get() const { return _asset; }
    T* operator->() const { return _asset; }
    T& operator*() const { return *_asset; }
    explicit operator bool() const { return _asset != nullptr; }
    friend bool operator==(const AssetRef&, const AssetRef&) = default;

  private:
    T* _asset = nullptr;
};

}  // namespace Engine
