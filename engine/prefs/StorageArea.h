// StorageArea: a flat string-to-string store that keeps what it is given across page loads, the shape of
// the browser's localStorage. The web preferences backend writes through it; tests give it a map.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Engine {

class StorageArea {
  public:
    virtual ~StorageArea() = default;

    virtual std::optional<std::string> GetItem(const std::string& key) = 0;
    /// False when the store refuses the item (quota, storage disabled); the old item, if any, stays.
    virtual bool SetItem(const std::string& key, const std::string& value) = 0;
    virtual void RemoveItem(const std::string& key) = 0;
    /// Every key held, in no particular order.
    virtual std::vector<std::string> Keys() = 0;
};

}  // namespace Engine
