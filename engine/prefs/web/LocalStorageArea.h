// LocalStorageArea: the page's window.localStorage as a StorageArea (web build only).
#pragma once

#include "engine/prefs/StorageArea.h"

namespace Engine {

class LocalStorageArea final : public StorageArea {
  public:
    std::optional<std::string> GetItem(const std::string& key) override;
    bool SetItem(const std::string& key, const std::string& value) override;
    void RemoveItem(const std::string& key) override;
    std::vector<std::string> Keys() override;
};

}  // namespace Engine
