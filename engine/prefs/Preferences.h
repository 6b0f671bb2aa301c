// Preferences: the static facade game code calls (Preferences::SetInt("volume", 7)). It forwards to the
// store the runtime installed, or to a process-wide in-memory store when none is, so a call made before
// start-up or after shutdown still works instead of crashing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/prefs/PreferenceStore.h"

namespace Engine {

class Preferences {
  public:
    /// Non-owning; the runtime keeps the store alive until it installs another one or null.
    static void SetStore(PreferenceStore* store);
    static PreferenceStore& Store();

    static void SetInt(const std::string& key, std::int32_t value) { Store().SetInt(key, value); }
    static void SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
    static void SetString(const std::string& key, std::string_view value) { Store().SetString(key, value); }
    static std::int32_t GetInt(const std::string& key) { return Store().GetInt(key); }
    static float GetFloat(const std::string& key) { return Store().GetFloat(key); }
    static std::string GetString(const std::string& key) { return Store().GetString(key); }
    static bool HasKey(const std::string& key) { return Store().HasKey(key); }
    static void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
};

}  // namespace Engine
