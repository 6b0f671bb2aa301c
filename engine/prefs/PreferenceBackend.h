// PreferenceBackend: where a PreferenceStore makes its writes durable. The store keeps every value in
// memory and calls one of these per change; each call must have stored the change when it returns.
// SQLite on the desktop (PreferenceDatabase), the browser's storage in the web build (WebStorageBackend).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

class PreferenceBackend {
  public:
    virtual ~PreferenceBackend() = default;

    virtual void WriteInt(const std::string& key, std::int32_t value) = 0;
    virtual void WriteFloat(const std::string& key, float value) = 0;
    virtual void WriteString(const std::string& key, std::string_view value) = 0;
    virtual void Delete(const std::string& key) = 0;
    /// Folds any journal into the main storage; nothing to do where writes land there directly.
    virtual void Checkpoint() {}
    /// Whether the last write or delete failed to reach the storage (kept in memory only).
    virtual bool Failing() const = 0;
};

}  // namespace Engine
