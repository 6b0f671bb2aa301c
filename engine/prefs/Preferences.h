// Preferences: the static facade game code calls (Preferences::SetInt("volume", 7)). It forwards to the
// current world's store: the one the host installed, or a fresh in-memory one of that world's own. The
// world keeps it until its objects are gone, so components may still save while they are torn down.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/PreferenceStore.h"

namespace Engine {

class Preferences {
  public:
    /// The world owns `store` from now on (nullptr: a fresh in-memory one); returns what is installed.
    static PreferenceStore& SetStore(std::unique_ptr<PreferenceStore> store);
    static PreferenceStore& Store();

    static void SetInt(const std::string& key, std::int32_t value) { Store().SetInt(key, value); }
    static void SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
    static void SetString(const std::string& key, std::string_view value) { Store().SetString(key, value); }
    static std::int32_t GetInt(std::string_view key) { return Store().GetInt(key); }
    static float GetFloat(std::string_view key) { return Store().GetFloat(key); }
    static std::string GetString(std::string_view key) { return Store().GetString(key); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
    /// Changes stored in one commit, all or none (PreferenceStore::Batch).
    [[nodiscard]] static PreferenceStore::Batch BeginBatch() { return Store().BeginBatch(); }
};

}  // namespace Engine
