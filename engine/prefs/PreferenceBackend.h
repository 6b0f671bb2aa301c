// PreferenceBackend: where a PreferenceStore makes its writes durable. The store keeps every value in
// memory and calls one of these per change; each call must have stored the change when it returns, except
// between BeginBatch and CommitBatch, whose writes are stored together when the batch commits, or not at
// all. SQLite on the desktop (PreferenceDatabase), the browser's storage in the web build
// (WebStorageBackend).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PrefEntry.h"

namespace Engine {

class PreferenceBackend {
  public:
    virtual ~PreferenceBackend() = default;

    virtual void WriteInt(const std::string& key, std::int32_t value) = 0;
    virtual void WriteFloat(const std::string& key, float value) = 0;
    virtual void WriteString(const std::string& key, std::string_view value) = 0;
    virtual void Delete(const std::string& key) = 0;
    /// Starts a batch: the writes up to CommitBatch reach the storage all together or not at all. No
    /// other writer gets in between; batches do not nest.
    virtual void BeginBatch() {}
    /// Stores the batch; false (logged) when it could not be, and then none of it is stored.
    virtual bool CommitBatch() { return !Failing(); }
    /// Every entry the storage holds, when another writer (another process, a tool) has changed it since
    /// this backend last looked; nothing when it is unchanged.
    virtual std::optional<std::vector<PrefEntry>> ChangedElsewhere() { return std::nullopt; }
    /// Folds any journal into the main storage; nothing to do where writes land there directly.
    virtual void Checkpoint() {}
    /// The same, off the calling thread where the backend can; at once otherwise.
    virtual void CheckpointSoon() { Checkpoint(); }
    /// Whether the last write or delete failed to reach the storage (kept in memory only).
    virtual bool Failing() const = 0;
};

}  // namespace Engine
